// People: zelker portraits per group and rank in two icon packs, npc portraits, mercenary level
// icons and the group emblems.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "content.h"
#include "noise.h"
#include "registry.h"
#include "style.h"

namespace assetgen {

namespace {

// Builds a list of image tasks from the loaded content; each task, when run, draws one picture and
// hands it to the sink under its name. Portraits go through a Look: warrior_look or npc_look
// decides the clothes, headgear and colours, draw_figure paints them, and the second pack then
// passes through sketch_portrait. Emblems take a path of their own, where emblem_symbol gives the
// shape and emblem puts it on a shield. Random choices come from the run's seed mixed with a hash
// of a name or of group and rank, so they do not depend on the order in which tasks run. Several
// tasks keep pointers into the content, which must stay in place until they have finished.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kPortrait = 128;

// A plain, case-sensitive substring test, so a short word also matches inside a longer one: "old"
// is found in "soldier". Where several tests could match, the callers' order decides the result.
bool has(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// Bare and Cap must stay the first two values, because npc_look makes its random choice by casting
// 0 or 1 to this type.
enum class Head { Bare, Cap, Hood, Bandana, Helmet, Beret, Headscarf, Hat };
// GasMask and Visor hide the eyes, and draw_figure leaves out eyes and brows for both. A new face
// that covers the eyes has to join that test.
enum class Face { Open, Scarf, Respirator, GasMask, Visor, Goggles };

// Everything draw_figure needs to know about a person except size and seed. The five colours have
// no initialiser here, so whoever builds a Look sets all of them; the remaining fields default to
// a bareheaded figure with no extras.
struct Look {
  RGBA bg, cloth, cloth_dark, accent, skin;
  Head head = Head::Bare;
  Face face = Face::Open;
  bool vest = false, pads = false, beard = false, glasses = false, long_hair = false, coat_collar = false;
  int chevrons = 0;
};

// Both look functions pick with irange(0, 4), so a change in the number of entries needs a change
// of those bounds too.
const RGBA kSkins[] = {hex(0xE0B898), hex(0xC8966E), hex(0xA8744E), hex(0x7A5238), hex(0xD8A888)};

// Draws a head-and-shoulders figure on a 100-unit box, scaled into a square picture.
Image draw_figure(const Look& L, int size, uint64_t seed, bool grain = true) {
  Image img(size, size);
  // All shapes below are given in the 100-unit box and multiplied by k. At size 128 k is 1.28, so
  // the head's centre at (50, 42) lands on pixel (64, 53.76).
  float k = size / 100.0f;
  // The figure goes on its own layer so that a back light can outline it: dark kit on a dark
  // group colour would otherwise melt into the background.
  Image layer(size, size);
  // These helpers paint only on the figure layer, in call order, so later calls cover earlier
  // ones. The order of the blocks below is therefore the stacking order of the kit.
  auto T = [&](const Path& p) { return p.transformed(Affine::scale(k, k)); };
  auto put = [&](const Path& p, RGBA c) { fill(layer, T(p), c); };
  // The gradient runs between two fixed points of the whole box, not of the single shape, so each
  // shaded part is lit from the same upper left side and neighbouring parts agree in tone.
  auto shaded = [&](const Path& p, RGBA c) {
    fill(layer, T(p), linear_gradient({20 * k, 30 * k}, shade(c, 1.2f), {80 * k, 100 * k}, shade(c, 0.7f)));
  };
  // Background: the group's colour deep in shadow, a lighter halo behind the head.
  fill(img, rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
       radial_gradient({size * 0.5f, size * 0.38f}, size * 0.75f, shade(L.bg, 1.0f), shade(L.bg, 0.25f)));
  // Grain is added while only the background is there, so the figure laid over it later stays
  // smooth. Sketch portraits switch it off, since their edge detection would turn the specks into
  // lines.
  if (grain) add_grain(img, seed, 0.12f, 2.0f);

  // The outline ends at 102, just past the box, so the shoulders run off the lower edge without a
  // gap.
  Path body = polygon({{4, 102}, {10, 80}, {24, 70}, {40, 66}, {60, 66}, {76, 70}, {90, 80}, {96, 102}});
  // The back of the hood has to go down before body and head to lie behind them. Its front, with
  // the opening for the face, follows in the headgear switch.
  if (L.head == Head::Hood) put(ellipse({50, 40}, 25, 29), shade(L.cloth, 0.8f));
  shaded(body, L.cloth);
  if (L.coat_collar) {
    put(polygon({{34, 66}, {50, 86}, {44, 102}, {30, 102}, {28, 70}}), shade(L.cloth, 0.75f));
    put(polygon({{66, 66}, {50, 86}, {56, 102}, {70, 102}, {72, 70}}), shade(L.cloth, 0.85f));
  }
  if (L.vest) {
    shaded(polygon({{26, 74}, {42, 70}, {50, 78}, {58, 70}, {74, 74}, {78, 102}, {22, 102}}), L.cloth_dark);
    // Three pouches 12 wide at steps of 16, starting at x 28, 44 and 60, which leaves 4 units
    // between them.
    for (int i = 0; i < 3; ++i) put(rounded_rect(28.0f + i * 16, 86, 12, 12, 2), shade(L.cloth_dark, 0.75f));
  }
  if (L.pads) {
    shaded(ellipse({16, 80}, 14, 9, -0.4f), shade(L.cloth_dark, 1.1f));
    shaded(ellipse({84, 80}, 14, 9, 0.4f), shade(L.cloth_dark, 1.1f));
  }
  // Arm patch in the group colour.
  put(rounded_rect(10, 84, 9, 7, 1.5f), L.accent);
  // The neck is darker than the face and is painted first, so the head overlaps its upper end and
  // appears to cast a shadow on it.
  put(rect(44, 58, 12, 12), shade(L.skin, 0.8f));
  // Head.
  shaded(ellipse({50, 42}, 14.5f, 18), L.skin);
  // The strands lie over the sides of the head but under the headgear, so a headscarf painted
  // later covers their upper part.
  if (L.long_hair) {
    put(polygon({{35, 36}, {34, 62}, {40, 66}, {40, 40}}), hex(0x3A2A1E));
    put(polygon({{65, 36}, {66, 62}, {60, 66}, {60, 40}}), hex(0x3A2A1E));
  }
  if (L.beard) put(polygon({{37, 46}, {40, 60}, {50, 66}, {60, 60}, {63, 46}, {58, 54}, {42, 54}}), hex(0x6A5A4A));
  // Eyes and brows are left out under a gas mask or visor. They are still drawn for goggles, whose
  // lenses are slightly transparent and go on top.
  bool eyes_open = L.face != Face::GasMask && L.face != Face::Visor;
  if (eyes_open) {
    put(ellipse({44, 41}, 2.8f, 1.6f), hex(0x1A1410));
    put(ellipse({56, 41}, 2.8f, 1.6f), hex(0x1A1410));
    put(rect(40, 36.5f, 8, 1.5f), shade(L.skin, 0.55f));
    put(rect(52, 36.5f, 8, 1.5f), shade(L.skin, 0.55f));
  }
  if (L.glasses) {
    put(ring({44, 41}, 3.6f, 4.8f), hex(0x202020));
    put(ring({56, 41}, 3.6f, 4.8f), hex(0x202020));
    put(rect(47.5f, 40.5f, 5, 1.2f), hex(0x202020));
  }
  // The mouth is drawn only on a bare face without a beard; in the other cases something already
  // covers that place or is about to.
  if (L.face == Face::Open && !L.beard) put(rect(45, 52, 10, 1.5f), shade(L.skin, 0.6f));
  // Face covers are painted before headgear, so the rim of a helmet or hood lies over the top of a
  // mask.
  switch (L.face) {
    case Face::Scarf: shaded(polygon({{35, 46}, {65, 46}, {64, 62}, {50, 68}, {36, 62}}), L.cloth_dark); break;
    case Face::Respirator:
      put(ellipse({50, 53}, 10, 8), hex(0x2A2C2A));
      put(circle({43, 57}, 4), hex(0x4A4C48));
      put(circle({57, 57}, 4), hex(0x4A4C48));
      break;
    case Face::GasMask:
      shaded(ellipse({50, 46}, 15, 17), hex(0x33352F));
      put(circle({44, 40}, 5), hex(0x9AB8B0, 0.9f));
      put(circle({56, 40}, 5), hex(0x9AB8B0, 0.9f));
      put(circle({50, 56}, 7), hex(0x22241F));
      put(circle({50, 56}, 3), hex(0x4A4C48));
      break;
    case Face::Visor:
      shaded(ellipse({50, 44}, 16, 19), shade(L.cloth_dark, 1.2f));
      // Glass tinted with the group colour, light enough to show on the darkest groups.
      put(rounded_rect(36, 36, 28, 9, 4), mix(L.accent, hex(0xB8C8D0), 0.45f));
      put(rounded_rect(38, 37.5f, 14, 3, 1.5f), hex(0xFFFFFF, 0.5f));
      break;
    case Face::Goggles:
      put(rect(34, 38, 32, 4), hex(0x2A2A2A));
      put(circle({44, 40}, 5.5f), hex(0x3A3A3A));
      put(circle({56, 40}, 5.5f), hex(0x3A3A3A));
      put(circle({44, 40}, 3.8f), hex(0xC8A060, 0.9f));
      put(circle({56, 40}, 3.8f), hex(0xC8A060, 0.9f));
      break;
    case Face::Open: break;
  }
  // The y axis points down, so angles from pi to 2 pi sweep the upper half of a circle. An inner
  // radius of 0.1 turns the band into an almost solid dome. The helmet starts at 0.95 pi and ends
  // at 2.05 pi, which carries its edge a little below the centre line, while bandana and hair stop
  // short of it.
  switch (L.head) {
    case Head::Cap:
      shaded(arc_band({50, 38}, 0.1f, 16, kPi, 2 * kPi), L.cloth_dark);
      put(polygon({{50, 34}, {74, 36}, {72, 40}, {50, 38}}), shade(L.cloth_dark, 0.8f));
      break;
    // The hole sits lower than the outer ellipse, which leaves a thick band of cloth above the
    // forehead and a thin one under the chin.
    case Head::Hood: shaded(with_hole(ellipse({50, 40}, 22, 27), ellipse({50, 46}, 14, 19)), L.cloth); break;
    case Head::Bandana:
      shaded(arc_band({50, 40}, 0.1f, 15.5f, kPi * 1.02f, kPi * 1.98f), L.accent);
      put(polygon({{62, 32}, {72, 30}, {70, 38}}), L.accent);
      break;
    case Head::Helmet:
      shaded(arc_band({50, 40}, 0.1f, 18, kPi * 0.95f, kPi * 2.05f), L.cloth_dark);
      put(rect(31, 38, 38, 3), shade(L.cloth_dark, 0.7f));
      break;
    case Head::Beret: shaded(ellipse({48, 27}, 17, 7, -0.15f), L.accent); break;
    case Head::Headscarf: shaded(with_hole(ellipse({50, 42}, 19, 23), ellipse({50, 46}, 13.5f, 16)), L.accent); break;
    case Head::Hat:
      put(ellipse({50, 30}, 26, 5), shade(L.cloth_dark, 0.8f));
      shaded(rounded_rect(36, 14, 28, 16, 5), L.cloth_dark);
      put(rect(36, 25, 28, 3), L.accent);
      break;
    case Head::Bare: put(arc_band({50, 40}, 0.1f, 15, kPi * 1.05f, kPi * 1.95f), hex(0x3A2A1E)); break;
  }
  // Rank chevrons on the chest.
  for (int i = 0; i < L.chevrons; ++i)
    put(stroke({{70, 86.0f + i * 5}, {76, 82.0f + i * 5}, {82, 86.0f + i * 5}}, 2.2f, false, false), hex(pal::amber));
  // The blurred silhouette goes down first and the sharp figure over it, so only the part that
  // spills past the outline remains visible as a glow. In the opposite order it would wash over
  // the figure.
  RGBA rim = mix(L.accent, hex(0xFFF4DC), 0.55f);
  draw_over(img, alpha_blurred(layer, 3.0f * k, with_alpha(rim, 0.5f)), 0, 0);
  draw_over(img, layer, 0, 0);
  // The relief and the darkened corners are applied to the joined picture, so figure and
  // background get the same finish.
  Image fig = img;
  emboss(fig, 2.5f * k, 0.6f);
  vignette(fig, 0.5f, 0.5f);
  return fig;
}

}  // namespace

// The second icon pack: the same figure as a field sketch on an amber terminal screen.
Image sketch_portrait(const Image& src, uint64_t seed) {
  // Each pixel becomes a step between near black and amber, chosen from its brightness and from
  // how much it differs from its neighbours. The source is only read, and the hues of the figure
  // are lost on the way, leaving just its luminance.
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      float l = luminance(src.at(x, y));
      // Only the right and lower neighbours are compared. On the last column or row the index is
      // clamped to the pixel itself, which gives a difference of zero instead of a read outside
      // the image.
      float lx = luminance(src.at(std::min(x + 1, src.w - 1), y)), ly = luminance(src.at(x, std::min(y + 1, src.h - 1)));
      // A summed difference of one sixth already gives a full-strength line; anything above it is
      // capped.
      float edge = std::min(1.0f, (std::abs(l - lx) + std::abs(l - ly)) * 6.0f);
      // Brightness is lifted a little and then cut down to quarters, which gives flat areas
      // instead of smooth shading. For l = 0.5 the power gives about 0.574, times 4 is 2.3,
      // floored to 2, so the level is 0.5.
      float level = std::floor(std::pow(l, 0.8f) * 4.0f) / 4.0f;
      RGBA c = mix(hex(0x161208), hex(pal::amber), std::min(1.0f, level * 1.1f + edge * 0.8f));
      // Every third row is darkened to give the look of screen lines.
      if (y % 3 == 0) c = shade(c, 0.75f);
      out.at(x, y) = c;
    }
  add_grain(out, seed, 0.1f);
  vignette(out, 0.6f, 0.45f);
  return out;
}

namespace {

// The cloth is a packed 0xRRGGBB value. The head applies to ranks 0 and 1 only, since warrior_look
// gives a helmet from rank 2 on.
struct GroupStyle {
  uint32_t cloth;
  Head novice_head;
};

// The first matching word wins, so a key that contains two of them takes the style listed earlier.
GroupStyle group_style(const std::string& key, uint32_t colour) {
  if (has(key, {"drifter"})) return {0x6A5A40, Head::Hood};
  if (has(key, {"black_hand"})) return {0x2A2624, Head::Bandana};
  if (has(key, {"warden"})) return {0x4A5A36, Head::Cap};
  if (has(key, {"scrapper"})) return {0x7A5430, Head::Cap};
  if (has(key, {"hour"})) return {0x2E3A52, Head::Beret};
  if (has(key, {"chorus"})) return {0x5A4A50, Head::Hood};
  if (has(key, {"compact"})) return {0x3E5A32, Head::Bandana};
  if (has(key, {"syndicate"})) return {0x26303C, Head::Bare};
  if (has(key, {"institute"})) return {0xB8BCB4, Head::Bare};
  if (has(key, {"raven"})) return {0x24242A, Head::Hood};
  // Halves each colour channel of an unknown group at once. The mask removes the bit that the
  // shift pushes into the neighbouring channel: 0x8FA1B3 shifted is 0x47D0D9, and masked it is
  // 0x475059, half of each original byte.
  return {static_cast<uint32_t>(((colour >> 1) & 0x7F7F7F)), Head::Cap};
}

// The same group, rank and seed give the same person. Random draws happen in a fixed order, skin,
// beard, then goggles, so a new draw placed before these would change existing portraits.
Look warrior_look(const Json& group, int rank, uint64_t seed) {
  Rng rng(seed);
  uint32_t colour = parse_colour(group.value("colour", "#8FA1B3"), 0x8FA1B3);
  GroupStyle gs = group_style(group.value("key", ""), colour);
  Look L;
  L.accent = hex(colour);
  // A very dark group colour is moved 30% towards white for patches and berets, which would
  // otherwise vanish on dark cloth. The background below still uses the colour as given.
  if (luminance(L.accent) < 0.12f) L.accent = mix(L.accent, hex(0xFFFFFF), 0.3f);
  L.bg = mix(hex(colour), hex(0x1A1C16), 0.55f);
  L.cloth = hex(gs.cloth);
  L.cloth_dark = shade(hex(gs.cloth), 0.6f);
  L.skin = kSkins[rng.irange(0, 4)];
  L.beard = rng.chance(0.25f);
  L.chevrons = std::min(rank, 3);
  // Kit builds up with rank: a scarf and vest at 1, helmet and respirator at 2, gas mask and
  // shoulder pads at 3, and a visor from 4 on. Chevrons stop at three, so ranks 3 and 4 differ by
  // face cover and not by chevron count.
  switch (rank) {
    case 0: L.head = gs.novice_head; break;
    case 1: L.head = gs.novice_head; L.face = Face::Scarf; L.vest = true; break;
    case 2: L.head = Head::Helmet; L.face = Face::Respirator; L.vest = true; break;
    case 3: L.head = Head::Helmet; L.face = Face::GasMask; L.vest = true; L.pads = true; break;
    default: L.head = Head::Helmet; L.face = Face::Visor; L.vest = true; L.pads = true; L.chevrons = 3; break;
  }
  // The random draw is made only for rank 0, since the first condition stops the test for the
  // others.
  if (rank == 0 && rng.chance(0.3f)) L.face = Face::Goggles;
  return L;
}

// The sketch pack draws every figure on one dark screen: a light group colour behind it would
// otherwise turn into a solid amber disc that swallows the lines.
Look sketch_look(Look L, bool sketch) {
  // Look is passed by value, so the change stays in this copy and the normal pack keeps its group
  // background.
  if (sketch) L.bg = hex(0x34342C);
  return L;
}

// Starts from a plain random person and then applies rules by role and by words in the key. The
// rules are not exclusive and later ones overwrite earlier ones, so their order is part of the
// result.
Look npc_look(const Json& npc, const Json& groups, uint64_t seed) {
  Rng rng(seed);
  std::string key = npc.value("key", ""), role = npc.value("role", "");
  Look L;
  L.skin = kSkins[rng.irange(0, 4)];
  L.cloth = hex(0x5A5040);
  L.cloth_dark = hex(0x3A3428);
  L.accent = hex(pal::amber);
  L.bg = hex(0x2A2C24);
  L.beard = rng.chance(0.4f);
  L.head = static_cast<Head>(rng.irange(0, 1) == 0 ? 0 : 1);
  // Replaces the bare head or cap chosen above with a hat or cap. The extra draw for traders comes
  // after skin and beard, which therefore do not depend on the role.
  if (role == "trader") {
    L.head = rng.chance(0.5f) ? Head::Hat : Head::Cap;
    L.coat_collar = true;
    L.bg = hex(0x3A3420);
  }
  // The two defaults differ on purpose of the comparison: a group without a leader gives -1 and an
  // npc without an Id gives -2, so missing values do not match each other. Pads, collar and
  // chevrons are set even when no group is found.
  if (role == "leader") {
    // A leader wears the colours of the group he leads.
    for (const auto& g : groups.value("groups", Json::array()))
      if (g.value("idLeader_npc", -1) == npc.value("Id", -2)) {
        // Only the four colours are taken over; the head, face and skin of this helper look are
        // dropped. Rank 2 has no effect on those colours.
        Look w = warrior_look(g, 2, seed);
        L.cloth = w.cloth;
        L.cloth_dark = w.cloth_dark;
        L.accent = w.accent;
        L.bg = w.bg;
      }
    L.pads = true;
    L.coat_collar = true;
    L.chevrons = 3;
  }
  // Comes after the role rules, so a leader or trader with such a key wears pale cloth and no hat,
  // while the leader's dark cloth, accent and background remain.
  if (has(key, {"doctor", "professor", "academ", "institute"})) {
    L.glasses = true;
    L.cloth = hex(0xD0D4CC);
    L.head = Head::Bare;
  }
  if (has(key, {"sergeant", "lieutenant", "colonel", "wardens"})) L.head = Head::Beret;
  if (has(key, {"brother", "chorus", "hermit", "quiet"})) L.head = Head::Hood;
  // Follows the hood rule, so a key that matches both ends up with a headscarf. The beard drawn at
  // random is removed here.
  if (has(key, {"granny", "mila", "magpie", "compact"})) {
    L.head = Head::Headscarf;
    L.beard = false;
    L.long_hair = has(key, {"mila", "compact"});
  }
  if (has(key, {"old", "hermit", "tikhon", "granny"})) L.skin = mix(L.skin, hex(0xC8B8A8), 0.3f);
  // Runs after the headscarf rule, so a key that matches both gets its beard back. The word
  // "granny" is in the skin list above but is left out here.
  if (has(key, {"old", "hermit", "tikhon"})) L.beard = true;
  if (has(key, {"black_hand", "ravens", "rusty", "bolt"})) L.face = Face::Scarf;
  if (has(key, {"leader_hour"})) L.head = Head::Beret;
  // Placed after the scarf rule so that the mask wins when both match.
  if (has(key, {"leader_chorus"})) L.face = Face::GasMask;
  return L;
}

// ---------------------------------------------------------------- emblems

Path emblem_symbol(const std::string& key, uint64_t seed) {
  auto S = [](std::vector<V2> pts, float w) { return stroke(pts, w, false, true); };
  Path p;
  if (has(key, {"drifter"})) {
    // A compass rose: wanderers' road star.
    p.add(star({50, 50}, 4, 34, 8));
    // The second, smaller star is turned by 45 degrees, so its points fall between those of the
    // first.
    p.add(star({50, 50}, 4, 20, 6, kPi / 4));
  } else if (has(key, {"black_hand"})) {
    p.add(rounded_rect(32, 46, 36, 34, 10));
    // Four fingers rise from the palm. The middle two end at y 20 and the outer two at 26, which
    // gives the hand its uneven top.
    for (int i = 0; i < 4; ++i) p.add(capsule({36.0f + i * 9.5f, 48}, {36.0f + i * 9.5f, 24.0f + (i == 1 || i == 2 ? -4 : 2)}, 4.2f));
    p.add(capsule({32, 62}, {20, 48}, 4.5f));
  } else if (has(key, {"warden"})) {
    p.add(rect(30, 30, 40, 48)).add(rect(26, 22, 10, 12)).add(rect(45, 22, 10, 12)).add(rect(64, 22, 10, 12));
    // The gate is cut out of everything gathered so far, so it has to come after the walls and
    // towers are in the path.
    p = with_hole(p, rounded_rect(44, 56, 12, 22, 6));
  } else if (has(key, {"scrapper"})) {
    // The pictogram is shrunk and shifted to the upper left, its centre (50, 50) going to (43,
    // 43), which leaves room for the handle towards the lower right.
    p = pictogram("settings").transformed(Affine::scale(0.62f, 0.62f).then(Affine::translate(12, 12)));
    p.add(capsule({52, 52}, {86, 86}, 6));
  } else if (has(key, {"hour"})) {
    p.add(polygon({{28, 20}, {72, 20}, {54, 50}, {72, 80}, {28, 80}, {46, 50}}));
    // Only the upper half is hollowed out. The two end bars are added afterwards, so they remain
    // solid.
    p = with_hole(p, polygon({{38, 26}, {62, 26}, {50, 44}}));
    p.add(rect(24, 14, 52, 6)).add(rect(24, 80, 52, 6));
  } else if (has(key, {"chorus"})) {
    // The rings span radii 10 to 14, 21 to 25 and 32 to 36, with the same gap of 7 between them.
    for (int i = 0; i < 3; ++i) p.add(ring({50, 50}, 10.0f + i * 11, 14.0f + i * 11));
    p.add(circle({50, 50}, 5));
  } else if (has(key, {"compact"})) {
    // Two open rings that overlap in the middle. The first leaves its gap on the right, around
    // angle 0, and the second on the left, around pi, so they read as hooked together.
    p.add(arc_band({36, 50}, 10, 18, 0.5f, 2 * kPi - 0.5f));
    p.add(arc_band({64, 50}, 10, 18, kPi + 0.5f, 3 * kPi - 0.5f));
  } else if (has(key, {"syndicate"})) {
    p.add(polygon({{50, 14}, {80, 50}, {50, 86}, {20, 50}}));
    p = with_hole(p, polygon({{50, 30}, {64, 50}, {50, 70}, {36, 50}}));
  } else if (has(key, {"institute"})) {
    for (int i = 0; i < 3; ++i) p.add(with_hole(ellipse({50, 50}, 34, 11, i * kPi / 3), ellipse({50, 50}, 28, 6, i * kPi / 3)));
    p.add(circle({50, 50}, 7));
  } else if (has(key, {"raven"})) {
    p.add(polygon({{20, 60}, {36, 40}, {52, 34}, {66, 22}, {84, 26}, {70, 32}, {64, 44}, {70, 66}, {56, 62}, {46, 80}, {40, 62}}));
    p = with_hole(p, circle({68, 28}, 2.5f));
  } else {
    // The custom group's choices: a fixed set of plain symbols, picked by position in the key.
    static const char* extras[] = {"exp", "damage", "radiation", "turbo", "day", "survival", "legend", "armour"};
    // The digits of the key are read as one number and the remainder picks the symbol: a key
    // ending in 12, with no other digits, gives 12 % 8 = 4, which is "day". A key without digits
    // gives 0, "exp".
    size_t n = 0;
    for (char c : key)
      if (c >= '0' && c <= '9') n = n * 10 + static_cast<size_t>(c - '0');
    (void)seed;
    // At 0.64 the 100-unit box becomes 64 wide, and a shift of 18 on each axis keeps it centred.
    p = pictogram(extras[n % 8]).transformed(Affine::scale(0.64f, 0.64f).then(Affine::translate(18, 18)));
  }
  (void)S;
  return p;
}

Image emblem(const std::string& key, uint32_t colour, uint64_t seed) {
  const int S = 128;
  float k = S / 100.0f;
  Image img(S, S);
  RGBA base = hex(colour);
  // Light shields get a dark symbol and the others a light one, so the symbol keeps its contrast
  // for whatever colour the content supplies.
  RGBA ink = luminance(base) > 0.45f ? hex(0x1A1C16) : hex(0xF0E8D8);
  Path shield;
  {
    // The outline runs clockwise from the top left. Each curve begins where the previous piece
    // ended, so its first point is skipped, and the last curve also drops its end, which would
    // repeat the starting corner.
    std::vector<V2> pts{{10, 10}, {90, 10}};
    auto r = bezier({90, 10}, {90, 60}, {70, 82}, {50, 94}, 14);
    pts.insert(pts.end(), r.begin() + 1, r.end());
    auto l = bezier({50, 94}, {30, 82}, {10, 60}, {10, 10}, 14);
    pts.insert(pts.end(), l.begin() + 1, l.end() - 1);
    shield = polygon(pts).transformed(Affine::scale(k, k));
  }
  fill(img, shield, linear_gradient({0, 0}, shade(base, 1.2f), {0, static_cast<float>(S)}, shade(base, 0.6f)));
  // Twelve bits give a noise seed from 0 to 4095. The wear pattern lowers alpha to 0.85 in places
  // and leaves it unchanged elsewhere; it is applied before trim and symbol, which stay unworn.
  int s = static_cast<int>(seed & 0xFFF);
  // Scratches and wear.
  multiply_alpha(img, [=](float x, float y) { return 0.85f + 0.15f * (fbm(x / 6.0f, y / 6.0f, s, 2) > 0.35f ? 0.0f : 1.0f); });
  // The trim is the shield minus a copy at 90%. Scaling works from the origin, so the copy is
  // moved there and back; without that it would slide to the upper left. The corner at 12.8 goes
  // to (12.8 - 64) * 0.9 + 64 = 17.92.
  Path trim = with_hole(shield, shield.transformed(Affine::translate(-S / 2.0f, -S / 2.0f).then(Affine::scale(0.9f, 0.9f)).then(Affine::translate(S / 2.0f, S / 2.0f))));
  fill(img, trim, hex(pal::amber, 0.9f));
  // The symbol's point (50, 48) is placed at (64, 60.16), slightly above the middle, because the
  // shield narrows towards its lower tip.
  fill(img, emblem_symbol(key, seed).transformed(Affine::translate(-50, -48).then(Affine::scale(0.7f * k, 0.7f * k)).then(Affine::translate(S / 2.0f, S * 0.47f))), ink);
  emboss(img, 2.5f, 0.8f);
  // Outline first, shadow second, so the shadow belongs to the shield with its dark edge included.
  outline(img, 1.5f, hex(pal::ink, 0.9f));
  drop_shadow(img, 3, {1, 2}, 0.5f);
  return img;
}

}  // namespace

void add_people_tasks(const Context& ctx, TaskList& tasks) {
  const Content& c = ctx.content;
  // Names already queued as zelker portraits. Groups go first, so a picker entry that repeats a
  // group's icon is skipped and the group's own look is kept.
  std::set<std::string> done;
  // References into the loaded content: the tasks run after this function returns.
  static const Json kNone = Json::array();
  // Both branches name existing constant objects, so this binds a reference without a copy. The
  // tasks keep addresses of these groups, and a local copy would be gone by the time they run.
  const Json& groups = c.groups.contains("groups") ? c.groups["groups"] : kNone;
  for (const auto& g : groups) {
    const Json* gp = &g;
    // This list is a temporary that lives only for the loop. The tasks therefore take the name and
    // rank by value and point only to the group itself.
    const Json& ranks = g.value("ArrayWarrior", Json::array());
    for (size_t r = 0; r < ranks.size(); ++r) {
      const Json& icons = ranks[r].value("ArrayIcon", Json::array());
      for (size_t pack = 0; pack < icons.size(); ++pack) {
        std::string name = icons[pack].get<std::string>();
        if (!done.insert(name).second) continue;
        int rank = static_cast<int>(r);
        tasks.push_back({name, 0.3f, [gp, rank, pack, name](const Context& cx, Sink& sink) {
                           // Both packs show the same person, so the look is seeded per group and rank.
                           uint64_t person = cx.seed ^ fnv1a(gp->value("key", "") + std::to_string(rank));
                           // Packs alternate by position in the icon list: even ones are painted,
                           // odd ones are sketched.
                           bool sketch = pack % 2 == 1;
                           Image img = draw_figure(sketch_look(warrior_look(*gp, rank, person), sketch), kPortrait, person, !sketch);
                           if (sketch) img = sketch_portrait(img, cx.seed ^ fnv1a(name));
                           sink.image(name, img, false);
                         }});
      }
    }
  }
  // The icon picker may list portraits beyond the groups' own (extra faces for the editor).
  for (const auto& n : c.icons.value("warrior_portraits", Json::array())) {
    std::string name = n.get<std::string>();
    if (!done.insert(name).second) continue;
    tasks.push_back({name, 0.3f, [name](const Context& cx, Sink& sink) {
                       uint64_t person = cx.seed ^ fnv1a(name);
                       Rng rng(person);
                       // The key matches no named group, so the cloth falls back to the halved
                       // colour and novices wear a cap. Rank is drawn from the name's seed, which
                       // gives the extra faces varied kit.
                       Json g = {{"key", "extra"}, {"colour", "#8FA1B3"}};
                       // There is no pack index in this list, so the path itself tells which style
                       // the picture needs.
                       bool sketch = name.find("/p1/") != std::string::npos;
                       Image img = draw_figure(sketch_look(warrior_look(g, rng.irange(0, 4), person), sketch), kPortrait, person, !sketch);
                       if (sketch) img = sketch_portrait(img, person);
                       sink.image(name, img, false);
                     }});
  }
  // A placeholder with no person behind it: hood and visor hide the face, the cloth, accent and
  // skin colours are one grey, and the final tint removes what colour is left and darkens the
  // whole.
  tasks.push_back({"portraits/empty", 0.1f, [](const Context& cx, Sink& sink) {
                     Look L;
                     L.bg = hex(0x202218);
                     L.cloth = hex(0x3A3C34);
                     L.cloth_dark = hex(0x2A2C26);
                     L.accent = hex(0x3A3C34);
                     L.skin = hex(0x3A3C34);
                     L.head = Head::Hood;
                     L.face = Face::Visor;
                     Image img = draw_figure(L, kPortrait, cx.seed);
                     tint(img, [](RGBA p) { return shade(desaturate(p, 1.0f), 0.6f); });
                     sink.image("portraits/empty", img, false);
                   }});
  for (const auto& n : c.npcs) {
    const Json* np = &n;
    std::string name = n.value("Icon", "npcs/" + n.value("key", "npc"));
    tasks.push_back({name, 0.3f, [np, name](const Context& cx, Sink& sink) {
                       // Seeded by picture name and not by position, so adding or moving npcs
                       // leaves the other faces as they were.
                       uint64_t s = cx.seed ^ fnv1a(name);
                       Image img = draw_figure(npc_look(*np, cx.content.groups, s), kPortrait, s);
                       // An npc portrait sits in a brass frame so it never passes for a zelker.
                       fill(img, with_hole(rect(0, 0, kPortrait, kPortrait), rect(4, 4, kPortrait - 8.0f, kPortrait - 8.0f)), hex(pal::amber_dim));
                       sink.image(name, img, false);
                     }});
  }
  const Json& levels = c.mercenaries.value("levels", Json::array());
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string name = levels[i].value("sp_icon", "mercs/level_" + std::to_string(i));
    int lvl = static_cast<int>(i);
    tasks.push_back({name, 0.3f, [name, lvl](const Context& cx, Sink& sink) {
                       // A made-up group for warrior_look. Level 0 starts with rank 1 kit, a scarf
                       // and vest, and the rank is capped at 4, so from level 3 on the kit stays
                       // the same.
                       Json g = {{"key", "mercenary"}, {"colour", "#6A6A72"}};
                       uint64_t s = cx.seed ^ fnv1a(name);
                       Look L = warrior_look(g, std::min(4, 1 + lvl), s);
                       // Chevrons are cleared because the stars below show the level, lvl + 1 of
                       // them at steps of 20 pixels.
                       L.chevrons = 0;
                       L.bg = hex(0x2A2A30);
                       Image img = draw_figure(L, kPortrait, s);
                       // One to three gold stars for the level.
                       for (int j = 0; j <= lvl; ++j) fill(img, star({18.0f + j * 20, 112}, 5, 9, 4), hex(pal::amber));
                       outline(img, 0.8f, hex(pal::ink, 0.3f));
                       sink.image(name, img, false);
                     }});
  }
  // Names and colours are gathered first and turned into tasks afterwards. Groups are entered
  // before the picker's list, so an emblem named in both is drawn in its group's colour.
  std::vector<std::pair<std::string, uint32_t>> emblems;
  std::set<std::string> seen;
  for (const auto& g : groups) {
    std::string icon = g.value("IconGp", "emblems/" + g.value("key", "group"));
    if (seen.insert(icon).second) emblems.push_back({icon, parse_colour(g.value("colour", "#8FA1B3"), 0x8FA1B3)});
  }
  static const uint32_t extra_colours[] = {0x7A4A8A, 0x3A7A8A, 0x8A6A2A, 0x8A3A3A, 0x4A6A4A, 0x6A6A6A, 0x2A4A7A};
  size_t e = 0;
  for (const auto& n : c.icons.value("group_emblems", Json::array())) {
    std::string icon = n.get<std::string>();
    // The colour index moves on only when an emblem is really added, so repeats do not use one up.
    // After the seventh colour it starts again from the first.
    if (seen.insert(icon).second) emblems.push_back({icon, extra_colours[e++ % 7]});
  }
  for (const auto& [icon, colour] : emblems) {
    // Takes the part after the first slash. Without a slash find returns npos, and adding 1 wraps
    // to 0, so the whole name serves as the key.
    std::string key = icon.substr(icon.find('/') + 1);
    uint32_t col = colour;
    tasks.push_back({icon, 0.2f, [icon, key, col](const Context& cx, Sink& sink) { sink.image(icon, emblem(key, col, cx.seed ^ fnv1a(icon))); }});
  }
}

}  // namespace assetgen
