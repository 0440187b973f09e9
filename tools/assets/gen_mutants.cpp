// Mutant pictures in two icon packs: a creature in side view built from its kind's body plan
// (pack 0 painted, pack 1 the amber field sketch shared with the zelker portraits).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content.h"
#include "noise.h"
#include "registry.h"
#include "style.h"

namespace assetgen {

namespace {

// Turns a mutant's key into a small picture and registers a task for each icon name. beast_of
// matches words in the key to fill a Beast with proportions and features, and draw_beast paints
// that record in layers: backdrop, creature, then eye glow. The creature is laid out on a 100-unit
// grid with y pointing down and scaled to the picture by k. Both packs seed the body from the key,
// so they show the same animal, and the sketch pack passes the finished picture through one more
// step.
constexpr float kPi = std::numbers::pi_v<float>;

bool has(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// Order and count matter: beast_of casts a random 0 to 2 straight to this type.
enum class Plan { Quadruped, Biped, Crawler };

// Lengths are in the 100-unit grid and colours are 0xRRGGBB. Kinds that leave a field out get
// these defaults, so changing one alters several animals. The Biped drawing ignores snout, neck,
// tail, ears and jaw.
struct Beast {
  Plan plan = Plan::Quadruped;
  float body_len = 40, body_h = 20, leg_len = 18, leg_w = 4.5f, head = 9, snout = 8, neck = 6, tail = 20, tail_w = 3;
  float hump = 0, arm_len = 0;
  bool spikes = false, horns = false, tusks = false, ears = true, jaw = false, ghost = false, ribs = false, claws = false, veins = false;
  int legs = 4;
  uint32_t skin = 0x6A5A48, eye = 0xFF5030;
};

// Words match anywhere in the key and the first matching branch wins, so ghost_hound becomes a
// hound. The seed matters only in the last branch; named kinds have fixed proportions.
Beast beast_of(const std::string& key, uint64_t seed) {
  Rng rng(seed);
  Beast b;
  if (has(key, {"rat"})) {
    b.body_len = 38, b.body_h = 16, b.leg_len = 8, b.leg_w = 3.5f, b.head = 7, b.snout = 9, b.tail = 34, b.tail_w = 2, b.skin = 0x5E5246;
  } else if (has(key, {"hound", "dog"})) {
    b.body_len = 40, b.body_h = 15, b.leg_len = 24, b.leg_w = 3.5f, b.head = 8, b.snout = 10, b.tail = 16, b.tail_w = 2, b.skin = 0xB8A898, b.ribs = true, b.ears = false;
  } else if (has(key, {"tusk", "boar"})) {
    b.body_len = 46, b.body_h = 28, b.leg_len = 13, b.leg_w = 6, b.head = 12, b.snout = 10, b.tail = 6, b.tusks = true, b.hump = 6, b.skin = 0x5A4634;
  } else if (has(key, {"wolf"})) {
    b.body_len = 44, b.body_h = 19, b.leg_len = 20, b.leg_w = 4.5f, b.head = 9, b.snout = 10, b.tail = 24, b.tail_w = 6, b.skin = 0x6A6058;
  } else if (has(key, {"crawler", "spider"})) {
    b.plan = Plan::Crawler, b.body_len = 52, b.body_h = 18, b.leg_len = 16, b.leg_w = 2.5f, b.head = 9, b.legs = 6, b.jaw = true, b.skin = 0x4A5A3A, b.eye = 0xE0FF60;
  } else if (has(key, {"husk", "zombie"})) {
    b.plan = Plan::Biped, b.body_len = 16, b.body_h = 34, b.leg_len = 30, b.leg_w = 5, b.head = 8, b.arm_len = 34, b.skin = 0x7A8068, b.eye = 0xF0F0A0;
  } else if (has(key, {"gnash"})) {
    b.body_len = 40, b.body_h = 24, b.leg_len = 15, b.leg_w = 5.5f, b.head = 15, b.snout = 12, b.tail = 10, b.jaw = true, b.skin = 0x7A4A3A, b.ears = false;
  } else if (has(key, {"bristle", "porcup"})) {
    b.body_len = 46, b.body_h = 24, b.leg_len = 14, b.leg_w = 5, b.head = 10, b.snout = 8, b.tail = 8, b.spikes = true, b.skin = 0x4A3E34;
  } else if (has(key, {"shade", "ghost"})) {
    b.plan = Plan::Biped, b.body_len = 18, b.body_h = 38, b.leg_len = 26, b.leg_w = 4, b.head = 9, b.arm_len = 30, b.ghost = true, b.skin = 0x3A4060, b.eye = 0x80E8FF;
  } else if (has(key, {"brute", "mound"})) {
    b.plan = Plan::Biped, b.body_len = 30, b.body_h = 38, b.leg_len = 22, b.leg_w = 8, b.head = 8, b.arm_len = 40, b.hump = 10, b.skin = 0x5A5040;
  } else if (has(key, {"howl"})) {
    b.body_len = 36, b.body_h = 18, b.leg_len = 24, b.leg_w = 3.5f, b.head = 9, b.snout = 12, b.neck = 22, b.tail = 14, b.jaw = true, b.skin = 0x6A5A6A;
  } else if (has(key, {"stalker", "rift"})) {
    b.plan = Plan::Biped, b.body_len = 14, b.body_h = 36, b.leg_len = 34, b.leg_w = 3.5f, b.head = 7, b.arm_len = 40, b.claws = true, b.skin = 0x4A4A54, b.eye = 0xFF60F0;
  } else if (has(key, {"heart"})) {
    b.body_len = 54, b.body_h = 32, b.leg_len = 18, b.leg_w = 8, b.head = 14, b.snout = 10, b.tail = 14, b.tail_w = 5, b.horns = true, b.hump = 8, b.veins = true, b.skin = 0x5A2E2A, b.eye = 0xFFC040;
  } else {
    b.plan = static_cast<Plan>(rng.irange(0, 2));
    b.body_len = rng.range(30, 50), b.body_h = rng.range(16, 30), b.leg_len = rng.range(10, 24), b.head = rng.range(7, 13);
    // Mask and base keep each skin channel between 0x40 and 0x7F with no carry into its neighbour:
    // 0x40 + 0x3F = 0x7F.
    b.spikes = rng.chance(0.3f), b.horns = rng.chance(0.3f), b.skin = 0x404040 + (static_cast<uint32_t>(rng.next()) & 0x3F3F3F);
    b.arm_len = b.plan == Plan::Biped ? 30 : 0;
    b.legs = b.plan == Plan::Crawler ? 6 : 4;
  }
  return b;
}

// The creature gets its own transparent layer so that relief, outline and ghost transparency
// follow its silhouette and leave the backdrop alone. Size 128 gives k = 1.28.
Image draw_beast(const Beast& b, int size, uint64_t seed, bool grain) {
  Image img(size, size);
  float k = size / 100.0f;
  int s = static_cast<int>(seed & 0xFFF);
  fill(img, rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
       radial_gradient({size * 0.5f, size * 0.45f}, size * 0.8f, hex(0x3A2A22), hex(0x0C0A08)));
  if (grain) add_grain(img, seed, 0.12f, 2.0f);
  // Ground shadow.
  fill(img, ellipse({50 * k, 90 * k}, 38 * k, 4 * k), hex(0x000000, 0.55f));

  Image body(size, size);
  RGBA skin = hex(b.skin);
  // Draws a grid-space shape in mottled colour that darkens toward the ground: before noise, the
  // factor falls from 0.85 at the top to 0.63 at y = 88. Direct fill calls bypass this, so they
  // must multiply by k themselves and get a flat colour.
  auto put = [&](const Path& p, RGBA c) {
    Path q = p.transformed(Affine::scale(k, k));
    fill(body, q, [=](float x, float y) {
      float n = fbm(x / (6 * k), y / (6 * k), s, 3);
      return shade(c, 0.85f + n * 0.35f - (y / (100 * k)) * 0.25f);
    });
  };
  const float ground = 88;
  if (b.plan == Plan::Biped) {
    float hip_y = ground - b.leg_len, cx = 52;
    // Legs bent, torso hunched forward (to the left), arms hanging long.
    put(stroke({{cx + 4, hip_y}, {cx + 8, hip_y + b.leg_len * 0.5f}, {cx + 2, ground}}, b.leg_w * 1.2f), shade(skin, 0.8f));
    put(stroke({{cx - 4, hip_y}, {cx - 8, hip_y + b.leg_len * 0.55f}, {cx - 6, ground}}, b.leg_w * 1.3f), skin);
    V2 shoulder{cx - 8 - b.hump * 0.3f, hip_y - b.body_h * 0.85f};
    // Centre and half-height put the lower edge roughly a tenth of body_h below the hip, so the
    // torso overlaps the leg tops without a gap.
    Path torso = ellipse({cx - 2, hip_y - b.body_h * 0.45f}, b.body_len * 0.5f, b.body_h * 0.55f, -0.35f);
    put(torso, skin);
    if (b.hump > 0) put(ellipse({cx + 4, hip_y - b.body_h * 0.8f}, b.hump * 1.6f, b.hump * 1.2f), skin);
    V2 head{shoulder.x - b.head * 0.6f, shoulder.y - b.head * 0.7f};
    put(circle(head, b.head), skin);
    V2 hand{shoulder.x - 6, shoulder.y + b.arm_len};
    put(stroke({shoulder, {shoulder.x - 10, shoulder.y + b.arm_len * 0.5f}, hand}, b.leg_w * 1.1f), skin);
    if (b.claws)
      for (int i = 0; i < 3; ++i) put(stroke({hand, {hand.x - 10 + i * 2.0f, hand.y + 6 + i * 2.0f}}, 1.2f), hex(0xD8D0C0));
    V2 back_sh{shoulder.x + 10, shoulder.y + 4};
    put(stroke({back_sh, {back_sh.x + 4, back_sh.y + b.arm_len * 0.5f}, {back_sh.x - 2, back_sh.y + b.arm_len * 0.9f}}, b.leg_w), shade(skin, 0.75f));
    // Flat fill, not put: the glow pass near the end finds the eye by its colour, which mottling
    // could push out of tolerance.
    fill(body, circle({(head.x - b.head * 0.4f) * k, (head.y - 1) * k}, 1.8f * k), hex(b.eye));
  } else {
    // Centred with the tail: a long tail must not run off the picture.
    float body_y = ground - b.leg_len - b.body_h * 0.4f, cx = 54 - b.tail * 0.3f;
    float front = cx - b.body_len / 2, rear = cx + b.body_len / 2;
    int pairs = b.legs / 2;
    // Far legs first, darker; then the body; then near legs.
    for (int side = 0; side < 2; ++side) {
      if (side == 1) {
        if (b.tail > 0) {
          std::vector<V2> t = bezier({rear - 2, body_y - b.body_h * 0.1f}, {rear + b.tail * 0.6f, body_y - b.body_h * 0.5f},
                                     {rear + b.tail, body_y + b.body_h * 0.2f}, 10);
          put(stroke(t, b.tail_w * 2), skin);
        }
        Path torso = ellipse({cx, body_y}, b.body_len / 2, b.body_h / 2);
        put(torso, skin);
        if (b.hump > 0) put(ellipse({front + b.body_len * 0.3f, body_y - b.body_h * 0.35f}, b.body_len * 0.25f, b.hump), skin);
        if (b.plan == Plan::Crawler)
          for (int i = 1; i < 4; ++i)
            fill(body, rect((front + b.body_len * i / 4.0f) * k, (body_y - b.body_h / 2) * k, 1.2f * k, b.body_h * k), hex(0x000000, 0.35f));
      }
      for (int i = 0; i < pairs; ++i) {
        // Spaces the pairs evenly from 0 to 1; a single pair is handled apart because it would
        // divide by zero. Six legs give 0, 0.5 and 1, which land at 15, 50 and 85 percent of the
        // body.
        float t = pairs == 1 ? 0.5f : static_cast<float>(i) / (pairs - 1);
        float x = front + b.body_len * (0.15f + 0.7f * t) + (side == 0 ? 4.0f : 0.0f);
        V2 top{x, body_y + b.body_h * 0.2f};
        float spread = (t - 0.5f) * 2;  // -1 front .. 1 back
        // Crawler knees rise to 0.9 of body_h above the centre, higher than the back at 0.5, and
        // the outer feet land 24 units outward.
        std::vector<V2> leg = b.plan == Plan::Crawler
                                  ? std::vector<V2>{top, {x + spread * 12, body_y - b.body_h * 0.9f}, {x + spread * 24, ground}}
                                  : std::vector<V2>{top, {x + 2, body_y + b.leg_len * 0.6f}, {x - 1, ground}};
        put(stroke(leg, b.leg_w * (side == 0 ? 0.9f : 1.0f)), side == 0 ? shade(skin, 0.7f) : skin);
      }
    }
    V2 neck_base{front + 4, body_y - b.body_h * 0.2f};
    V2 head{front - b.neck * 0.6f, body_y - b.body_h * 0.35f - b.neck * 0.8f};
    put(stroke({neck_base, head}, b.head * 1.1f), skin);
    put(circle(head, b.head), skin);
    // Snout and jaw toward the left.
    put(polygon({{head.x - b.head * 0.3f, head.y - b.head * 0.5f}, {head.x - b.head - b.snout, head.y + b.head * 0.1f},
                 {head.x - b.head * 0.6f, head.y + b.head * 0.6f}}),
        skin);
    if (b.jaw) {
      Path mouth = polygon({{head.x - b.head * 0.2f, head.y + b.head * 0.1f}, {head.x - b.head - b.snout * 0.9f, head.y + b.head * 0.25f},
                            {head.x - b.head * 0.8f, head.y + b.head * 0.9f}});
      fill(body, mouth.transformed(Affine::scale(k, k)), hex(0x200808));
      for (int i = 0; i < 5; ++i) {
        float x = head.x - b.head * 0.4f - i * (b.head + b.snout) * 0.15f;
        fill(body, polygon({{x * k, (head.y + b.head * 0.15f) * k}, {(x - 1.2f) * k, (head.y + b.head * 0.45f) * k}, {(x - 2.4f) * k, (head.y + b.head * 0.15f) * k}}),
             hex(0xE8E0D0));
      }
    }
    if (b.ears) put(polygon({{head.x + 2, head.y - b.head * 0.7f}, {head.x + 5, head.y - b.head * 1.7f}, {head.x + 7, head.y - b.head * 0.5f}}), skin);
    if (b.tusks) put(stroke(bezier({head.x - b.head * 0.9f, head.y + b.head * 0.3f}, {head.x - b.head * 1.6f, head.y}, {head.x - b.head * 1.4f, head.y - b.head * 0.8f}, 8), 2.2f), hex(0xE8DCC0));
    if (b.horns)
      for (int i = 0; i < 2; ++i)
        put(stroke(bezier({head.x + i * 3.0f, head.y - b.head * 0.6f}, {head.x + 6 + i * 3.0f, head.y - b.head * 2.2f}, {head.x - 6 + i * 4.0f, head.y - b.head * 2.8f}, 10), 3.0f - i), hex(0xD0C4A8));
    if (b.spikes)
      for (int i = 0; i < 11; ++i) {
        float x = front + b.body_len * (0.1f + 0.8f * i / 10.0f);
        // Follows the curve of the back slightly inside it, so the spike bases sink into the body.
        // For body_h 24, y lies 11.6 above the centre in the middle and 7.76 at the ends.
        float y = body_y - b.body_h * 0.4f * std::sqrt(std::max(0.0f, 1 - std::pow((x - cx) / (b.body_len / 2), 2.0f))) - 2;
        put(polygon({{x - 2, y + 3}, {x + 4, y - 12 - (i % 2) * 4.0f}, {x + 3, y + 3}}), hex(0x2A241E));
      }
    if (b.ribs)
      for (int i = 0; i < 4; ++i)
        fill(body, stroke({{(front + 10 + i * 5.0f) * k, (body_y - 3) * k}, {(front + 12 + i * 5.0f) * k, (body_y + 5) * k}}, 1.2f * k), hex(0x000000, 0.3f));
    fill(body, circle({(head.x - b.head * 0.35f) * k, (head.y - b.head * 0.25f) * k}, 1.8f * k), hex(b.eye));
  }
  if (b.veins) {
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
      V2 p{rng.range(25, 65) * k, rng.range(48, 62) * k};
      std::vector<V2> v{p};
      float a = rng.range(-0.5f, 0.5f);
      for (int j = 0; j < 7; ++j) {
        // The heading turns by at most 0.6 radians a step, so a vein wanders instead of
        // zigzagging.
        a += rng.range(-0.6f, 0.6f);
        v.push_back(v.back() + V2{std::cos(a), std::sin(a)} * (3.5f * k));
      }
      Image glow(size, size);
      fill(glow, stroke(v, 0.9f * k), hex(0xFF9A40, 0.8f));
      // Clips the vein to the silhouette, as the walk may leave the body; the clamp keeps the
      // lookup inside the image.
      multiply_alpha(glow, [&](float x, float y) { return body.at(std::min(size - 1, static_cast<int>(x)), std::min(size - 1, static_cast<int>(y))).a; });
      draw_over(body, glow, 0, 0);
    }
  }
  emboss(body, 2.5f * k, 0.8f);
  // Fading comes before the outline so the edge line isn't thinned with the body. The halo goes
  // onto the backdrop now, so the body is later drawn over it.
  if (b.ghost) {
    multiply_alpha(body, [&](float x, float y) { return 0.55f + 0.35f * fbm(x / (8 * k), y / (8 * k), s + 3, 2); });
    Image glow = alpha_blurred(body, 6 * k, hex(0x60A0FF, 0.5f));
    draw_over(img, glow, 0, 0);
  }
  outline(body, 1.0f * k, hex(0x000000, 0.8f));
  // Eyes glow beyond the body's edge.
  Image eyes(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      RGBA p = body.at(x, y);
      RGBA e = hex(b.eye);
      // Dividing by alpha recovers the plain colour, and the alpha test also rules out division by
      // zero. Body pixels within 0.1 of the eye colour glow, so eye and skin colours must stay
      // clearly apart.
      if (p.a > 0.5f && std::abs(p.r / p.a - e.r) < 0.1f && std::abs(p.g / p.a - e.g) < 0.1f && std::abs(p.b / p.a - e.b) < 0.1f) eyes.at(x, y) = e;
    }
  blur(eyes, 2.5f * k);
  // The glow goes over the body, not under it, so that it spills across the face as well as the
  // backdrop.
  draw_over(img, body, 0, 0);
  draw_over(img, eyes, 0, 0);
  vignette(img, 0.45f, 0.5f);
  return img;
}

}  // namespace

void add_mutant_tasks(const Context& ctx, TaskList& tasks) {
  for (const auto& m : ctx.content.mutants) {
    std::string key = m.value("key", "mutant_" + std::to_string(m.value("IdMonster", 0)));
    // Without an Icon array the key supplies both names: rat gives mutants/p0/rat and
    // mutants/p1/rat. An empty array is kept and yields no task.
    const Json& icons = m.contains("Icon") && m["Icon"].is_array() ? m["Icon"] : Json::array({"mutants/p0/" + key, "mutants/p1/" + key});
    // Position in the array picks the style: even entries get the painted look with grain, odd
    // ones the sketch.
    for (size_t pack = 0; pack < icons.size(); ++pack) {
      std::string name = icons[pack].get<std::string>();
      tasks.push_back({name, 0.4f, [key, name, pack](const Context& c, Sink& sink) {
                         uint64_t s = c.seed ^ fnv1a(key);
                         Beast b = beast_of(key, s);
                         Image img = draw_beast(b, 128, s, pack % 2 == 0);
                         if (pack % 2 == 1) img = sketch_portrait(img, c.seed ^ fnv1a(name));
                         sink.image(name, img, false);
                       }});
    }
  }
}

}  // namespace assetgen
