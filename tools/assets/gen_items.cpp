// Item icons, one per catalogue entry: weapons in side view (as wide as their inventory cells),
// armour as a tall front view, equipment and artifacts as square (or cell-wide) objects. The kind
// of a picture comes from the item's English name and numbers, so new entries get a fitting shape.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content.h"
#include "noise.h"
#include "registry.h"
#include "style.h"

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kCell = 96;  // icon pixels per inventory cell

// Width of an item of `size` cells: the inventory grid makes such a button size cells wide plus
// the 5-unit gaps between them, on 30-unit cells.
int cells_width(int size) { return static_cast<int>(std::lround(kCell * (35.0 * size - 5) / 30.0)); }

// Words must be given in lower case, because only s is lowered. A word also matches inside a
// longer one: ring is found in spring, machine gun in submachine gun. The callers therefore depend
// on the order of their tests, so add a new word with that in mind.
bool has(const std::string& s, std::initializer_list<const char*> words) {
  std::string low = s;
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* w : words)
    if (low.find(w) != std::string::npos) return true;
  return false;
}

// Materials: every part is filled with one of these, then the whole item gets relief and a rim.
enum class Mat { Metal, Polymer, Wood, Olive, Glass, Glow, Accent, Cloth, Rubber, Bright, Tan };

// The colours of one icon. The drawing functions change fields between parts: Canvas::part looks a
// colour up when it is called, so a change affects the parts drawn afterwards and leaves the
// earlier ones alone. It also lasts until the next change.
struct Style {
  RGBA metal = hex(0x34373A), polymer = hex(0x26282A), wood = hex(0x6E4526), olive = hex(0x4A5034);
  RGBA glass = hex(0x70C8E0, 0.9f), glow = hex(0x60F0FF), accent = hex(0xB03A2A), cloth = hex(0x5A6040);
  RGBA rubber = hex(0x1C1D1E), bright = hex(0xC8C8C0), tan = hex(0x857454);
};

// Parts are painted straight into img in call order, so a later part covers an earlier one and an
// icon must be drawn from back to front. finish comes once, after the last part, because its rim
// and shadow belong to the whole outline.
class Canvas {
 public:
  Canvas(int w, int h, uint64_t seed) : img(w, h), seed_(seed) {}
  Image img;

  // Applied to every part: lets an icon be drawn once to measure it, then again to fill its box.
  Affine xf;

  // The path is moved by xf, but the patterns below are computed from picture coordinates. Grain
  // and weave therefore keep their size when equip_icon enlarges a small object.
  void part(const Path& path, Mat m, const Style& st) {
    Path p = path.transformed(xf);
    RGBA c = colour(m, st);
    // The low 12 bits give perlin a small non-negative int, 0 to 4095, whatever the 64-bit seed
    // is.
    int s = static_cast<int>(seed_ & 0xFFF);
    float H = static_cast<float>(img.h);
    uint64_t sd = seed_;
    fill(img, p, [=](float x, float y) {
      switch (m) {
        case Mat::Wood: {
          // Stripes across x, bent by noise. The noise changes faster in y (0.15) than in x
          // (0.02), so the stripes wander from row to row. With the sine between -1 and 1 the
          // brightness stays between 0.78 and 1.02.
          float grain = std::sin(x * 0.18f + perlin(x * 0.02f, y * 0.15f, s) * 6.0f);
          return shade(c, 0.9f + 0.12f * grain);
        }
        case Mat::Metal:
        case Mat::Bright: {
          // Light from above: the factor falls from 1.12 at the top of the picture to 0.97 in the
          // middle and 0.82 at the bottom, before the faint noise is added.
          float band = 1.12f - 0.3f * (y / H);
          return shade(c, band + 0.04f * perlin(x * 0.3f, y * 0.3f, s + 1));
        }
        case Mat::Cloth: return shade(c, 0.92f + 0.1f * hash2(static_cast<int>(x) / 2, static_cast<int>(y) / 2, sd));
        default: return c;
      }
    });
  }

  // The order matters: relief first, so the rim is not embossed, and the shadow last, so the
  // rimmed shape casts it. Sizes follow the height: a 96-pixel icon gets a rim of 1.5 pixels, a
  // 200-pixel suit 3.1, and 1.2 is the least.
  void finish(float relief = 2.5f) {
    emboss(img, relief, 1.0f);
    outline(img, std::max(1.2f, img.h / 64.0f), hex(pal::ink, 0.9f));
    drop_shadow(img, img.h / 28.0f, {img.h / 48.0f, img.h / 36.0f}, 0.55f);
  }

 private:
  RGBA colour(Mat m, const Style& st) const {
    switch (m) {
      case Mat::Metal: return st.metal;
      case Mat::Polymer: return st.polymer;
      case Mat::Wood: return st.wood;
      case Mat::Olive: return st.olive;
      case Mat::Glass: return st.glass;
      case Mat::Glow: return st.glow;
      case Mat::Accent: return st.accent;
      case Mat::Cloth: return st.cloth;
      case Mat::Rubber: return st.rubber;
      case Mat::Bright: return st.bright;
      case Mat::Tan: return st.tan;
    }
    return st.metal;
  }
  uint64_t seed_;
};

// ---------------------------------------------------------------- weapons

enum class Gun { Pistol, Revolver, SawnOff, Pump, AutoShotgun, Smg, Carbine, Assault, Bullpup, Battle, Marksman, Sniper, Mg, Coil };

// The name decides first, then bullet and size. Specific words come before general ones:
// submachine before machine gun, pump and sawn before shotgun, sniper and heavy rifle before
// rifle. So a pump shotgun becomes Pump, and a submachine gun Smg although its name contains
// machine gun.
Gun gun_kind(const std::string& name, const Json& w) {
  std::string bullet = w.value("Bullet", "");
  int size = w.value("Size", 3);
  if (has(name, {"coil"}) || has(bullet, {"coil"})) return Gun::Coil;
  if (has(name, {"revolver"})) return Gun::Revolver;
  if (has(name, {"submachine"})) return Gun::Smg;
  if (has(name, {"pistol"})) return Gun::Pistol;
  if (has(name, {"sawn"})) return Gun::SawnOff;
  if (has(name, {"pump"})) return Gun::Pump;
  if (has(name, {"shotgun"})) return Gun::AutoShotgun;
  if (has(name, {"machine gun"})) return Gun::Mg;
  if (has(name, {"sniper"})) return Gun::Sniper;
  if (has(name, {"marksman"})) return Gun::Marksman;
  if (has(name, {"bullpup"})) return Gun::Bullpup;
  if (has(name, {"battle", "heavy rifle", "prototype"})) return Gun::Battle;
  if (has(name, {"carbine", "hunting"})) return Gun::Carbine;
  if (has(name, {"rifle", "assault"})) return Gun::Assault;
  // Only names without any known word get here. Pellets mean a shotgun, sawn off up to size 2.
  // Otherwise size decides: 1 Pistol, 2 Smg, 3 and 4 Assault, 5 and more Mg; a missing Size was
  // read as 3.
  if (has(bullet, {"pellet"})) return size <= 2 ? Gun::SawnOff : Gun::Pump;
  if (size <= 1) return Gun::Pistol;
  if (size == 2) return Gun::Smg;
  if (size >= 5) return Gun::Mg;
  return Gun::Assault;
}

// Draws a gun in fractions of the picture, so one recipe serves every width from weapon_icon. It
// keeps references to the canvas and style, which must outlive it, and copies the picture size
// once, so the image must not be resized. Set name_ before draw, since words such as heavy, light
// and short choose the details.
class GunDrawer {
 public:
  GunDrawer(Canvas& cv, const Style& st) : cv_(cv), st_(st) {
    W = static_cast<float>(cv.img.w);
    H = static_cast<float>(cv.img.h);
  }

  // u along the gun (0 butt .. 1 muzzle), v down from the top (0..1 of the height).
  V2 at(float u, float v) const { return {W * (0.03f + 0.94f * u), H * v}; }
  // The corner radius is r * H * 2 pixels: the default 0.015 gives 2.9 pixels on a 96-pixel
  // height. Using H alone keeps corners round, however long the gun is.
  Path box(float u0, float v0, float u1, float v1, float r = 0.015f) const {
    V2 a = at(u0, v0), b = at(u1, v1);
    return rounded_rect(a.x, a.y, b.x - a.x, b.y - a.y, r * H * 2);
  }
  Path poly(std::initializer_list<V2> uv) const {
    std::vector<V2> pts;
    for (V2 p : uv) pts.push_back(at(p.x, p.y));
    return polygon(pts);
  }
  void put(const Path& p, Mat m) { cv_.part(p, m, st_); }

  // thick is a fraction of the height. The brake covers the last 0.045 of the length at double
  // thickness: with v 0.34 and thick 0.06 the barrel spans 0.31 to 0.37 and the brake 0.28 to
  // 0.40.
  void barrel(float u0, float u1, float v, float thick, bool brake = false) {
    put(box(u0, v - thick / 2, u1, v + thick / 2, 0.004f), Mat::Metal);
    if (brake) put(box(u1 - 0.045f, v - thick, u1, v + thick, 0.006f), Mat::Metal);
  }
  // len counts in heights. For a 3-cell gun of 320 x 96 pixels the default 0.42 is about 40
  // pixels, and du = 0.42 * 96 / 320 = 0.126 of the width is nearly the same 40 pixels, so the
  // grip keeps its shape on short and long guns.
  void pistol_grip(float u, float v, float len = 0.42f, Mat m = Mat::Polymer) {
    float du = len * H / W;  // keep the grip's slant independent of the gun's length
    put(poly({{u, v}, {u + du * 0.55f, v}, {u + du * 0.42f, v + len}, {u - du * 0.05f, v + len - 0.03f}}), m);
  }
  // Both radii are taken from the height, so the guard stays a circle on a long picture.
  void trigger_guard(float u, float v) {
    V2 c = at(u, v);
    put(ring(c, H * 0.06f, H * 0.085f), Mat::Metal);
  }
  // u0 is the butt and u1 the end at the receiver. The wire form, chosen by 2 or anything else
  // that is not 0 or 1, is painted as Metal whatever m is. Solid and wire stocks get a rubber butt
  // pad, painted last so that it lies on top.
  void stock(float u0, float u1, float v_top, float v_bot, int kind, Mat m) {
    if (kind == 0) {  // solid
      put(poly({{u0, v_top + 0.02f}, {u1, v_top}, {u1, v_top + 0.16f}, {u0 + (u1 - u0) * 0.45f, v_bot - 0.02f}, {u0, v_bot}}), m);
      put(box(u0 - 0.005f, v_top + 0.01f, u0 + 0.02f, v_bot + 0.01f, 0.01f), Mat::Rubber);
    } else if (kind == 1) {  // skeleton
      Path outer = poly({{u0, v_top}, {u1, v_top}, {u1, v_top + 0.14f}, {u0 + 0.02f, v_bot}, {u0, v_bot}});
      Path hole = poly({{u0 + (u1 - u0) * 0.25f, v_top + 0.06f}, {u1 - (u1 - u0) * 0.1f, v_top + 0.06f},
                        {u0 + (u1 - u0) * 0.3f, v_bot - 0.07f}});
      put(with_hole(outer, hole), m);
    } else {  // folding wire
      Path wire;
      V2 a = at(u1, v_top + 0.04f), b = at(u0, v_top + 0.04f), c = at(u0, v_bot - 0.06f), d = at(u1, v_top + 0.14f);
      float t = H * 0.035f;
      wire.add(stroke({a, b, c, d}, t, false, true));
      put(wire, Mat::Metal);
      put(box(u0 - 0.01f, v_top + 0.02f, u0 + 0.01f, v_bot - 0.04f), Mat::Rubber);
    }
  }
  // The front edge is built downwards and the back edge upwards, so joined they run once around
  // the outline; two edges in the same direction would cross. The bottom is pushed towards the
  // muzzle: with u 0.44 and width 0.09 the top spans 0.44 to 0.53 and the bottom 0.49 to 0.60.
  void curved_mag(float u, float v, float len, float width) {
    std::vector<V2> front = bezier(at(u + width, v), at(u + width + 0.02f, v + len * 0.5f), at(u + width + 0.07f, v + len), 10);
    std::vector<V2> back = bezier(at(u + 0.05f, v + len), at(u - 0.005f, v + len * 0.5f), at(u, v), 10);
    front.insert(front.end(), back.begin(), back.end());
    put(polygon(front), Mat::Polymer);
  }
  // v is the axis and r half the tube's height; the eyepiece is 1.35 r and the front bell 1.5 r.
  // The glass is painted after the bell because it covers its last strip. The mounts sit 0.07 to
  // 0.1 either side of the middle, so a scope must be longer than 0.2 for both to lie under it.
  void scope(float u0, float u1, float v, float r) {
    put(box(u0 + 0.05f, v - r, u1 - 0.05f, v + r, 0.04f), Mat::Polymer);
    put(box(u0, v - r * 1.35f, u0 + 0.06f, v + r * 1.35f, 0.03f), Mat::Polymer);
    put(box(u1 - 0.07f, v - r * 1.5f, u1, v + r * 1.5f, 0.03f), Mat::Polymer);
    put(box(u1 - 0.012f, v - r * 1.2f, u1, v + r * 1.2f, 0.01f), Mat::Glass);
    float mid = (u0 + u1) / 2;
    put(box(mid - 0.1f, v + r, mid - 0.07f, v + r + 0.08f), Mat::Metal);
    put(box(mid + 0.07f, v + r, mid + 0.1f, v + r + 0.08f), Mat::Metal);
  }
  void red_dot(float u, float v) {
    put(box(u, v - 0.07f, u + 0.07f, v + 0.04f, 0.02f), Mat::Polymer);
    put(box(u + 0.058f, v - 0.05f, u + 0.07f, v + 0.02f, 0.005f), Mat::Glass);
  }
  void bipod(float u, float v) {
    V2 a = at(u, v);
    Path legs;
    legs.add(stroke({a, at(u - 0.06f, v + 0.42f)}, H * 0.03f));
    legs.add(stroke({a, at(u + 0.05f, v + 0.42f)}, H * 0.03f));
    put(legs, Mat::Metal);
  }

  void carry_handle(float u0, float u1, float v) {
    put(box(u0, v - 0.04f, u1, v, 0.02f).add(box(u0 + 0.01f, v - 0.02f, u0 + 0.03f, v + 0.08f)).add(box(u1 - 0.03f, v - 0.02f, u1 - 0.01f, v + 0.08f)),
        Mat::Metal);
  }
  void front_sight(float u, float v) { put(box(u, v - 0.1f, u + 0.02f, v), Mat::Metal); }

  // Two guns of one kind never look alike: the colour of the furniture, the optic, the stock and
  // the magazine follow the gun's place among the guns of its kind, not a coin toss.
  void draw(Gun kind, int variant) {
    static constexpr Mat cycle[] = {Mat::Polymer, Mat::Olive, Mat::Wood, Mat::Tan};
    bool wood = kind == Gun::Carbine || kind == Gun::SawnOff || kind == Gun::Revolver;
    // The kind's place in the Gun enum takes part, so reordering the enum recolours the guns.
    // Assault is 7: variant 0 gives 7 % 4 = 3, Tan, and variant 1 gives 8 % 4 = 0, Polymer.
    // Carbines, sawn-offs and revolvers stay wooden.
    Mat furniture = wood ? Mat::Wood : cycle[(static_cast<int>(kind) + variant) % 4];
    bool heavy = has(name_, {"heavy"});
    switch (kind) {
      case Gun::Pistol: {
        // The word sport forces the target pistol; otherwise the first, third and fifth pistol are
        // the plain kind and the ones between them target pistols.
        if (has(name_, {"sport"}) || variant % 2 == 1) {
          // Target pistol: bright slide, long barrel with a weight under it, wooden thumb-rest grip.
          put(box(0.1f, 0.21f, 0.96f, 0.29f), Mat::Metal);
          put(box(0.04f, 0.25f, 0.7f, 0.43f, 0.02f), Mat::Bright);
          put(box(0.68f, 0.28f, 0.97f, 0.39f, 0.01f), Mat::Bright);
          put(box(0.6f, 0.41f, 0.95f, 0.51f, 0.02f), Mat::Metal);
          put(box(0.12f, 0.42f, 0.62f, 0.51f), Mat::Polymer);
          put(poly({{0.1f, 0.48f}, {0.42f, 0.48f}, {0.36f, 0.94f}, {0.22f, 0.97f}, {0.02f, 0.9f}, {0.1f, 0.72f}}), Mat::Wood);
          trigger_guard(0.5f, 0.55f);
          put(box(0.91f, 0.15f, 0.95f, 0.22f), Mat::Metal);
        } else {
          put(box(0.08f, 0.26f, 0.95f, 0.46f, 0.03f), Mat::Metal);
          put(box(0.14f, 0.44f, 0.85f, 0.54f), Mat::Polymer);
          put(poly({{0.12f, 0.48f}, {0.45f, 0.48f}, {0.38f, 0.95f}, {0.06f, 0.92f}}), Mat::Polymer);
          trigger_guard(0.52f, 0.56f);
          for (int i = 0; i < 5; ++i) put(box(0.16f + i * 0.035f, 0.29f, 0.175f + i * 0.035f, 0.4f), Mat::Rubber);
          put(box(0.86f, 0.2f, 0.9f, 0.27f), Mat::Metal);
        }
        break;
      }
      case Gun::Revolver: {
        barrel(0.45f, 0.97f, 0.32f, 0.11f);
        put(box(0.45f, 0.24f, 0.97f, 0.27f), Mat::Metal);
        put(box(0.30f, 0.2f, 0.52f, 0.5f, 0.05f), Mat::Metal);
        for (int i = 0; i < 3; ++i) put(box(0.32f, 0.25f + i * 0.085f, 0.5f, 0.27f + i * 0.085f), Mat::Rubber);
        put(box(0.2f, 0.24f, 0.33f, 0.5f, 0.03f), Mat::Metal);
        // Back edge from top to bottom, then front edge from bottom to top: joined, the two curves
        // go once around the grip. SawnOff builds its grip the same way.
        std::vector<V2> g = bezier(at(0.22f, 0.45f), at(0.1f, 0.6f), at(0.02f, 0.9f), 10);
        std::vector<V2> g2 = bezier(at(0.2f, 0.92f), at(0.3f, 0.7f), at(0.34f, 0.48f), 10);
        g.insert(g.end(), g2.begin(), g2.end());
        put(polygon(g), Mat::Wood);
        trigger_guard(0.4f, 0.56f);
        break;
      }
      case Gun::SawnOff: {
        put(box(0.36f, 0.25f, 0.97f, 0.35f, 0.01f), Mat::Metal);
        put(box(0.36f, 0.35f, 0.97f, 0.45f, 0.01f), Mat::Metal);
        put(box(0.26f, 0.22f, 0.42f, 0.5f, 0.02f), Mat::Metal);
        put(box(0.5f, 0.44f, 0.78f, 0.56f, 0.03f), Mat::Wood);
        std::vector<V2> g = bezier(at(0.27f, 0.3f), at(0.12f, 0.42f), at(0.03f, 0.85f), 10);
        std::vector<V2> g2 = bezier(at(0.16f, 0.9f), at(0.24f, 0.65f), at(0.3f, 0.5f), 10);
        g.insert(g.end(), g2.begin(), g2.end());
        put(polygon(g), Mat::Wood);
        trigger_guard(0.33f, 0.55f);
        break;
      }
      // Both shotguns share barrel, receiver, grip and guard. A pump gets a solid stock, the tube
      // under the barrel and a ribbed fore end; the automatic gets a skeleton stock, a box
      // magazine and a red dot.
      case Gun::Pump:
      case Gun::AutoShotgun: {
        bool pump = kind == Gun::Pump;
        barrel(0.42f, 0.98f, 0.33f, 0.09f);
        put(box(0.24f, 0.24f, 0.46f, 0.5f, 0.02f), Mat::Metal);
        stock(0.0f, 0.26f, 0.24f, 0.66f, pump ? 0 : 1, furniture);
        pistol_grip(0.3f, 0.48f, 0.36f, furniture);
        trigger_guard(0.36f, 0.55f);
        if (pump) {
          put(box(0.46f, 0.39f, 0.9f, 0.46f, 0.01f), Mat::Metal);
          Path fore = box(0.55f, 0.37f, 0.75f, 0.52f, 0.03f);
          put(fore, furniture);
          for (int i = 0; i < 6; ++i) put(box(0.57f + i * 0.03f, 0.39f, 0.58f + i * 0.03f, 0.5f), Mat::Rubber);
          front_sight(0.94f, 0.29f);
        } else {
          put(box(0.46f, 0.3f, 0.72f, 0.48f, 0.03f), furniture);
          put(poly({{0.36f, 0.5f}, {0.46f, 0.5f}, {0.47f, 0.86f}, {0.37f, 0.86f}}), Mat::Polymer);
          red_dot(0.3f, 0.2f);
        }
        break;
      }
      case Gun::Smg: {
        put(box(0.24f, 0.24f, 0.66f, 0.46f, 0.03f), Mat::Metal);
        pistol_grip(0.36f, 0.44f, 0.4f, Mat::Polymer);
        trigger_guard(0.42f, 0.52f);
        if (variant % 2 == 1) {
          // Integral silencer, fore grip, curved magazine and a short solid stock.
          put(box(0.64f, 0.25f, 0.98f, 0.45f, 0.05f), Mat::Polymer);
          for (int i = 0; i < 4; ++i) put(box(0.7f + i * 0.07f, 0.26f, 0.715f + i * 0.07f, 0.44f), Mat::Metal);
          put(box(0.72f, 0.45f, 0.79f, 0.8f, 0.02f), Mat::Polymer);
          curved_mag(0.5f, 0.44f, 0.4f, 0.09f);
          stock(0.0f, 0.25f, 0.26f, 0.62f, 0, furniture);
          red_dot(0.4f, 0.17f);
        } else {
          barrel(0.66f, 0.88f, 0.33f, 0.07f);
          put(box(0.52f, 0.44f, 0.6f, 0.96f, 0.01f), Mat::Polymer);
          stock(0.02f, 0.25f, 0.27f, 0.6f, 2, Mat::Metal);
          front_sight(0.8f, 0.25f);
        }
        break;
      }
      case Gun::Carbine: {
        if (has(name_, {"short"}) || variant % 2 == 1) {
          // Short carbine: open sights, folding wire stock, curved magazine.
          barrel(0.6f, 0.88f, 0.35f, 0.06f);
          front_sight(0.85f, 0.33f);
          put(box(0.28f, 0.26f, 0.6f, 0.46f, 0.02f), Mat::Metal);
          put(box(0.56f, 0.29f, 0.82f, 0.44f, 0.03f), Mat::Wood);
          curved_mag(0.44f, 0.46f, 0.4f, 0.09f);
          stock(0.0f, 0.29f, 0.28f, 0.64f, 2, Mat::Metal);
          pistol_grip(0.31f, 0.45f, 0.36f, Mat::Wood);
          trigger_guard(0.39f, 0.52f);
          put(box(0.3f, 0.2f, 0.34f, 0.27f), Mat::Metal);
        } else {
          barrel(0.6f, 0.99f, 0.34f, 0.06f);
          std::vector<V2> body = {at(0.0f, 0.42f), at(0.05f, 0.36f), at(0.3f, 0.34f), at(0.78f, 0.33f), at(0.8f, 0.42f),
                                  at(0.4f, 0.46f), at(0.3f, 0.64f), at(0.22f, 0.66f), at(0.25f, 0.5f), at(0.02f, 0.7f)};
          put(polygon(body), Mat::Wood);
          put(box(0.3f, 0.26f, 0.55f, 0.36f, 0.02f), Mat::Metal);
          put(stroke({at(0.5f, 0.3f), at(0.47f, 0.45f)}, H * 0.035f), Mat::Metal);
          trigger_guard(0.36f, 0.47f);
          scope(0.3f, 0.6f, 0.16f, 0.06f);
        }
        break;
      }
      case Gun::Assault:
      case Gun::Battle: {
        bool battle = kind == Gun::Battle;
        // Handled first and left by its own break, so none of the variant rules below touch a
        // prototype.
        if (has(name_, {"prototype"})) {
          // An experimental rifle: one smooth bright shell over receiver and fore end.
          std::vector<V2> shell = {at(0.0f, 0.3f),  at(0.2f, 0.26f),  at(0.5f, 0.22f),  at(0.84f, 0.25f),
                                   at(0.9f, 0.34f), at(0.86f, 0.46f), at(0.52f, 0.5f),  at(0.3f, 0.52f),
                                   at(0.25f, 0.68f), at(0.05f, 0.68f), at(0.0f, 0.6f)};
          put(polygon(shell), Mat::Bright);
          put(box(0.3f, 0.31f, 0.8f, 0.36f, 0.01f), Mat::Glow);
          barrel(0.88f, 0.98f, 0.35f, 0.07f, true);
          pistol_grip(0.34f, 0.48f, 0.38f, Mat::Polymer);
          trigger_guard(0.42f, 0.55f);
          put(box(0.48f, 0.49f, 0.58f, 0.8f, 0.01f), Mat::Polymer);
          scope(0.36f, 0.62f, 0.13f, 0.05f);
          break;
        }
        float hv = battle ? 0.24f : 0.26f;
        float fore_end = battle ? 0.86f : 0.82f;
        put(box(0.26f, hv, 0.62f, 0.48f, 0.02f), Mat::Metal);
        put(box(0.6f, hv + 0.02f, fore_end, 0.46f, 0.03f), furniture);
        for (int i = 0; i < 4; ++i) put(box(0.64f + i * 0.045f, 0.34f, 0.665f + i * 0.045f, 0.38f), Mat::Rubber);
        barrel(fore_end, 0.98f, 0.34f, heavy ? 0.09f : 0.06f, true);
        // An assault rifle goes through all three stocks, solid, skeleton and wire; a battle rifle
        // only through solid and skeleton. With the optic repeating every 3 and the furniture
        // every 4 variants, a whole combination comes back after 12.
        stock(0.0f, 0.27f, hv + 0.02f, 0.66f, battle ? variant % 2 : variant % 3, furniture);
        pistol_grip(0.31f, 0.47f, 0.38f, furniture == Mat::Wood ? Mat::Wood : Mat::Polymer);
        trigger_guard(0.39f, 0.54f);
        if (battle) {
          put(box(0.44f, 0.47f, heavy ? 0.57f : 0.54f, heavy ? 0.92f : 0.84f, 0.01f), Mat::Polymer);
        } else if (heavy) {
          put(circle(at(0.5f, 0.7f), H * 0.21f), Mat::Polymer);
          put(circle(at(0.5f, 0.7f), H * 0.07f), Mat::Metal);
        } else {
          curved_mag(0.44f, 0.47f, 0.42f, 0.09f);
        }
        // Battle rifles are shifted by one, so the first assault rifle has a red dot and the first
        // battle rifle a scope. The order is 0 red dot, 1 scope, 2 carry handle.
        int optic = (variant + (battle ? 1 : 0)) % 3;
        if (optic == 0) red_dot(0.42f, 0.2f);
        else if (optic == 1) scope(0.34f, 0.58f, 0.15f, 0.05f);
        else carry_handle(0.4f, 0.6f, 0.18f);
        if (heavy) bipod(0.78f, 0.44f);
        break;
      }
      case Gun::Bullpup: {
        std::vector<V2> body = {at(0.0f, 0.3f), at(0.7f, 0.26f), at(0.76f, 0.3f), at(0.76f, 0.5f), at(0.62f, 0.52f), at(0.05f, 0.62f), at(0.0f, 0.6f)};
        put(polygon(body), furniture == Mat::Wood ? Mat::Olive : furniture);
        barrel(0.76f, 0.98f, 0.36f, 0.06f, true);
        pistol_grip(0.52f, 0.5f, 0.38f, Mat::Polymer);
        trigger_guard(0.6f, 0.58f);
        put(box(0.22f, 0.55f, 0.32f, 0.9f, 0.01f), Mat::Polymer);
        put(box(0.3f, 0.12f, 0.62f, 0.26f, 0.03f), Mat::Polymer);
        put(box(0.6f, 0.15f, 0.62f, 0.23f), Mat::Glass);
        break;
      }
      case Gun::Marksman:
      case Gun::Sniper: {
        float bt = heavy ? 0.09f : 0.055f;
        // A heavy rifle's barrel stops at 0.92 and has no simple brake, because the slotted one
        // painted next covers 0.91 to 0.99.
        barrel(0.55f, heavy ? 0.92f : 0.99f, 0.35f, bt, !heavy);
        if (heavy) {
          // Anti-materiel: a big slotted muzzle brake, a fat magazine and a monopod under the butt.
          Path brake = box(0.91f, 0.35f - bt * 1.6f, 0.99f, 0.35f + bt * 1.6f, 0.01f);
          Path slots;
          for (int i = 0; i < 2; ++i) slots.add(box(0.925f + i * 0.03f, 0.35f - bt * 1.2f, 0.94f + i * 0.03f, 0.35f + bt * 1.2f));
          put(with_hole(brake, slots), Mat::Metal);
          put(box(0.08f, 0.62f, 0.11f, 0.9f, 0.005f).add(box(0.06f, 0.88f, 0.13f, 0.92f)), Mat::Metal);
        }
        put(box(0.28f, 0.28f, 0.58f, 0.46f, 0.02f), Mat::Metal);
        put(box(0.55f, 0.3f, 0.75f, 0.44f, 0.02f), furniture);
        // Only a sniper rifle that is not heavy gets the skeleton stock; a marksman rifle differs
        // from it by the solid stock and the missing bipod.
        stock(0.0f, 0.3f, 0.28f, 0.68f, kind == Gun::Sniper && !heavy ? 1 : 0, furniture);
        pistol_grip(0.33f, 0.45f, 0.36f, furniture == Mat::Wood ? Mat::Wood : Mat::Polymer);
        trigger_guard(0.41f, 0.53f);
        put(box(0.46f, 0.46f, heavy ? 0.57f : 0.53f, heavy ? 0.76f : 0.66f, 0.01f), Mat::Polymer);
        scope(0.28f, 0.66f, 0.14f, heavy ? 0.08f : 0.06f);
        if (kind == Gun::Sniper) bipod(0.72f, 0.44f);
        break;
      }
      case Gun::Mg: {
        if (heavy) {
          // Mounted gun: spade grips instead of a stock, a finned barrel jacket, a tripod and a
          // belt box hanging on the side.
          put(box(0.1f, 0.2f, 0.5f, 0.52f, 0.02f), Mat::Metal);
          put(box(0.02f, 0.14f, 0.065f, 0.6f, 0.01f), Mat::Polymer);
          put(box(0.06f, 0.22f, 0.1f, 0.28f).add(box(0.06f, 0.44f, 0.1f, 0.5f)), Mat::Metal);
          put(box(0.5f, 0.24f, 0.86f, 0.46f, 0.02f), Mat::Metal);
          for (int i = 0; i < 9; ++i) put(box(0.53f + i * 0.036f, 0.24f, 0.542f + i * 0.036f, 0.46f), Mat::Rubber);
          barrel(0.86f, 0.98f, 0.35f, 0.08f, true);
          put(box(0.2f, 0.52f, 0.42f, 0.82f, 0.02f), Mat::Olive);
          put(box(0.24f, 0.56f, 0.38f, 0.6f), Mat::Rubber);
          carry_handle(0.6f, 0.76f, 0.2f);
          Path legs;
          V2 mount = at(0.58f, 0.5f);
          legs.add(stroke({mount, at(0.48f, 0.97f)}, H * 0.035f));
          legs.add(stroke({mount, at(0.7f, 0.97f)}, H * 0.035f));
          legs.add(rounded_rect(mount.x - H * 0.05f, mount.y - H * 0.04f, H * 0.1f, H * 0.08f, H * 0.02f));
          put(legs, Mat::Metal);
          break;
        }
        bool light = has(name_, {"light"});
        put(box(0.24f, 0.22f, 0.58f, 0.52f, 0.02f), Mat::Metal);
        // The holes are cut out of the shroud, and the barrel only starts at 0.86, where the
        // shroud ends, so the background shows through them.
        Path shroud = box(0.56f, 0.27f, 0.86f, 0.43f, 0.02f);
        Path holes;
        for (int i = 0; i < 7; ++i) holes.add(circle(at(0.59f + i * 0.04f, 0.35f), H * 0.028f));
        put(with_hole(shroud, holes), Mat::Metal);
        barrel(0.86f, 0.98f, 0.35f, 0.07f, true);
        stock(0.0f, 0.26f, 0.24f, 0.66f, light ? 1 : 0, furniture);
        pistol_grip(0.3f, 0.5f, 0.36f, Mat::Polymer);
        trigger_guard(0.37f, 0.56f);
        if (light) {
          put(box(0.42f, 0.52f, 0.52f, 0.9f, 0.01f), Mat::Polymer);
          red_dot(0.36f, 0.16f);
        } else {
          put(circle(at(0.45f, 0.68f), H * 0.2f), Mat::Polymer);
          put(circle(at(0.45f, 0.68f), H * 0.07f), Mat::Metal);
          carry_handle(0.36f, 0.5f, 0.16f);
        }
        bipod(0.8f, 0.42f);
        break;
      }
      case Gun::Coil: {
        std::vector<V2> body = {at(0.0f, 0.4f), at(0.08f, 0.28f), at(0.6f, 0.24f), at(0.66f, 0.32f), at(0.66f, 0.5f), at(0.4f, 0.52f),
                                at(0.3f, 0.7f), at(0.22f, 0.7f), at(0.26f, 0.52f), at(0.04f, 0.62f)};
        put(polygon(body), Mat::Bright);
        barrel(0.62f, 0.99f, 0.37f, 0.07f);
        // Six rings over the barrel, then a narrower glowing strip in the middle of each: the
        // first ring spans 0.66 to 0.69 and its strip 0.668 to 0.682. Both loops must keep the
        // same 0.05 step.
        for (int i = 0; i < 6; ++i) put(box(0.66f + i * 0.05f, 0.27f, 0.69f + i * 0.05f, 0.47f, 0.01f), Mat::Metal);
        for (int i = 0; i < 6; ++i) put(box(0.668f + i * 0.05f, 0.3f, 0.682f + i * 0.05f, 0.44f), Mat::Glow);
        put(box(0.34f, 0.3f, 0.56f, 0.4f, 0.03f), Mat::Glow);
        put(box(0.08f, 0.44f, 0.2f, 0.54f, 0.02f), Mat::Accent);
        trigger_guard(0.33f, 0.55f);
        break;
      }
    }
  }

  std::string name_;

 private:
  Canvas& cv_;
  const Style& st_;
  float W = 0, H = 0;
};

// The gun's place among the catalogue's guns of its kind: what keeps two pistols apart.
int gun_variant(const Json& list, size_t index, const Content& content, int text_line) {
  // Must fall back the same way as add_item_tasks, from text to key to index; otherwise the kind
  // counted here could differ from the kind that is drawn.
  auto name_of = [&](size_t i) {
    std::string en = content.text_element("en", "items", static_cast<size_t>(text_line), i);
    return en.empty() ? list[i].value("key", std::to_string(i)) : en;
  };
  Gun kind = gun_kind(name_of(index), list[index]);
  int n = 0;
  // Counts the earlier guns of the same kind. In a list of pistol, smg, pistol the third entry
  // gets 1. Adding a gun at the end changes no other variant; inserting one shifts the later guns
  // of its kind.
  for (size_t i = 0; i < index; ++i)
    if (gun_kind(name_of(i), list[i]) == kind) ++n;
  return n;
}

Image weapon_icon(const Json& w, const std::string& en_name, uint64_t seed, int variant) {
  // Sizes outside 1 to 6 are clamped. Widths come from cells_width: 96 pixels for size 1, 208 for
  // 2, 320 for 3 and 656 for 6, all 96 high.
  int size = std::clamp(w.value("Size", 3), 1, 6);
  Gun kind = gun_kind(en_name, w);
  // Long guns need the room of their cells; the pistols stay compact in a square.
  Canvas cv(cells_width(size), kCell, seed);
  // The same seed gives the same colours. Metal, olive and wood take one random number each in
  // this order, so a new draw between them would change the later colours.
  Rng rng(seed);
  Style st;
  // Lighter than black so that the guns keep their shape on the dark inventory cells.
  st.metal = mix(hex(0x474C52), hex(0x575249), rng.range(0, 1));
  st.polymer = hex(0x323538);
  st.olive = mix(hex(0x545C3A), hex(0x6E5E3C), rng.range(0, 1));
  st.wood = mix(hex(0x7A4D2A), hex(0x8E5C32), rng.range(0, 1));
  GunDrawer g(cv, st);
  g.name_ = en_name;
  g.draw(kind, variant);
  cv.finish(2.0f);
  return cv.img;
}

// ---------------------------------------------------------------- armour

Image armour_icon(const Json& a, const std::string& en_name, uint64_t seed, int /*variant*/) {
  const int W = 120, H = 200;
  Canvas cv(W, H, seed);
  Rng rng(seed);
  Style st;
  std::string key = a.value("key", "");
  std::string n = en_name + " " + key;
  int level = a.value("LvlArmore", 0);
  // Colour and cut from the words of the name.
  uint32_t base = 0x5A6040;
  // The first matching line wins, so a composite plate vest takes the composite colour. The shape
  // flags further down are tested on their own and may combine. A name with no known word gets
  // random channels of 0x30 to 0x6F; the mask 0x3F keeps the addition from carrying into the next
  // channel.
  if (has(n, {"padded", "quilt"})) base = 0x55603A;
  else if (has(n, {"leather"})) base = 0x5A3A24;
  else if (has(n, {"hood", "field suit"})) base = 0x4A5A34;
  else if (has(n, {"flak", "stitch"})) base = 0x9A8E62;
  else if (has(n, {"warden", "uniform"})) base = 0x46505E;
  else if (has(n, {"scrap", "overall"})) base = 0x8A5A2E;
  else if (has(n, {"nbc", "chem"})) base = 0x9AA040;
  else if (has(n, {"composite"})) base = 0x2E3032;
  else if (has(n, {"hour", "cuirass"})) base = 0x5A2224;
  else if (has(n, {"lab", "sealed"})) base = 0xC8CCC4;
  else if (has(n, {"syndicate"})) base = 0x34363A;
  else if (has(n, {"plate", "carrier"})) base = 0x6A5236;
  else if (has(n, {"frame", "assault"})) base = 0x4A4E52;
  else if (has(n, {"bastion", "power"})) base = 0x46502E;
  else if (has(n, {"expedition"})) base = 0xC0622A;
  else base = (static_cast<uint32_t>(rng.next()) & 0x3F3F3F) + 0x303030;
  st.cloth = hex(base);
  st.olive = shade(hex(base), 0.7f);
  st.accent = has(n, {"syndicate"}) ? hex(0xB02A2A) : has(n, {"hour"}) ? hex(0xC8A040) : hex(0x2A2C2A);
  bool vest = has(n, {"vest", "carrier", "cuirass"});
  bool long_coat = has(n, {"coat"});
  bool helmet = has(n, {"nbc", "lab", "sealed", "frame", "bastion", "power", "expedition"}) || level >= 17;
  bool hood = has(n, {"hood"});
  bool bulky = has(n, {"bastion", "power"});
  bool frame = has(n, {"frame"});
  bool stitched = has(n, {"flak", "stitch"});
  bool heavy_plates = has(n, {"plate", "carrier"});
  // Suits are laid out in a space 100 wide and 160 high, scaled by sx = 1.2 and sy = 1.25 to this
  // picture, so the point (50, 20) lands on (60, 25).
  float sx = W / 100.0f, sy = H / 160.0f;
  auto P = [&](std::initializer_list<V2> pts) {
    std::vector<V2> v;
    for (V2 p : pts) v.push_back({p.x * sx, p.y * sy});
    return polygon(v);
  };
  auto B = [&](float x, float y, float w, float h, float r) { return rounded_rect(x * sx, y * sy, w * sx, h * sy, r * sx); };
  // The cut gives every suit its own outline, so that two suits differ in shape and not only in
  // colour: how wide it sits, where its hem and cuffs end, how its legs flare.
  bool padded = has(n, {"padded", "quilt"}), overalls = has(n, {"scrap", "overall"});
  bool slim = has(n, {"syndicate"}), cuirass = has(n, {"hour", "cuirass"});
  // A smaller inset means wider shoulders: 10 puts them at 10 and 90, 21 at 21 and 79. The first
  // true flag wins, so bulky beats padded.
  float sh = bulky ? 10 : padded ? 8 : slim ? 21 : 16;  // shoulder inset
  // Hem height, counted downwards: a long coat ends at 150, a plain suit at 118, a padded jacket
  // at 106. The tests run in this order, so a padded vest is cut like the jacket.
  float bottom = long_coat ? 150 : hood ? 128 : padded ? 106 : (vest ? (has(n, {"composite"}) ? 102 : 112) : 118);
  float waist = cuirass ? 14 : 0;                       // how much the hem draws in
  float cuff = overalls ? 80 : padded ? 104 : 112;        // where the sleeves end
  bool baggy = has(n, {"nbc", "chem"});
  float flare = overalls || bulky || baggy ? 7 : slim ? -4 : 0;  // trouser legs wider or narrower at the foot
  // The torso goes first, since the parts that follow are laid on or against it. Its hem starts at
  // x = 8 + sh * 0.3 + waist: 12.8 for the usual inset 16, and 26.8 when a cuirass adds its waist
  // of 14.
  cv.part(P({{sh, 40}, {38, 30}, {62, 30}, {100 - sh, 40}, {92 - sh * 0.3f - waist, bottom}, {8 + sh * 0.3f + waist, bottom}}), Mat::Cloth, st);
  if (hood) {
    // A ragged poncho hem below the coat.
    std::vector<V2> rag;
    // Nine points 12 apart, in turn above and below the hem: with bottom 128 they alternate
    // between 126 and 138. The two points at bottom - 40 close the shape higher up, over the
    // torso.
    for (int i = 0; i <= 8; ++i) rag.push_back({(2 + i * 12) * sx, (i % 2 ? bottom + 10 : bottom - 2) * sy});
    rag.push_back({98 * sx, (bottom - 40) * sy});
    rag.push_back({2 * sx, (bottom - 40) * sy});
    cv.part(polygon(rag), Mat::Cloth, st);
  }
  if (!vest) {
    // out and in are the outer and inner edge of the left sleeve; padded and baggy suits get 0 and
    // 24 instead of 4 and 20. The right sleeve is the left one mirrored with 100 - x, so change
    // both together.
    float out = padded || baggy ? 0 : 4, in = padded || baggy ? 24 : 20;
    cv.part(P({{sh, 40}, {out, 60}, {out - 2, cuff}, {14, cuff + 2}, {in, 66}}), Mat::Cloth, st);
    cv.part(P({{100 - sh, 40}, {100 - out, 60}, {102 - out, cuff}, {86, cuff + 2}, {100 - in, 66}}), Mat::Cloth, st);
    if (cuff < 100) {
      // Rolled-up sleeves: bare forearms below.
      st.bright = hex(0xC8966E);
      cv.part(P({{4, cuff}, {14, cuff}, {16, 110}, {6, 110}}).add(P({{86, cuff}, {96, cuff}, {94, 110}, {84, 110}})), Mat::Bright, st);
    }
  }
  if (!vest && !long_coat) {
    // Trousers for the full suits.
    float top = std::min(116.0f, bottom - 4);  // a short jacket still meets its trousers
    // top is 102 for a padded jacket (106 - 4), 114 for a plain suit and 116 at most. Starting a
    // little above the hem leaves no gap between jacket and legs.
    cv.part(P({{14, top}, {48, top}, {46, 158}, {24 - flare, 158}}), Mat::Olive, st);
    cv.part(P({{52, top}, {86, top}, {76 + flare, 158}, {54, 158}}), Mat::Olive, st);
  }
  if (slim) cv.part(B(22, 130, 20, 12, 4).add(B(58, 130, 20, 12, 4)), Mat::Rubber, st);  // knee pads
  if (has(n, {"composite"})) cv.part(B(0, 88, 16, 20, 3).add(B(84, 88, 16, 20, 3)), Mat::Olive, st);  // hip pouches
  if (cuirass) {
    // Round pauldrons and a skirt of plates.
    cv.part(circle({16 * sx, 42 * sy}, 13 * sx).add(circle({84 * sx, 42 * sy}, 13 * sx)), Mat::Metal, st);
    for (int i = 0; i < 3; ++i) cv.part(B(27.0f + i * 16, bottom - 4, 14, 22, 2), Mat::Metal, st);
  }
  if (stitched) {
    // Quilted flak: a high collar and rows of stitched pockets instead of a plate.
    cv.part(B(34, 26, 32, 10, 4), Mat::Olive, st);
    for (int i = 0; i < 5; ++i) cv.part(B(22.0f + i * 12, 42, 1.6f, 66, 0.5f), Mat::Rubber, st);
    for (int j = 0; j < 3; ++j) cv.part(B(20, 58.0f + j * 18, 60, 1.6f, 0.5f), Mat::Rubber, st);
  } else if (vest || has(n, {"plate", "composite"})) {
    cv.part(B(28, 50, 44, 40, 4), Mat::Olive, st);
    for (int i = 0; i < 3; ++i) cv.part(B(26.0f + i * 17, 94, 14, 14, 2), Mat::Olive, st);
  }
  // The two rubber strips at 54 and 62 lie on the front plate, which spans 50 to 90, so this block
  // must stay after the one that paints it.
  if (heavy_plates) {
    // Shoulder guards, side plates and a groin flap make the heavy carrier wider and longer.
    cv.part(B(6, 34, 24, 16, 6).add(B(70, 34, 24, 16, 6)), Mat::Olive, st);
    cv.part(B(8, 60, 12, 40, 3).add(B(80, 60, 12, 40, 3)), Mat::Olive, st);
    cv.part(P({{36, 110}, {64, 110}, {60, 134}, {40, 134}}), Mat::Olive, st);
    cv.part(B(30, 54, 40, 3, 1).add(B(30, 62, 40, 3, 1)), Mat::Rubber, st);
  }
  // The struts lie on sleeves and trousers, and the joints on the struts, centred on them: the
  // strut from x 6 to 10 has its joints at 8. Hence the order here and the place after the limbs.
  if (frame) {
    // An exoskeleton: struts along arms and legs, a hip ring and a back plate over the shoulders.
    for (float x : {6.0f, 91.0f}) cv.part(B(x, 44, 4, 66, 2), Mat::Bright, st);
    for (float x : {6.0f, 90.0f}) cv.part(B(x, 112, 4, 46, 2), Mat::Bright, st);
    cv.part(B(10, 108, 80, 7, 3), Mat::Metal, st);
    cv.part(B(18, 32, 64, 8, 3), Mat::Metal, st);
    for (V2 joint : {V2{8, 76}, V2{93, 76}, V2{8, 134}, V2{92, 134}}) cv.part(circle({joint.x * sx, joint.y * sy}, 4 * sx), Mat::Metal, st);
  }
  if (padded)
    for (int i = 0; i < 6; ++i) cv.part(B(20, 46.0f + i * 11, 60, 1.6f, 0.5f), Mat::Rubber, st);
  if (long_coat) {
    cv.part(B(48.5f, 40, 3, 108, 1), Mat::Rubber, st);
    for (int i = 0; i < 4; ++i) cv.part(circle({(44) * sx, (52.0f + i * 18) * sy}, 2.2f * sx), Mat::Bright, st);
  }
  if (overalls) {
    cv.part(B(30, 64, 16, 14, 1), Mat::Accent, st);
    cv.part(B(58, 86, 14, 12, 1), Mat::Olive, st);
  }
  if (cuirass) {
    cv.part(P({{30, 44}, {70, 44}, {66, 92}, {50, 100}, {34, 92}}), Mat::Metal, st);
    cv.part(circle({50 * sx, 64 * sy}, 7 * sx), Mat::Accent, st);
  }
  if (has(n, {"syndicate"})) cv.part(B(20, 60, 60, 4, 1), Mat::Accent, st);
  if (bulky) {
    cv.part(B(2, 34, 30, 20, 8), Mat::Metal, st);
    cv.part(B(68, 34, 30, 20, 8), Mat::Metal, st);
    cv.part(B(30, 46, 40, 56, 6), Mat::Metal, st);
    cv.part(B(38, 104, 24, 10, 3), Mat::Glow, st);
  }
  // Collar, hood or helmet.
  if (helmet) {
    bool lab = has(n, {"lab", "sealed"}), nbc = has(n, {"nbc"});
    if (lab) {
      // A sealed suit: a big bubble helmet and air bottles behind both shoulders.
      cv.part(B(2, 14, 14, 36, 6).add(B(84, 14, 14, 36, 6)), Mat::Metal, st);
      cv.part(ellipse({50 * sx, 19 * sy}, 23 * sx, 19 * sy), Mat::Cloth, st);
      cv.part(B(33, 10, 34, 16, 7), Mat::Glass, st);
    } else if (nbc) {
      // A rubber hood with the filter canister hanging off the chin.
      cv.part(P({{30, 36}, {32, 12}, {50, 2}, {68, 12}, {70, 36}}), Mat::Cloth, st);
      cv.part(B(37, 14, 26, 10, 5), Mat::Rubber, st);
      cv.part(ellipse({62 * sx, 34 * sy}, 9 * sx, 7 * sy, 0.6f), Mat::Metal, st);
    } else {
      if (frame) cv.part(B(20, 6, 8, 30, 3).add(B(72, 6, 8, 30, 3)), Mat::Metal, st);  // power packs over the shoulders
      if (has(n, {"expedition"})) {
        // A tall pack over one shoulder with a bedroll on top.
        cv.part(B(62, 8, 30, 40, 6), Mat::Olive, st);
        cv.part(ellipse({77 * sx, 8 * sy}, 17 * sx, 6 * sy), Mat::Rubber, st);
      }
      cv.part(ellipse({50 * sx, 20 * sy}, 17 * sx, 17 * sy), bulky ? Mat::Metal : Mat::Cloth, st);
      if (bulky) cv.part(B(36, 17, 28, 4, 2), Mat::Glow, st);  // a visor slit, not a face plate
      else cv.part(B(37, 14, 26, 10, 5), Mat::Glass, st);
    }
  } else if (has(n, {"warden", "uniform"})) {
    // A peaked cap over the collar.
    cv.part(P({{38, 30}, {50, 42}, {62, 30}, {58, 26}, {50, 34}, {42, 26}}), Mat::Olive, st);
    cv.part(ellipse({50 * sx, 16 * sy}, 16 * sx, 8 * sy), Mat::Cloth, st);
    cv.part(P({{34, 20}, {66, 20}, {72, 26}, {28, 26}}), Mat::Rubber, st);
  } else if (slim) {
    // A balaclava over the collar.
    cv.part(ellipse({50 * sx, 20 * sy}, 12 * sx, 15 * sy), Mat::Rubber, st);
    cv.part(B(42, 16, 16, 5, 2), Mat::Olive, st);
  } else if (hood) {
    cv.part(P({{32, 34}, {36, 10}, {50, 4}, {64, 10}, {68, 34}, {58, 28}, {42, 28}}), Mat::Cloth, st);
  } else {
    cv.part(P({{38, 30}, {50, 42}, {62, 30}, {58, 26}, {50, 34}, {42, 26}}), Mat::Olive, st);
  }
  cv.finish(3.0f);
  return cv.img;
}

// ---------------------------------------------------------------- equipment

// Scales and centres what was drawn so that its bounds fill the picture less a margin; small
// objects (an ampoule, a tail) would otherwise read as specks beside a detector.
Affine fit_to_box(const Image& probe, float margin, float max_scale) {
  // The bounds start inside out, so any visible pixel corrects them. If none has more than 0.02
  // alpha, x1 stays below x0 and the drawing is left unmoved, before anything is divided by the
  // bounds.
  int x0 = probe.w, y0 = probe.h, x1 = -1, y1 = -1;
  for (int y = 0; y < probe.h; ++y)
    for (int x = 0; x < probe.w; ++x)
      if (probe.at(x, y).a > 0.02f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return {};
  float bw = static_cast<float>(x1 - x0 + 1), bh = static_cast<float>(y1 - y0 + 1);
  // The tighter side decides, and max_scale holds tiny objects back. Bounds of 24 x 40 in a 96 x
  // 96 picture with margin 0.1: 76.8 / 24 = 3.2, 76.8 / 40 = 1.92, cap 1.6, so the object becomes
  // about 38 x 64.
  float s = std::min({(probe.w * (1 - 2 * margin)) / bw, (probe.h * (1 - 2 * margin)) / bh, max_scale});
  // The bounds include their last pixel, hence the + 1: pixels 10 to 13 have their centre at 12.
  V2 c{(x0 + x1 + 1) / 2.0f, (y0 + y1 + 1) / 2.0f};
  return Affine::translate(-c.x, -c.y).then(Affine::scale(s, s)).then(Affine::translate(probe.w / 2.0f, probe.h / 2.0f));
}

void draw_equip(Canvas& cv, const Json& e, const std::string& en_name, uint64_t seed);

// Draws everything twice: once on a probe to measure it, once with xf set so that it fills the
// picture. Both passes get the same seed and size, so they draw the same parts. The probe is not
// finished, because its rim and shadow would count as part of the object; the margin of 0.1 leaves
// room for them.
Image equip_icon(const Json& e, const std::string& en_name, uint64_t seed, int /*variant*/) {
  int size = std::clamp(e.value("Size", 1), 1, 4);
  Canvas probe(cells_width(size), kCell, seed);
  draw_equip(probe, e, en_name, seed);
  Canvas cv(cells_width(size), kCell, seed);
  cv.xf = fit_to_box(probe.img, 0.1f, 1.6f);
  draw_equip(cv, e, en_name, seed);
  cv.finish(2.5f);
  return cv.img;
}

// Picks the object by its tag or by words in name and key; the first matching branch wins.
// Coordinates are in a 100-unit square, scaled by k and centred by ox: on a 208 x 96 picture k is
// 0.96 and ox 56. The larger detectors place parts by W instead, to use the whole width.
void draw_equip(Canvas& cv, const Json& e, const std::string& en_name, uint64_t seed) {
  const int W = cv.img.w, H = cv.img.h;
  Rng rng(seed);
  Style st;
  // value() would throw if Addtag held something other than a string, so the type is checked
  // first; such an entry then counts as untagged.
  std::string tag = e.is_object() && e.contains("Addtag") && e["Addtag"].is_string() ? e["Addtag"].get<std::string>() : "";
  std::string n = en_name + " " + e.value("key", "");
  float k = H / 100.0f, ox = (W - H) / 2.0f;
  auto B = [&](float x, float y, float w, float h, float r) { return rounded_rect(ox + x * k, y * k, w * k, h * k, r * k); };
  auto C = [&](float x, float y, float r) { return circle({ox + x * k, y * k}, r * k); };
  auto P = [&](std::initializer_list<V2> pts) {
    std::vector<V2> v;
    for (V2 p : pts) v.push_back({ox + p.x * k, p.y * k});
    return polygon(v);
  };
  auto E = [&](float x, float y, float rx, float ry, float rot = 0) { return ellipse({ox + x * k, y * k}, rx * k, ry * k, rot); };
  auto cross = [&](float cx, float cy, float s, RGBA c) {
    st.accent = c;
    cv.part(B(cx - s * 0.18f, cy - s * 0.5f, s * 0.36f, s, 1).add(B(cx - s * 0.5f, cy - s * 0.18f, s, s * 0.36f, 1)), Mat::Accent, st);
  };
  if (tag == "detector" || has(n, {"detector"})) {
    int lvl = e.value("lvl", 0);
    st.polymer = mix(hex(0x3A3E34), hex(0x464A50), std::min(1.0f, lvl / 18.0f));
    st.glow = lvl >= 15 ? hex(0xFF6A4A) : lvl >= 8 ? hex(0x60C8FF) : lvl >= 3 ? hex(0xFFD060) : hex(0x80FF90);
    // Each tier of detector is a different device, not the same box with another screen colour.
    int tier = lvl >= 15 ? 3 : lvl >= 8 ? 2 : lvl >= 3 ? 1 : 0;
    // The tiers use the same steps as the screen colour: level 3, 8 and 15. Tiers 0 and 1 are
    // built around cx in units of k and stay compact; tiers 2 and 3 use fractions of W and stretch
    // with the cells.
    float cx = W / 2.0f;
    if (tier == 0) {
      // A pocket beeper: a row of lights and a speaker grille, no screen.
      cv.part(rounded_rect(cx - 30 * k, 28 * k, 60 * k, 46 * k, 12 * k), Mat::Polymer, st);
      for (int i = 0; i < 3; ++i) cv.part(circle({cx + (-17.0f + i * 12) * k, 42 * k}, 4.5f * k), Mat::Glow, st);
      for (int i = 0; i < 4; ++i) cv.part(rounded_rect(cx + (-20.0f + i * 11) * k, 55 * k, 6 * k, 10 * k, 2 * k), Mat::Rubber, st);
      cv.part(rounded_rect(cx + 18 * k, 12 * k, 5 * k, 18 * k, 2 * k), Mat::Metal, st);
    } else if (tier == 1) {
      // A lantern-like dial on a handle, its needle over a glowing face.
      cv.part(rounded_rect(cx - 62 * k, 42 * k, 60 * k, 18 * k, 8 * k), Mat::Polymer, st);
      cv.part(circle({cx + 16 * k, 50 * k}, 36 * k), Mat::Polymer, st);
      cv.part(circle({cx + 16 * k, 50 * k}, 26 * k), Mat::Glow, st);
      cv.part(stroke({{cx + 16 * k, 58 * k}, {cx + 30 * k, 32 * k}}, 3.5f * k), Mat::Rubber, st);
      cv.part(circle({cx + 16 * k, 58 * k}, 5 * k), Mat::Rubber, st);
    } else if (tier == 2) {
      cv.part(rounded_rect(W * 0.08f, 22 * k, W * 0.84f, 60 * k, 10 * k), Mat::Polymer, st);
      cv.part(rounded_rect(W * 0.14f, 32 * k, W * 0.42f, 36 * k, 4 * k), Mat::Glow, st);
      for (int i = 0; i < 3; ++i) cv.part(circle({W * (0.66f + i * 0.08f), 50 * k}, 6 * k), Mat::Rubber, st);
      cv.part(rounded_rect(W * 0.8f, 6 * k, 6 * k, 20 * k, 2 * k), Mat::Metal, st);
    } else {
      // A scanner with a radar screen, two antennas and a grip on the side.
      cv.part(rounded_rect(W * 0.06f, 16 * k, W * 0.78f, 72 * k, 10 * k), Mat::Polymer, st);
      cv.part(rounded_rect(W * 0.8f, 34 * k, W * 0.14f, 44 * k, 6 * k), Mat::Polymer, st);
      V2 sc{W * 0.38f, 52 * k};
      cv.part(circle(sc, 30 * k), Mat::Glow, st);
      // Rings and the vertical line form one path. The line is 60 high, exactly the width of the
      // glowing disc of radius 30, so it ends at the edge.
      cv.part(ring(sc, 18 * k, 20.5f * k).add(ring(sc, 8 * k, 10.5f * k)).add(rect(sc.x - 1.2f * k, sc.y - 30 * k, 2.4f * k, 60 * k)), Mat::Rubber, st);
      cv.part(circle(sc + V2{12 * k, -10 * k}, 3.5f * k), Mat::Bright, st);
      for (int i = 0; i < 3; ++i) cv.part(rounded_rect(W * 0.62f, (28.0f + i * 16) * k, W * 0.14f, 9 * k, 3 * k), Mat::Rubber, st);
      cv.part(rounded_rect(W * 0.14f, 2 * k, 5 * k, 16 * k, 2 * k).add(rounded_rect(W * 0.7f, 0, 5 * k, 18 * k, 2 * k)), Mat::Metal, st);
    }
  } else if (tag == "medkit" || has(n, {"bandage", "first-aid", "trauma", "medkit"})) {
    if (has(n, {"bandage"})) {
      st.bright = hex(0xE8E4D8);
      cv.part(E(50, 52, 30, 30), Mat::Bright, st);
      cv.part(E(50, 52, 10, 10), Mat::Rubber, st);
      cv.part(P({{60, 78}, {92, 70}, {94, 84}, {62, 90}}), Mat::Bright, st);
    } else {
      bool army = has(n, {"army", "trauma"});
      if (army) {
        // A soft belt pouch with a buckled flap, unlike the hard first-aid box with its handle.
        st.cloth = hex(0x56603A);
        st.olive = hex(0x3E4628);
        cv.part(B(16, 26, 68, 62, 18), Mat::Cloth, st);
        cv.part(P({{16, 40}, {22, 24}, {78, 24}, {84, 40}, {62, 50}, {38, 50}}), Mat::Olive, st);
        cv.part(B(44, 44, 12, 10, 2), Mat::Metal, st);
        for (float x : {24.0f, 68.0f}) cv.part(B(x, 14, 8, 14, 2), Mat::Rubber, st);
        cross(50, 70, 22, hex(0xC8302A));
      } else {
        st.cloth = hex(0xD8D4C8);
        cv.part(B(14, 26, 72, 56, 8), Mat::Cloth, st);
        cv.part(B(38, 18, 24, 10, 3), Mat::Rubber, st);
        cross(50, 54, 30, hex(0xC8302A));
      }
    }
  } else if (tag == "food" || has(n, {"bread", "tinned", "ration", "meat"})) {
    if (has(n, {"bread"})) {
      st.wood = hex(0x8A5A30);
      cv.part(E(50, 56, 40, 24), Mat::Wood, st);
      for (int i = 0; i < 4; ++i) cv.part(E(28.0f + i * 15, 48, 4, 10, 0.5f), Mat::Rubber, st);
    } else if (has(n, {"tinned", "can", "meat"})) {
      st.bright = hex(0xA8A8A0);
      cv.part(B(24, 20, 52, 66, 6), Mat::Bright, st);
      st.accent = hex(0xB04A2A);
      cv.part(B(24, 34, 52, 34, 1), Mat::Accent, st);
      cv.part(E(50, 22, 26, 6), Mat::Metal, st);
    } else {
      st.olive = hex(0x6A6A3A);
      cv.part(B(16, 22, 68, 60, 5), Mat::Olive, st);
      cv.part(B(16, 22, 68, 12, 3), Mat::Rubber, st);
      cv.part(B(30, 46, 40, 20, 2), Mat::Bright, st);
    }
  } else if (tag == "arad" || has(n, {"rad", "tablet", "syringe", "spirit", "decon"})) {
    if (has(n, {"syringe", "decon"})) {
      Path s;
      // The strokes of the syringe run along the line x + y = 100, from (10, 90) to (90, 10), so
      // plunger, barrel, liquid and needle stay in one line. The liquid is 10 wide in a 16-wide
      // barrel, which leaves glass visible on both sides.
      cv.part(stroke({{ox + 18 * k, 82 * k}, {ox + 70 * k, 30 * k}}, 16 * k, false, false), Mat::Glass, st);
      st.glow = hex(0xB0FF60);
      cv.part(stroke({{ox + 30 * k, 70 * k}, {ox + 58 * k, 42 * k}}, 10 * k, false, false), Mat::Glow, st);
      cv.part(stroke({{ox + 70 * k, 30 * k}, {ox + 90 * k, 10 * k}}, 2.5f * k), Mat::Bright, st);
      cv.part(stroke({{ox + 10 * k, 90 * k}, {ox + 20 * k, 80 * k}}, 6 * k), Mat::Metal, st);
    } else if (has(n, {"spirit", "vodka", "bottle"})) {
      st.glass = hex(0x8A2A2A, 0.95f);
      cv.part(P({{38, 40}, {38, 90}, {62, 90}, {62, 40}, {55, 30}, {55, 10}, {45, 10}, {45, 30}}), Mat::Glass, st);
      st.bright = hex(0xE0D8B0);
      cv.part(B(38, 56, 24, 20, 1), Mat::Bright, st);
    } else {
      st.bright = hex(0xD8D8D0);
      cv.part(B(16, 18, 68, 64, 6), Mat::Bright, st);
      st.glow = hex(0xF0E040);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) cv.part(C(32.0f + i * 18, 40.0f + j * 22, 7), Mat::Glow, st);
    }
  } else if (tag == "anabiot" || has(n, {"ampoule", "anabiot"})) {
    st.glass = hex(0x60E0FF, 0.8f);
    cv.part(P({{40, 30}, {40, 84}, {60, 84}, {60, 30}, {54, 22}, {54, 10}, {46, 10}, {46, 22}}), Mat::Glass, st);
    st.glow = hex(0xB0F8FF);
    cv.part(B(43, 50, 14, 30, 3), Mat::Glow, st);
  } else if (tag == "pda" || has(n, {"pda"})) {
    cv.part(B(24, 10, 52, 80, 8), Mat::Polymer, st);
    st.glass = hex(0x3A6A4A);
    cv.part(B(30, 18, 40, 40, 3), Mat::Glass, st);
    cv.part(P({{44, 20}, {58, 38}, {40, 56}}), Mat::Rubber, st);
    for (int i = 0; i < 3; ++i) cv.part(C(36.0f + i * 14, 72, 4.5f), Mat::Rubber, st);
  } else if (has(n, {"batter"})) {
    for (int i = 0; i < 2; ++i) {
      // Changing the colour between the two passes gives a blue and an amber battery, since part
      // reads st at each call.
      st.accent = i ? hex(0xC08A2A) : hex(0x3A6A9A);
      cv.part(B(22.0f + i * 30, 24, 24, 62, 4), Mat::Accent, st);
      cv.part(B(29.0f + i * 30, 16, 10, 9, 2), Mat::Bright, st);
    }
  } else if (has(n, {"circuit", "board"})) {
    st.olive = hex(0x2A6A3A);
    cv.part(B(12, 20, 76, 60, 3), Mat::Olive, st);
    for (int i = 0; i < 3; ++i) cv.part(B(22.0f + i * 22, 34, 14, 14, 1), Mat::Rubber, st);
    for (int i = 0; i < 6; ++i) cv.part(B(18.0f + i * 11, 62, 6, 10, 0.5f), Mat::Bright, st);
  } else if (has(n, {"drive", "data"})) {
    cv.part(B(20, 26, 60, 48, 6), Mat::Metal, st);
    cv.part(B(28, 34, 28, 14, 2), Mat::Accent, st);
    cv.part(B(74, 42, 14, 16, 2), Mat::Bright, st);
  } else if (has(n, {"pass", "card", "permit"})) {
    st.bright = hex(0xD8D0B8);
    cv.part(B(12, 24, 76, 52, 5), Mat::Bright, st);
    cv.part(B(18, 32, 22, 28, 2), Mat::Olive, st);
    cv.part(B(46, 34, 34, 5, 1).add(B(46, 46, 30, 5, 1)).add(B(46, 58, 24, 5, 1)), Mat::Rubber, st);
    st.accent = hex(0xC82A2A);
    cv.part(C(70, 64, 8), Mat::Accent, st);
  } else {
    // Trophies of the mutants and everything else: a body part or a tag by its name.
    st.cloth = hex(0x6A4A38);
    // Set apart first because ear is also found inside other words: bear claw contains ear, and
    // without !horn it would be drawn as an ear.
    bool horn = has(n, {"horn", "tusk", "claw", "quill"});
    if (has(n, {"tail"})) cv.part(stroke(bezier({ox + 14 * k, 30 * k}, {ox + 90 * k, 20 * k}, {ox + 10 * k, 90 * k}, {ox + 88 * k, 80 * k}, 20), 7 * k), Mat::Cloth, st);
    else if (!horn && has(n, {"ear"})) cv.part(P({{30, 86}, {24, 40}, {50, 8}, {70, 40}, {62, 86}}), Mat::Cloth, st);
    else if (horn) {
      auto Q = [&](float x, float y) { return V2{ox + x * k, y * k}; };
      // A curved spike from a base edge over a control point to its tip and back.
      auto crescent = [&](V2 a, V2 c0, V2 tip, V2 c1, V2 b) {
        std::vector<V2> pts = bezier(a, c0, tip, 16);
        std::vector<V2> back = bezier(tip, c1, b, 16);
        // begin() + 1 leaves out the tip, which already ends the first curve. The polygon closes
        // the base between b and a.
        pts.insert(pts.end(), back.begin() + 1, back.end());
        return pts;
      };
      if (has(n, {"claw"})) {
        // Three hooked claws out of a dark paw.
        st.bright = hex(0xD8CFB8);
        st.cloth = hex(0x3A3836);
        for (int i = 0; i < 3; ++i) {
          float bx = 20.0f + i * 22;
          cv.part(polygon(crescent(Q(bx, 76), Q(bx - 4, 34), Q(bx + 24, 10 + i * 4.0f), Q(bx + 6, 40), Q(bx + 14, 76))), Mat::Bright, st);
        }
        // The paw comes last and hides the lower ends of the claws: they start at 76, and the paw
        // spans 68 to 92.
        cv.part(B(10, 68, 78, 24, 11), Mat::Cloth, st);
      } else if (has(n, {"quill"})) {
        // A long thin quill banded dark and light.
        st.bright = hex(0xE8DEC4);
        st.cloth = hex(0x3E3028);
        V2 a = Q(12, 90), b = Q(90, 10);
        V2 d = normalized(b - a), nrm = perp(d);
        float len = length(b - a), wmax = 5 * k;
        auto seg = [&](float t0, float t1) {
          // Half width of the quill at t: the full 5 units at the root, 3.2 at t = 0.36 and 0 at
          // the tip. Shaft and bands use the same formula, so the light bands end exactly on the
          // shaft's edges.
          auto w = [&](float t) { return wmax * (1 - t); };
          return polygon({a + d * (len * t0) + nrm * w(t0), a + d * (len * t1) + nrm * w(t1), a + d * (len * t1) - nrm * w(t1),
                          a + d * (len * t0) - nrm * w(t0)});
        };
        cv.part(seg(0, 1), Mat::Cloth, st);
        for (float t : {0.12f, 0.36f, 0.6f}) cv.part(seg(t, t + 0.12f), Mat::Bright, st);
      } else if (has(n, {"tusk"})) {
        // A thick ivory crescent in a dark socket of gum.
        st.bright = hex(0xE6DCC2);
        st.cloth = hex(0x5A3A30);
        cv.part(polygon(crescent(Q(14, 84), Q(26, 22), Q(88, 10), Q(58, 56), Q(44, 94))), Mat::Bright, st);
        cv.part(P({{8, 78}, {46, 88}, {44, 98}, {6, 90}}), Mat::Cloth, st);
      } else {
        // A ridged horn, grey-brown, its growth rings across it.
        st.bright = hex(0x8E806A);
        std::vector<V2> front = bezier(Q(22, 92), Q(12, 40), Q(72, 8), 16);
        std::vector<V2> back = bezier(Q(72, 8), Q(40, 48), Q(54, 94), 16);
        std::vector<V2> pts = front;
        pts.insert(pts.end(), back.begin() + 1, back.end());
        cv.part(polygon(pts), Mat::Bright, st);
        // front runs from base to tip and back from tip to base, so back[16 - i] lies opposite
        // front[i]. The 16 is the step count given to bezier above and must change with it. Rings
        // 2 to 12 leave base and tip plain.
        for (int i = 2; i < 14; i += 2) cv.part(stroke({front[i], back[16 - i]}, 2.2f * k), Mat::Rubber, st);
      }
    } else if (has(n, {"hide"})) {
      // A rolled hide tied with cord.
      st.cloth = hex(0x5A4A3A);
      cv.part(B(14, 34, 72, 34, 16), Mat::Cloth, st);
      cv.part(E(82, 51, 8, 17), Mat::Olive, st);
      for (float x : {34.0f, 62.0f}) cv.part(B(x, 30, 5, 42, 2), Mat::Rubber, st);
    } else if (has(n, {"pelt", "skin"})) {
      st.cloth = hex(0x6A5A48);
      cv.part(P({{20, 20}, {40, 28}, {60, 18}, {82, 26}, {76, 50}, {86, 78}, {60, 72}, {44, 86}, {18, 76}, {26, 50}}), Mat::Cloth, st);
    } else if (has(n, {"throat"})) {
      // A windpipe: a ringed tube under a swollen voice box.
      st.accent = hex(0xA04A44);
      st.bright = hex(0xE0B0A0);
      std::vector<V2> pipe = bezier({ox + 50 * k, 30 * k}, {ox + 40 * k, 60 * k}, {ox + 60 * k, 92 * k}, 12);
      cv.part(stroke(pipe, 18 * k), Mat::Accent, st);
      // Each ring needs a neighbour on both sides for its direction, hence the i + 1 test. It
      // reaches 9 units to either side, matching the tube's width of 18.
      for (size_t i = 3; i + 1 < pipe.size(); i += 2) {
        V2 d = normalized(pipe[i + 1] - pipe[i - 1]);
        cv.part(stroke({pipe[i] + perp(d) * (9 * k), pipe[i] - perp(d) * (9 * k)}, 2.5f * k), Mat::Bright, st);
      }
      cv.part(E(50, 24, 20, 16), Mat::Accent, st);
    } else if (has(n, {"gland", "heart"})) {
      // A lumpy sac with glowing spots.
      st.accent = has(n, {"gland"}) ? hex(0x8AA03A) : hex(0x8A3A3A);
      st.glow = hex(0xE0FF80);
      cv.part(C(40, 58, 24).add(C(62, 50, 20)).add(C(54, 72, 16)), Mat::Accent, st);
      for (V2 spot : {V2{36, 52}, V2{62, 46}, V2{52, 70}}) cv.part(C(spot.x, spot.y, 4.5f), Mat::Glow, st);
    } else if (has(n, {"jaw"})) {
      st.bright = hex(0xE0D6BC);
      Path jaw = with_hole(E(50, 58, 38, 28), E(50, 44, 28, 20));
      cv.part(jaw, Mat::Bright, st);
      for (int i = 0; i < 6; ++i) cv.part(P({{22.0f + i * 10, 66}, {26.0f + i * 10, 54}, {30.0f + i * 10, 66}}), Mat::Bright, st);
    } else if (has(n, {"eye"})) {
      st.glow = hex(0xC8F060);
      cv.part(C(50, 50, 30), Mat::Bright, st);
      cv.part(C(50, 50, 16), Mat::Glow, st);
      cv.part(E(50, 50, 4, 12), Mat::Rubber, st);
    } else if (has(n, {"tag", "badge"})) {
      cv.part(B(26, 26, 48, 60, 14), Mat::Bright, st);
      cv.part(C(50, 36, 5), Mat::Rubber, st);
      cv.part(stroke({{ox + 50 * k, 30 * k}, {ox + 30 * k, 6 * k}, {ox + 70 * k, 6 * k}, {ox + 50 * k, 30 * k}}, 2 * k), Mat::Metal, st);
    } else {
      // The remainder is below 0x303030, so the sum stays under 0x8A8A80 and the box stays muted.
      // The generator starts from the same seed in both passes of equip_icon, so both get the same
      // colour.
      st.accent = hex(0x5A5A50 + static_cast<uint32_t>(rng.next() % 0x303030));
      cv.part(B(22, 22, 56, 56, 8), Mat::Accent, st);
    }
  }
}

// ---------------------------------------------------------------- artifacts

Image artifact_icon(const Json& a, const std::string& en_name, uint64_t seed, int /*variant*/) {
  // Three layers go onto img: the blurred halo, the body and a glint. The body has its own image
  // so that its outline follows the object and not the halo. No Canvas is used here, so there is
  // neither xf nor finish.
  const int S = kCell;
  Image img(S, S);
  Rng rng(seed);
  std::string n = en_name + " " + a.value("key", "");
  V2 c{S / 2.0f, S / 2.0f};
  float k = S / 100.0f;
  // Hue from what the artifact does: red for damage, blue for armour, green for health, amber else.
  float heal = a.value("Hel_added", 0.0f), dmg = a.value("WeaponDamage_Aded", 0.0f), arm = a.value("Arm_added_removed", 0.0f);
  float rad = a.value("Rad_added_removed", 0.0f), mut = a.value("Mut_armore_added", 0.0f);
  uint32_t hue = 0xFFB850;
  // An effect wins only if it beats both others: damage 5 with health 5 and no armour matches
  // neither test and stays amber. With that tie, any armour above 0 makes it blue.
  if (dmg > std::max(heal, arm)) hue = 0xFF6A3A;
  else if (heal > std::max(dmg, arm)) hue = 0x7AF07A;
  else if (arm > 0) hue = 0x70B0FF;
  // From here on a later line overrides an earlier one, the reverse of the chain above.
  // Rad_added_removed below 0 beats the strongest effect, words of the name beat the numbers, and
  // a name with both blood and moss ends up green.
  if (rad < 0) hue = 0x80FFF0;
  if (mut > 6) hue = 0xE060FF;
  if (has(n, {"frost"})) hue = 0xC8F4FF;
  if (has(n, {"cinder", "sun"})) hue = 0xFF9A30;
  if (has(n, {"blood"})) hue = 0xE03A3A;
  if (has(n, {"moss", "bloom"})) hue = 0x9AF080;
  RGBA core = hex(hue);
  // Halo of light behind every artifact, the thing that marks it as not of this world.
  Image halo(S, S);
  fill(halo, circle(c, 36 * k), hex(hue, 0.55f));
  blur(halo, 12 * k);
  draw_over(img, halo, 0, 0);
  Image body(S, S);
  // Light falls from the upper left: the gradient's centre lies 10 units left of the middle and 12
  // above it, with a shade of 1.4 there and 0.55 at the edge. It is fixed to the picture and not
  // to the part, so petals and drops share one light.
  auto paint = [&](const Path& p, RGBA col) { fill(body, p, radial_gradient(c + V2{-10 * k, -12 * k}, 42 * k, shade(col, 1.4f), shade(col, 0.55f))); };
  // spring contains ring, so the second test lets a spring go on to its own branch below.
  if (has(n, {"ring"}) && !has(n, {"spring"})) paint(ring(c, 16 * k, 30 * k), core);
  else if (has(n, {"thorn", "spik"})) paint(star(c, 14, 36 * k, 16 * k), core);
  else if (has(n, {"heart"}) && has(n, {"crown"})) {
    // Five rays in a fan around straight up, which is -kPi / 2 because y grows downwards. The
    // steps of 0.45 radians put the outer rays 0.9 to either side. This case must stay before the
    // plain heart, which would also match.
    for (int i = 0; i < 5; ++i) {
      float a = -kPi / 2 + (i - 2) * 0.45f;
      V2 d{std::cos(a), std::sin(a)};
      paint(polygon({c + d * (10 * k) + perp(d) * (5 * k), c + d * (40 * k), c + d * (10 * k) - perp(d) * (5 * k)}), core);
    }
    paint(ring(c + V2{0, 12 * k}, 12 * k, 22 * k), core);
  } else if (has(n, {"heart"})) {
    Path p = circle(c + V2{-11 * k, -6 * k}, 16 * k);
    p.add(circle(c + V2{11 * k, -6 * k}, 16 * k)).add(polygon({c + V2{-26 * k, 0}, c + V2{26 * k, 0}, c + V2{0, 32 * k}}));
    paint(p, core);
  } else if (has(n, {"drop", "tear"})) {
    std::vector<V2> pts = bezier(c + V2{0, -36 * k}, c + V2{30 * k, 10 * k}, c + V2{20 * k, 34 * k}, c + V2{0, 34 * k}, 14);
    auto back = bezier(c + V2{0, 34 * k}, c + V2{-20 * k, 34 * k}, c + V2{-30 * k, 10 * k}, c + V2{0, -36 * k}, 14);
    pts.insert(pts.end(), back.begin(), back.end());
    paint(polygon(pts), with_alpha(core, 0.85f));
  } else if (has(n, {"eye"})) {
    paint(circle(c, 30 * k), core);
    fill(body, circle(c, 12 * k), hex(0x101820));
    fill(body, circle(c + V2{-4 * k, -4 * k}, 4 * k), hex(0xFFFFFF));
  } else if (has(n, {"shell"})) {
    std::vector<V2> spiral;
    for (int i = 0; i <= 60; ++i) {
      // 4.5 * kPi is two and a quarter turns, while the radius grows evenly from 4 to 36 units.
      float t = i / 60.0f, a = t * 4.5f * kPi, r = (4 + 32 * t) * k;
      spiral.push_back(c + V2{std::cos(a), std::sin(a)} * r);
    }
    paint(circle(c, 34 * k), core);
    fill(body, stroke(spiral, 3 * k), hex(0x000000, 0.35f));
  } else if (has(n, {"spindle"})) {
    paint(polygon({c + V2{0, -40 * k}, c + V2{14 * k, 0}, c + V2{0, 40 * k}, c + V2{-14 * k, 0}}), core);
    for (int i = -2; i <= 2; ++i) fill(body, rect(c.x - 12 * k, c.y + i * 9 * k, 24 * k, 2 * k), hex(0x000000, 0.3f));
  } else if (has(n, {"bloom", "flower"})) {
    for (int i = 0; i < 6; ++i) {
      float a = i * kPi / 3;
      paint(ellipse(c + V2{std::cos(a), std::sin(a)} * (18 * k), 16 * k, 9 * k, a), core);
    }
    paint(circle(c, 10 * k), hex(0xFFF0A0));
  } else if (has(n, {"knot", "mirror"})) {
    for (int i = 0; i < 3; ++i) {
      float a = i * 2 * kPi / 3;
      paint(ring(c + V2{std::cos(a), std::sin(a)} * (12 * k), 10 * k, 18 * k), hex(0xD8E0F0));
    }
  } else if (has(n, {"sun"})) {
    paint(star(c, 16, 40 * k, 24 * k, rng.range(0, 1)), core);
    paint(circle(c, 22 * k), hex(0xFFF0B0));
  } else if (has(n, {"spring", "well"})) {
    // A core with its spray of drops around it.
    paint(circle(c, 15 * k), core);
    for (int i = 0; i < 6; ++i) {
      float a = i * kPi / 3 + 0.3f;
      paint(circle(c + V2{std::cos(a), std::sin(a)} * (28 * k), 8 * k), core);
    }
  } else if (has(n, {"cinder", "ember", "stone", "blood", "pebble"})) {
    std::vector<V2> pts;
    int m = 9;
    for (int i = 0; i < m; ++i) {
      float a = 2 * kPi * i / m;
      // The angles only grow, so the outline cannot cross itself, however the radii between 24 and
      // 34 fall. That gives an uneven stone, the same one for the same seed.
      pts.push_back(c + V2{std::cos(a), std::sin(a)} * (rng.range(24, 34) * k));
    }
    paint(polygon(pts), core);
    if (has(n, {"cinder", "ember", "blood"}))
      for (int i = 0; i < 4; ++i) {
        V2 p = c + V2{rng.range(-16, 16) * k, rng.range(-16, 16) * k};
        fill(body, stroke({p, p + V2{rng.range(-10, 10) * k, rng.range(-10, 10) * k}}, 2 * k), hex(0xFFF0A0, 0.9f));
      }
  } else if (has(n, {"lumen", "light"})) {
    // A four-pointed spark of light around a white core.
    paint(star(c, 4, 42 * k, 11 * k, kPi / 4), hex(hue));
    paint(circle(c, 14 * k), hex(0xFFFFF0));
  } else {
    // Names without a known word get one of four forms from the seed, so an artifact keeps its
    // form from run to run while its seed stays the same.
    int form = rng.irange(0, 3);
    if (form == 0) paint(circle(c, 30 * k), core);
    else if (form == 1) paint(star(c, 6, 38 * k, 18 * k), core);
    else if (form == 2) paint(ring(c, 14 * k, 30 * k), core);
    else paint(polygon({c + V2{0, -38 * k}, c + V2{28 * k, 0}, c + V2{0, 38 * k}, c + V2{-28 * k, 0}}), core);
  }
  outline(body, 1.5f * k, hex(pal::ink, 0.6f));
  draw_over(img, body, 0, 0);
  // A glint on the upper left.
  fill(img, ellipse(c + V2{-12 * k, -14 * k}, 6 * k, 3 * k, -0.6f), hex(0xFFFFFF, 0.6f));
  return img;
}

// One row per kind of item. All four drawing functions share the signature of draw, which is why
// three of them take a variant they ignore.
struct Catalogue {
  const char* file_key;  // folder in items/
  const Json* list;
  int text_line;  // line of items.txt with the English names
  Image (*draw)(const Json&, const std::string&, uint64_t, int);
};

}  // namespace

// Only queues the work: pictures are drawn when a task is run. The tasks keep pointers to the JSON
// entries, so ctx.content must stay alive and its arrays unchanged until then.
void add_item_tasks(const Context& ctx, TaskList& tasks) {
  const Content& c = ctx.content;
  const Catalogue cats[] = {
      {"weapon", &c.weapons, 1, weapon_icon},
      {"armour", &c.armour, 2, armour_icon},
      {"equip", &c.equipment, 0, equip_icon},
      {"art", &c.artifacts, 3, artifact_icon},
  };
  for (const auto& cat : cats) {
    if (!cat.list->is_array()) continue;
    for (size_t i = 0; i < cat.list->size(); ++i) {
      const Json* item = &(*cat.list)[i];
      std::string key = item->value("key", std::to_string(i));
      // An Icon entry replaces the usual name; otherwise key sparrow among the weapons becomes
      // items/weapon/sparrow.
      std::string name = item->value("Icon", std::string("items/") + cat.file_key + "/" + key);
      // Names are matched by position: element i of the text line belongs to entry i, so the text
      // line and the catalogue must keep the same order.
      std::string en = c.text_element("en", "items", static_cast<size_t>(cat.text_line), i);
      if (en.empty()) en = key;
      // A copy for the task, since cats no longer exists once this function has returned.
      auto draw = cat.draw;
      int variant = cat.draw == weapon_icon ? gun_variant(*cat.list, i, c, cat.text_line) : 0;
      tasks.push_back({name, 0.2f, [item, name, en, draw, variant](const Context& cx, Sink& sink) {
                         // The seed depends on the run's seed and the picture's name, not on the
                         // order of tasks, so items can be added or drawn in any order without
                         // changing other seeds. Renaming a picture changes its random colours.
                         sink.image(name, draw(*item, en, cx.seed ^ fnv1a(name), variant));
                       }});
    }
  }
}

}  // namespace assetgen
