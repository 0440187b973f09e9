// Interface pictures: panel and button frames (9-slice), slider and toggle parts, the PDA casing,
// message boxes, HUD icons, map markers, anomaly icons, night glows and the screen backgrounds.
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>

#include "content.h"
#include "noise.h"
#include "registry.h"
#include "style.h"

namespace assetgen {

namespace {

// Draws interface pictures procedurally on Image canvases and registers them as named tasks. The
// drawing functions each return a finished Image; ui_items pairs a name with a cost, a slice size
// and a function that draws from a seed, and add_ui_tasks wraps these pairs in tasks. A task runs
// later than its registration, so it carries copies of what it needs and mixes the context seed
// with a hash of its name. Anomaly icons and tracers are not in that list: their set is gathered
// from the sectors and weapons in the content.
constexpr float kPi = std::numbers::pi_v<float>;

// The worn amber trim of every panel: a thin frame whose opacity wanders, plus corner brackets.
void amber_frame(Image& img, float inset, float width, float radius, float opacity, uint64_t seed, float bracket = 0) {
  float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
  Path outer = rounded_rect(inset, inset, w - 2 * inset, h - 2 * inset, radius);
  Path inner = rounded_rect(inset + width, inset + width, w - 2 * (inset + width), h - 2 * (inset + width),
                            std::max(0.0f, radius - width));
  // The noise functions take an int, so only the low 16 bits of the seed are used; two seeds that
  // agree in those bits give the same wear.
  int s = static_cast<int>(seed & 0xFFFF);
  fill(img, with_hole(outer, inner), [=](float x, float y) {
    float wear = 0.75f + 0.25f * fbm(x / 9.0f, y / 9.0f, s, 2);
    return hex(pal::amber, opacity * wear);
  });
  if (bracket > 0) {
    // The bracket bars are one pixel thicker than the frame: a width of 2 gives bars of 3 pixels.
    // They start at the same inset, so they cover the frame at the corners and thicken it inwards.
    float b = bracket, t = width + 1.0f, o = inset;
    Path p;
    // Bit 0 of the counter selects the right side and bit 1 the bottom, so 0 to 3 mean top left,
    // top right, bottom left and bottom right. Each corner gets a horizontal and a vertical bar.
    for (int corner = 0; corner < 4; ++corner) {
      bool right = corner & 1, bottom = corner & 2;
      float x = right ? w - o - b : o, y = bottom ? h - o - t : o;
      p.add(rect(x, y, b, t));
      float vx = right ? w - o - t : o, vy = bottom ? h - o - b : o;
      p.add(rect(vx, vy, t, b));
    }
    // All eight bars go into one fill, so the corner where two bars cross is not blended twice.
    // The cap matters for strong frames: an opacity of 0.9 would otherwise become 1.05.
    fill(img, p, hex(pal::amber, std::min(1.0f, opacity + 0.15f)));
  }
}

// Builds the plate in layers: gradient body, grain, scan lines, then the frame, which therefore
// keeps its full strength between the lines. The bracket length follows the shorter side: 96 by 96
// gives arms of about 21 pixels that end near pixel 22, inside the 24 pixel slice that ui/panel
// asks for.
Image panel_picture(int w, int h, float radius, uint64_t seed, float alpha = 0.92f, bool frame = true) {
  Image img(w, h);
  Path body = rounded_rect(1, 1, w - 2.0f, h - 2.0f, radius);
  fill(img, body, linear_gradient({0, 0}, hex(pal::panel_hi, alpha), {0, static_cast<float>(h)}, hex(pal::panel_lo, alpha)));
  add_grain(img, seed, 0.10f);
  // Faint scan lines, the terminal's signature.
  multiply_alpha(img, [](float, float y) { return (static_cast<int>(y) % 3 == 0) ? 0.93f : 1.0f; });
  if (frame) amber_frame(img, 1, 2, radius, 0.85f, seed, std::min(w, h) * 0.22f);
  return img;
}

// The state changes the gradient, the relief, the edge colour and, for 3 only, the outer glow. The
// corner radius is 0.22 of the height, and the inner edge uses that radius less 2 without a clamp,
// so the height should be about 10 pixels or more.
Image button_picture(int w, int h, int state, uint64_t seed) {
  // state: 0 normal, 1 pressed, 2 disabled, 3 highlighted
  Image img(w, h);
  float r = h * 0.22f;
  RGBA top = hex(0x3A4131), bottom = hex(0x20251B);
  // The pressed gradient runs from dark to light, the reverse of the other states, which makes the
  // face look hollow.
  if (state == 1) top = hex(0x1A1E16), bottom = hex(0x2A3024);
  if (state == 2) top = hex(0x2E302C), bottom = hex(0x222420);
  if (state == 3) top = hex(0x4A4A2E), bottom = hex(0x2A2A1A);
  fill(img, rounded_rect(1, 1, w - 2.0f, h - 2.0f, r), linear_gradient({0, 0}, top, {0, static_cast<float>(h)}, bottom));
  add_grain(img, seed, 0.08f);
  if (state == 1) {
    Image inset(w, h);
    // The hole sits at (3, 5) and ends 2 pixels above the bottom, so the shadow is 5 pixels thick
    // at the top, 3 at the sides and 2 below, as if lit from above. It is drawn on its own image
    // because blurring the button itself would soften its face.
    fill(inset, with_hole(rounded_rect(0, 0, w * 1.0f, h * 1.0f, r), rounded_rect(3, 5, w - 6.0f, h - 7.0f, r)), hex(0x000000, 0.5f));
    blur(inset, 3);
    draw_over(img, inset, 0, 0);
  } else if (state != 2) {
    // A thin light line under the top edge makes the button look raised. It starts 0.6 of the
    // radius in from both sides to stay clear of the rounded corners, and the pressed and disabled
    // states go without it.
    fill(img, rect(r * 0.6f, 3, w - r * 1.2f, 1.5f), hex(0xFFFFFF, 0.12f));
  }
  uint32_t edge = state == 2 ? pal::grey : (state == 0 ? pal::amber_dim : pal::amber);
  float op = state == 2 ? 0.45f : 0.95f;
  Path outer = rounded_rect(1, 1, w - 2.0f, h - 2.0f, r);
  Path inner = rounded_rect(3, 3, w - 6.0f, h - 6.0f, r - 2);
  fill(img, with_hole(outer, inner), hex(edge, op));
  if (state == 3) {
    // The glow is made from the alpha of the finished button, so this step has to come last. The
    // first argument of draw_over is the target: the button is laid on the glow, and the result
    // then replaces the button.
    Image glow = alpha_blurred(img, 4, hex(pal::amber, 0.35f));
    draw_over(glow, img, 0, 0);
    img = glow;
  }
  return img;
}

// The bumpers, the screen margin of 44 and the lamp are fixed pixel sizes, not fractions of the
// picture. The bumpers reach 54 pixels in from the edges and the glass corners 52, so both fit
// inside the 64 pixel slice given in ui_items; change these numbers together.
Image pda_frame(int w, int h, uint64_t seed) {
  Image img(w, h);
  int s = static_cast<int>(seed & 0xFFFF);
  // Rubberised olive casing with darker bumpers on the corners.
  fill(img, rounded_rect(2, 2, w - 4.0f, h - 4.0f, 36), [=](float x, float y) {
    // A little noise is added to the height before the colours are mixed, so the boundary between
    // the light top and the dark bottom wavers. The clamp keeps the mix between the two colours.
    float n = fbm(x / 40.0f, y / 40.0f, s, 3) * 0.08f;
    return mix(hex(0x3D4530), hex(0x262B1E), std::clamp(y / h + n, 0.0f, 1.0f));
  });
  for (int c = 0; c < 4; ++c) {
    // The same corner bits as in amber_frame: bit 0 is right, bit 1 is bottom. Each bumper carries
    // a screw head with a slot. The bumpers are drawn before the screen well, which covers the
    // part of them that reaches under it.
    float cx = (c & 1) ? w - 30.0f : 30.0f, cy = (c & 2) ? h - 30.0f : 30.0f;
    fill(img, circle({cx, cy}, 24), hex(0x1A1D15, 0.9f));
    fill(img, circle({cx, cy}, 7), hex(0x8C9080));
    fill(img, rect(cx - 5, cy - 1.2f, 10, 2.4f), hex(0x30332A));
  }
  // Screen well: a bevelled recess and the dark glass.
  float m = 44;
  // The recess is embossed on an image of its own so that the relief follows the well's outline
  // and leaves the casing and the bumpers alone.
  Image well(w, h);
  fill(well, rounded_rect(m - 6, m - 6, w - 2 * m + 12, h - 2 * m + 12, 14), hex(0x0E100B));
  emboss(well, 4, -1.2f);
  draw_over(img, well, 0, 0);
  fill(img, rounded_rect(m, m, w - 2 * m, h - 2 * m, 8), [=](float x, float y) {
    // The glass is brightest in the middle and darkens with distance, measured against 0.7 of the
    // width. At 384 by 256 a corner of the glass is about 170 pixels from the centre, and 170 /
    // 269 leaves a glow of about 0.37.
    float glow = 1.0f - std::min(1.0f, length(V2{x - w / 2.0f, y - h / 2.0f}) / (w * 0.7f));
    RGBA c = mix(hex(0x0C120C), hex(0x17231A), glow);
    if (static_cast<int>(y) % 3 == 0) c = shade(c, 0.8f);
    return c;
  });
  // Grip ridges and an amber status lamp on the casing.
  for (int i = 0; i < 5; ++i) fill(img, rounded_rect(w / 2.0f - 40 + i * 18.0f, h - 26.0f, 10, 4, 2), hex(0x15180F));
  fill(img, circle({w - 70.0f, 22}, 5), hex(pal::amber));
  Image lamp_glow(w, h);
  fill(lamp_glow, circle({w - 70.0f, 22}, 9), hex(pal::amber, 0.6f));
  blur(lamp_glow, 6);
  draw_over(img, lamp_glow, 0, 0);
  // The grain goes on last so that casing, glass and lamp share the same texture.
  add_grain(img, seed + 1, 0.06f);
  return img;
}

// A radius of half the height makes the ends full half circles. At 96 by 20 that radius is 10, the
// same as the slice in ui_items, so stretching leaves the round ends as they are.
Image slider_track(int w, int h) {
  Image img(w, h);
  fill(img, rounded_rect(0.5f, 0.5f, w - 1.0f, h - 1.0f, h / 2.0f), hex(0x0D0F0A, 0.95f));
  fill(img, with_hole(rounded_rect(0.5f, 0.5f, w - 1.0f, h - 1.0f, h / 2.0f), rounded_rect(2, 2, w - 4.0f, h - 4.0f, h / 2.0f - 2)),
       hex(pal::amber_dim, 0.6f));
  return img;
}

// The shape is the same rounded rectangle as the hole in the edge of slider_track, inset by 2 with
// a radius of h / 2 - 2. At equal size the fill lies exactly within the track's edge; change both
// insets together.
Image slider_fill(int w, int h) {
  Image img(w, h);
  fill(img, rounded_rect(2, 2, w - 4.0f, h - 4.0f, h / 2.0f - 2),
       linear_gradient({0, 0}, hex(0xFFE2A8), {0, static_cast<float>(h)}, hex(0xD99A3A)));
  return img;
}

// The disc stops 3 pixels short of the border to leave some room for the shadow. Pressing swaps
// the gradient from light on top to dark on top and brightens the ring.
Image round_button(int size, bool pressed) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  float r = size / 2.0f - 3;
  fill(img, circle(c, r), linear_gradient({0, 0}, hex(pressed ? 0x1A1E16 : 0x3A4131, 0.95f), {0, static_cast<float>(size)},
                                          hex(pressed ? 0x2A3024 : 0x1C2018, 0.95f)));
  fill(img, ring(c, r - 3, r), hex(pressed ? pal::amber : pal::amber_dim));
  drop_shadow(img, 4, {0, 2}, 0.5f);
  return img;
}

Image toggle_box(int size, bool on) {
  Image img(size, size);
  float m = size * 0.12f;
  fill(img, rounded_rect(m, m, size - 2 * m, size - 2 * m, size * 0.12f), hex(0x0D0F0A, 0.95f));
  fill(img, with_hole(rounded_rect(m, m, size - 2 * m, size - 2 * m, size * 0.12f),
                      rounded_rect(m + 3, m + 3, size - 2 * m - 6, size - 2 * m - 6, size * 0.08f)),
       hex(on ? pal::amber : pal::amber_dim));
  if (on) {
    // Pictograms are treated as drawings in a 100 by 100 box, so k scales that box to the inner
    // width. For a size of 48 the tick is about 29 pixels wide and starts at 9.6, which puts it
    // close to the middle of the box.
    float k = (size - 2 * m) / 100.0f;
    fill(img, pictogram("check").transformed(Affine::scale(k * 0.8f, k * 0.8f).then(Affine::translate(m + size * 0.08f, m + size * 0.08f))),
         hex(pal::amber));
  }
  return img;
}

// The edge is painted over the fill, so a translucent edge colour blends with the fill colour. An
// edge width of 0 gives a plain box, and the inner radius is held at 0 when the edge is thicker
// than the corner radius.
Image simple_box(int w, int h, float r, RGBA fillc, RGBA edge, float edge_w) {
  Image img(w, h);
  fill(img, rounded_rect(1, 1, w - 2.0f, h - 2.0f, r), fillc);
  if (edge_w > 0)
    fill(img, with_hole(rounded_rect(1, 1, w - 2.0f, h - 2.0f, r), rounded_rect(1 + edge_w, 1 + edge_w, w - 2 - 2 * edge_w, h - 2 - 2 * edge_w, std::max(0.0f, r - edge_w))),
         edge);
  return img;
}

// Four L shapes, one per corner, chosen by the same two bits as in amber_frame. The offset of 2
// leaves room for the dark outline of 1 that is added after the fill.
Image brackets(int size, float len, float thick, RGBA colour) {
  Image img(size, size);
  Path p;
  float o = 2;
  for (int c = 0; c < 4; ++c) {
    bool right = c & 1, bottom = c & 2;
    float x = right ? size - o - len : o, y = bottom ? size - o - thick : o;
    p.add(rect(x, y, len, thick));
    p.add(rect(right ? size - o - thick : o, bottom ? size - o - len : o, thick, len));
  }
  fill(img, p, colour);
  outline(img, 1, hex(pal::ink, 0.6f));
  return img;
}

Image noise_overlay(int w, int h, uint64_t seed) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Halving both coordinates as integers gives each 2 by 2 block one value, so the static is
      // coarse instead of single pixel dust.
      float n = hash2(x / 2, y / 2, seed);
      // The sine repeats about every 7 rows and moves the brightness between 0.70 and 1.0, which
      // lays soft horizontal bands over the static.
      float band = 0.85f + 0.15f * std::sin(y * 0.9f);
      float v = (0.15f + 0.55f * n) * band;
      img.at(x, y) = rgbf(v * 0.9f, v, v * 0.85f, 0.96f);
    }
  vignette(img, 0.6f);
  return img;
}

// An empty badge name gives a plain dot in the middle; any other name is looked up as a pictogram
// and drawn there instead. The line widths are fractions of the size, so the marker keeps its
// proportions.
Image local_marker(int size, const std::string& badge) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  float r = size * 0.40f;
  fill(img, circle(c, r), hex(0x0B0C09, 0.55f));
  fill(img, ring(c, r - size * 0.07f, r), hex(0xFFFFFF));
  fill(img, ring(c, r * 0.52f, r * 0.58f), hex(0xFFFFFF, 0.6f));
  if (badge.empty()) {
    fill(img, circle(c, size * 0.08f), hex(0xFFFFFF));
  } else {
    // The pictogram takes 46% of the marker. Moving it by the centre less 50 * k puts the middle
    // of its 100 unit box on the centre: at 96 it is about 44 pixels wide and starts near 26.
    float k = size * 0.46f / 100.0f;
    fill(img, pictogram(badge).transformed(Affine::scale(k, k).then(Affine::translate(c.x - 50 * k, c.y - 50 * k))), hex(0xFFFFFF));
  }
  outline(img, size / 48.0f, hex(pal::ink, 0.7f));
  return img;
}

// A dark disc, a coloured rim and a pictogram of half the size in the same colour. The rim's outer
// radius equals that of the disc, so no dark edge shows outside it.
Image badge(const std::string& picto, int size, uint32_t colour) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  fill(img, circle(c, size * 0.46f), hex(0x14170F, 0.92f));
  fill(img, ring(c, size * 0.40f, size * 0.46f), hex(colour));
  float k = size * 0.5f / 100.0f;
  fill(img, pictogram(picto).transformed(Affine::scale(k, k).then(Affine::translate(c.x - 50 * k, c.y - 50 * k))), hex(colour));
  return img;
}

// Coordinates are percentages of the size, scaled by k. The two upward chevrons share one path, so
// the gradient runs across both; the outline comes before the drop shadow so that the shadow is
// cast by the outlined shape.
Image exit_marker(int size) {
  Image img(size, size);
  float k = size / 100.0f;
  Path p;
  p.add(stroke({{20 * k, 56 * k}, {50 * k, 26 * k}, {80 * k, 56 * k}}, 13 * k, false, true));
  p.add(stroke({{26 * k, 82 * k}, {50 * k, 58 * k}, {74 * k, 82 * k}}, 10 * k, false, true));
  fill(img, p, linear_gradient({0, 0}, hex(0xFFE2A8), {0, static_cast<float>(size)}, hex(pal::amber)));
  outline(img, 2 * k, hex(pal::ink, 0.8f));
  drop_shadow(img, 3 * k, {0, 2 * k}, 0.5f);
  return img;
}

Image commander_marker(int size) {
  Image img(size, size);
  float k = size / 100.0f;
  Path body = polygon({{50 * k, 6 * k}, {90 * k, 34 * k}, {76 * k, 92 * k}, {24 * k, 92 * k}, {10 * k, 34 * k}});
  // The star is cut out of the shield, then a smaller, fainter star is set into the hole. The
  // radii of 24 and 17 leave a gap around it that separates the two whites.
  fill(img, with_hole(body, star({50 * k, 54 * k}, 5, 24 * k, 10 * k)), hex(0xFFFFFF));
  fill(img, star({50 * k, 54 * k}, 5, 17 * k, 7 * k), hex(0xFFFFFF, 0.55f));
  outline(img, 3 * k, hex(pal::ink, 0.85f));
  return img;
}

Image warrior_marker(int size) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  fill(img, circle(c, size * 0.34f), hex(0xFFFFFF));
  fill(img, circle(c, size * 0.16f), hex(0xFFFFFF, 0.55f));
  fill(img, ring(c, size * 0.16f, size * 0.22f), hex(0x000000, 0.25f));
  outline(img, size * 0.05f, hex(pal::ink, 0.85f));
  return img;
}

// The ellipse is wider than it is high, so it reads as a circle lying on the ground. The rim's
// inner ellipse shrinks both axes; at 96 by 48 the rim is nearly 6 pixels thick at the sides and 5
// at the top and bottom.
Image squad_base(int w, int h) {
  Image img(w, h);
  V2 c{w / 2.0f, h / 2.0f};
  fill(img, ellipse(c, w * 0.46f, h * 0.42f), hex(0xFFFFFF, 0.25f));
  fill(img, with_hole(ellipse(c, w * 0.46f, h * 0.42f), ellipse(c, w * 0.40f, h * 0.32f)), hex(0xFFFFFF, 0.9f));
  return img;
}

// The scale comes from the width alone; extra height only lengthens the pole. At 64 by 96 the pole
// runs from y 8 to y 86, exactly to the centre of the ring on the ground.
Image destination_flag(int w, int h) {
  Image img(w, h);
  float k = w / 64.0f;
  fill(img, with_hole(ellipse({20 * k, h - 10 * k}, 16 * k, 6 * k), ellipse({20 * k, h - 10 * k}, 10 * k, 3.5f * k)), hex(pal::amber, 0.8f));
  fill(img, rect(18 * k, 8 * k, 4 * k, h - 18 * k), hex(0xD8D4C8));
  auto wave = bezier({22 * k, 10 * k}, {40 * k, 4 * k}, {48 * k, 20 * k}, {60 * k, 14 * k}, 12);
  auto back = bezier({60 * k, 38 * k}, {48 * k, 44 * k}, {40 * k, 30 * k}, {22 * k, 36 * k}, 12);
  // The upper edge runs from left to right and the lower edge from right to left, so joining them
  // gives one closed outline. If both ran the same way the cloth would cross itself.
  wave.insert(wave.end(), back.begin(), back.end());
  fill(img, polygon(wave), linear_gradient({22 * k, 0}, hex(0xFFB347), {60 * k, 0}, hex(pal::orange)));
  outline(img, 1.5f * k, hex(pal::ink, 0.8f));
  return img;
}

Image range_circle(int size) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  float r = size / 2.0f - 2;
  // The fill grows from 2% white in the centre to 12% at the rim, so whatever lies under the
  // circle stays readable.
  fill(img, circle(c, r), radial_gradient(c, r, hex(0xFFFFFF, 0.02f), hex(0xFFFFFF, 0.12f)));
  fill(img, ring(c, r - 3, r), hex(0xFFFFFF, 0.85f));
  // Tick marks every 30 degrees, like a range finder's dial.
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6;
    V2 d{std::cos(a), std::sin(a)};
    fill(img, capsule(c + d * (r - 16), c + d * (r - 5), 1.5f), hex(0xFFFFFF, 0.7f));
  }
  return img;
}

Image lair_marker(int size, uint64_t seed) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  int s = static_cast<int>(seed & 0xFFFF);
  fill(img, ellipse(c, size * 0.44f, size * 0.36f), [=](float x, float y) {
    float n = fbm(x / 10.0f, y / 10.0f, s, 3);
    // The distance is scaled by the two half axes, so it is 0 at the centre and 1 on the rim of
    // the ellipse. Without noise the mix starts at 0, fully dark, and reaches 0.9 at the rim,
    // nearly transparent; the noise shifts this fade to make the edge ragged.
    float d = length(V2{(x - c.x) / (size * 0.44f), (y - c.y) / (size * 0.36f)});
    return mix(hex(0x050403), hex(0x4A2A1C, 0.0f), std::clamp(d * 1.1f + n * 0.3f - 0.2f, 0.0f, 1.0f));
  });
  fill(img, ellipse(c, size * 0.24f, size * 0.17f), hex(0x020202, 0.95f));
  // Claw scratches fanning from the burrow.
  for (int i = 0; i < 3; ++i) {
    // The angles are -0.5, 0 and 0.5 radians measured from straight up, hence sine for x and minus
    // cosine for y. The sideways offsets of -6, 0, 6 and -8, 0, 8 are in pixels and do not grow
    // with the size.
    float a = -0.5f + i * 0.5f;
    V2 d{std::sin(a), -std::cos(a)};
    fill(img, stroke({c + d * (size * 0.26f) + V2{-6.0f + i * 6, 0}, c + d * (size * 0.46f) + V2{-8.0f + i * 8, 0}}, size * 0.035f),
         hex(0xB0432E, 0.9f));
  }
  // Red eyes in the dark.
  fill(img, circle(c + V2{-size * 0.06f, 0}, size * 0.025f), hex(0xFF4030));
  fill(img, circle(c + V2{size * 0.06f, 0}, size * 0.025f), hex(0xFF4030));
  return img;
}

// A lying figure built from simple shapes in percent of the size. All parts go into one path, so
// they share one flat colour, and the outline is added after the red cross so that it surrounds
// both.
Image corpse_warrior(int size) {
  Image img(size, size);
  float k = size / 100.0f;
  Path body;
  body.add(circle({28 * k, 50 * k}, 11 * k));
  body.add(rounded_rect(38 * k, 38 * k, 40 * k, 24 * k, 8 * k));
  body.add(capsule({76 * k, 44 * k}, {92 * k, 36 * k}, 5 * k));
  body.add(capsule({76 * k, 56 * k}, {92 * k, 66 * k}, 5 * k));
  body.add(capsule({46 * k, 40 * k}, {40 * k, 22 * k}, 4.5f * k));
  body.add(capsule({50 * k, 60 * k}, {58 * k, 78 * k}, 4.5f * k));
  fill(img, body, hex(0x8E8A7C));
  fill(img, stroke({{20 * k, 14 * k}, {36 * k, 30 * k}}, 6 * k), hex(pal::red));
  fill(img, stroke({{36 * k, 14 * k}, {20 * k, 30 * k}}, 6 * k), hex(pal::red));
  outline(img, 2 * k, hex(pal::ink, 0.8f));
  return img;
}

Image corpse_mutant(int size) {
  Image img(size, size);
  float k = size / 100.0f;
  Path bones;
  // A bone is a shaft with two knobs at each end, set off to either side by the perpendicular of
  // its direction. The two ends must differ, because a direction of length zero cannot be
  // normalised.
  auto bone = [&](V2 a, V2 b) {
    bones.add(capsule(a, b, 4.5f * k));
    V2 d = normalized(b - a), n = perp(d) * (4.5f * k);
    for (V2 e : {a, b}) {
      bones.add(circle(e + n, 5.5f * k));
      bones.add(circle(e - n, 5.5f * k));
    }
  };
  bone({22 * k, 28 * k}, {78 * k, 72 * k});
  bone({22 * k, 72 * k}, {78 * k, 28 * k});
  fill(img, bones, hex(0xD9D0B8));
  // The skull shape is painted after the bones so that it hides their crossing.
  fill(img, ellipse({50 * k, 50 * k}, 13 * k, 10 * k), hex(0x7A2E22));
  outline(img, 2 * k, hex(pal::ink, 0.8f));
  return img;
}

// The shot points right: the shape starts as a point at x = 0, reaches its full thickness at three
// quarters of the width and closes to a point at the right edge. Colour and opacity rise along the
// same way, from a transparent tail to a solid head.
Image tracer(int w, int h, uint32_t head, uint32_t tail, float thickness) {
  Image img(w, h);
  float cy = h / 2.0f;
  fill(img, polygon({{0, cy}, {w * 0.75f, cy - thickness / 2}, {w - thickness / 2, cy - thickness / 2}, {w * 1.0f, cy},
                     {w - thickness / 2, cy + thickness / 2}, {w * 0.75f, cy + thickness / 2}}),
       linear_gradient({0, 0}, hex(tail, 0.0f), {static_cast<float>(w), 0}, hex(head, 1.0f)));
  // The blur radius equals the thickness, so thicker tracers get a wider glow. The sharp shape is
  // drawn back on top of the glow to keep a crisp core.
  Image glow = alpha_blurred(img, thickness, hex(head, 0.6f));
  draw_over(glow, img, 0, 0);
  return glow;
}

Image pellets_tracer(int w, int h) {
  Image img(w, h);
  for (int i = 0; i < 3; ++i) {
    // Each pellet gets a third of the height and starts 6 pixels further left than the one before.
    // At 64 by 18 they lie at y 0, 6 and 12, with heads ending at x 64, 58 and 52; what falls off
    // the left side is only the faint tail.
    Image one = tracer(w, h / 3, 0xFFE9A0, 0xFF9A40, 2.5f);
    draw_over(img, one, -i * 6, i * (h / 3));
  }
  return img;
}

Image coil_tracer(int w, int h, uint64_t seed) {
  Image img(w, h);
  Rng rng(seed);
  std::vector<V2> pts;
  // Thirteen points across the width. The first and last stay on the centre line so that the bolt
  // starts and ends there; the eleven between jump up to 30% of the height either way.
  for (int i = 0; i <= 12; ++i) pts.push_back({w * i / 12.0f, h / 2.0f + (i == 0 || i == 12 ? 0 : rng.range(-h * 0.3f, h * 0.3f))});
  fill(img, stroke(pts, 2.0f), hex(0xE0FFFF));
  Image glow = alpha_blurred(img, 4, hex(0x40E0FF, 0.9f));
  draw_over(glow, img, 0, 0);
  // Opacity climbs from 20% at the tail to full at the head. It is applied after the glow and the
  // core are joined, so both fade together.
  multiply_alpha(glow, [w](float x, float) { return 0.2f + 0.8f * x / w; });
  return glow;
}

Image artifact_search(int size) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  float r = size / 2.0f - 4;
  // Rings at one third, two thirds and the full radius, with the opacity rising outwards: 0.5,
  // 0.65 and 0.8.
  for (int i = 1; i <= 3; ++i) fill(img, ring(c, r * i / 3 - 2, r * i / 3), hex(pal::green, 0.35f + 0.15f * i));
  // The sweep: a wedge fading behind its leading edge.
  fill(img, circle(c, r), [=](float x, float y) {
    float a = std::atan2(y - c.y, x - c.x);
    // Turns the angle into a share of a full turn counted clockwise from straight up. The extra
    // half pi moves the start to the top, and the extra 2 pi keeps the sum positive, since fmod
    // would return a negative rest for a negative angle. Right gives 0.25, left gives 0.75, and
    // just before the top it nears 1.
    float t = std::fmod(a + kPi * 2.5f, kPi * 2) / (kPi * 2);
    // The fourth power keeps the light close to the leading edge: at 0.75 the opacity is only
    // about 0.11 of the possible 0.35.
    return hex(pal::green, 0.35f * std::pow(t, 4.0f));
  });
  // The bright hand points straight up and lies over the seam where the sweep jumps from its
  // brightest value back to nothing.
  fill(img, capsule(c, c + V2{0, -r}, 2), hex(pal::green, 0.9f));
  fill(img, circle(c, 6), hex(pal::green));
  return img;
}

Image blowout_overlay(int w, int h, uint64_t seed) {
  Image img(w, h);
  int s = static_cast<int>(seed & 0xFFFF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float n = fbm(x / 220.0f, y / 160.0f, s, 5);
      // The streaks use a shifted noise seed so that they do not follow the clouds, and adding y /
      // 900 to x slants them.
      float streak = ridge(x / 300.0f + y / 900.0f, y / 120.0f, s + 9, 3);
      float v = std::clamp(0.5f + n * 0.8f, 0.0f, 1.0f);
      RGBA c = mix(hex(0x3A0A2A), hex(0xC8402A), v);
      // The sixth power leaves only the crests: a ridge value of 0.5 shrinks to about 0.016, while
      // one near 1 keeps nearly all of its light.
      c = mix(c, hex(0xFFD0A0), std::pow(streak, 6.0f) * 0.6f);
      // Opacity stays between 0.35 and 0.65 before the vignette, brighter clouds being denser, so
      // the picture tints what is under it instead of hiding it.
      img.at(x, y) = with_alpha(c, 0.35f + 0.3f * v);
    }
  vignette(img, 0.5f, 0.3f);
  return img;
}

// Paints a soft halo over the whole square and then a small bright core. core_r is a fraction of
// the size, and halo_alpha is the opacity the halo reaches at the centre. campfire and lamp build
// on it.
Image glow_sprite(int size, uint32_t core, uint32_t halo, float core_r, float halo_alpha) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  fill(img, circle(c, size / 2.0f), [=](float x, float y) {
    float d = length(V2{x, y} - c) / (size / 2.0f);
    // The base is held at 0 because pixels on the rim can lie slightly beyond distance 1, and a
    // fractional power of a negative number is not a number. Halfway out, 0.5 to the power 2.2
    // leaves about 22% of halo_alpha.
    float a = std::pow(std::max(0.0f, 1.0f - d), 2.2f) * halo_alpha;
    return hex(halo, a);
  });
  fill(img, circle(c, size * core_r), radial_gradient(c, size * core_r, hex(0xFFFFF0), hex(core, 0.0f)));
  return img;
}

Image campfire(int size, uint64_t seed) {
  Image img = glow_sprite(size, 0xFFB040, 0xFF7A1A, 0.16f, 0.75f);
  V2 c{size / 2.0f, size / 2.0f};
  Rng rng(seed);
  // A few logs and tongues of flame in the middle of the glow.
  for (int i = 0; i < 3; ++i) {
    // The logs pass through the centre, so three of them at 60 degree steps already form a full
    // six pointed star. The 0.3 turns it off the axes.
    float a = i * kPi / 3 + 0.3f;
    V2 d{std::cos(a), std::sin(a)};
    fill(img, capsule(c - d * (size * 0.1f), c + d * (size * 0.1f), size * 0.022f), hex(0x3A2416));
  }
  for (int i = 0; i < 5; ++i) {
    V2 p = c + V2{rng.range(-1, 1) * size * 0.05f, rng.range(-1, 1) * size * 0.05f};
    fill(img, ellipse(p, size * 0.03f, size * 0.05f, rng.range(-0.5f, 0.5f)), hex(i % 2 ? 0xFFE08A : 0xFF8A2A, 0.9f));
  }
  return img;
}

Image lamp(int size) {
  Image img = glow_sprite(size, 0xFFF2C0, 0xFFE08A, 0.08f, 0.55f);
  V2 c{size / 2.0f, size / 2.0f};
  // A dark disc with a smaller bright one inside leaves a thin ring of lamp housing around the
  // light.
  fill(img, circle(c, size * 0.035f), hex(0x40403A));
  fill(img, circle(c, size * 0.022f), hex(0xFFFFF0));
  return img;
}

Image window_glow(int size) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  // The halo is blurred on its own image so that the pane drawn afterwards keeps sharp edges. The
  // pane, from 36% to 64% of the size, lies inside the halo's 30% to 70%, and the crossbars come
  // last.
  Image halo(size, size);
  fill(halo, rect(size * 0.3f, size * 0.3f, size * 0.4f, size * 0.4f), hex(0xFFD890, 0.7f));
  blur(halo, size * 0.12f);
  draw_over(img, halo, 0, 0);
  fill(img, rect(size * 0.36f, size * 0.36f, size * 0.28f, size * 0.28f), hex(0xFFE6B0, 0.95f));
  fill(img, rect(c.x - 1, size * 0.36f, 2, size * 0.28f), hex(0x3A2A1A));
  fill(img, rect(size * 0.36f, c.y - 1, size * 0.28f, 2), hex(0x3A2A1A));
  return img;
}

// Anomaly pictures: each kind its own colour and motion so they tell apart on the map and in lists.
Image anomaly_icon(const std::string& kind, int size, uint64_t seed) {
  Image img(size, size);
  V2 c{size / 2.0f, size / 2.0f};
  float R = size * 0.46f;
  int s = static_cast<int>(seed & 0xFFFF);
  // These violet colours serve gravity and any other kind without a branch of its own. Such a kind
  // also takes the last else below, so an unknown name still gets a complete icon.
  uint32_t core = 0xB080FF, halo = 0x5A2A9A;
  if (kind == "burner") core = 0xFFB040, halo = 0xC03A10;
  else if (kind == "electro") core = 0xBFF4FF, halo = 0x2A6AD0;
  else if (kind == "acid") core = 0xD8FF60, halo = 0x3A8A20;
  else if (kind == "frost") core = 0xE8FBFF, halo = 0x5AA8D8;
  fill(img, circle(c, R), [=](float x, float y) {
    V2 d = V2{x, y} - c;
    float r = length(d) / R;
    float a = std::atan2(d.y, d.x);
    // The noise is sampled along a circle, through cosine and sine of the angle, so there is no
    // seam where atan2 jumps from pi to -pi. Adding r * 4 to the angle twists the pattern more the
    // further out it is, which bends it into spiral arms.
    float swirl = fbm(std::cos(a + r * 4) * 2 + r * 3, std::sin(a + r * 4) * 2, s, 3);
    // Without swirl the value is clamped to 1 near the centre and falls to 0 at the rim. Squaring
    // it on the next line fades the outside faster: at half the radius 0.65 becomes about 0.42.
    float v = std::clamp((1 - r) * 1.3f + swirl * 0.5f, 0.0f, 1.0f);
    return mix(hex(halo, 0.0f), hex(core, 0.95f), v * v);
  });
  if (kind == "electro") {
    Rng rng(seed);
    for (int b = 0; b < 5; ++b) {
      float a = rng.range(0, 2 * kPi);
      std::vector<V2> pts{c};
      V2 p = c;
      for (int i = 0; i < 6; ++i) {
        // The heading drifts by at most 0.6 radians per step instead of being drawn afresh, so a
        // bolt wanders but keeps going outwards in general.
        a += rng.range(-0.6f, 0.6f);
        // Six steps of R / 6.5 add up to about 0.92 of R, so even a straight bolt ends inside the
        // disc.
        p = p + V2{std::cos(a), std::sin(a)} * (R / 6.5f);
        pts.push_back(p);
      }
      fill(img, stroke(pts, size * 0.018f), hex(0xF0FFFF));
    }
  } else if (kind == "frost") {
    for (int i = 0; i < 6; ++i) {
      float a = i * kPi / 3;
      V2 d{std::cos(a), std::sin(a)};
      fill(img, capsule(c + d * (R * 0.15f), c + d * (R * 0.8f), size * 0.02f), hex(0xFFFFFF, 0.9f));
      // Each of the six arms has a pair of barbs at 45% and 65% of the radius, leaning 0.6 radians
      // to either side of the arm's direction.
      for (float t : {0.45f, 0.65f}) {
        V2 p = c + d * (R * t);
        V2 q = V2{std::cos(a + 0.6f), std::sin(a + 0.6f)} * (R * 0.16f);
        V2 q2 = V2{std::cos(a - 0.6f), std::sin(a - 0.6f)} * (R * 0.16f);
        fill(img, capsule(p, p + q, size * 0.012f), hex(0xFFFFFF, 0.8f));
        fill(img, capsule(p, p + q2, size * 0.012f), hex(0xFFFFFF, 0.8f));
      }
    }
  } else if (kind == "acid") {
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
      // Bubble centres lie within half a radius on each axis and the largest bubble measures about
      // 0.19 of R, so even one in the far corner, at 0.71 + 0.19, stays inside the disc.
      V2 p = c + V2{rng.range(-0.5f, 0.5f) * R, rng.range(-0.5f, 0.5f) * R};
      float r = rng.range(0.05f, 0.12f) * R * 1.6f;
      fill(img, ring(p, r * 0.7f, r), hex(0xF0FFB0, 0.8f));
    }
  } else if (kind == "burner") {
    for (int i = 0; i < 7; ++i) {
      float a = i * 2 * kPi / 7;
      V2 d{std::cos(a), std::sin(a)};
      // Seven flame tongues spread evenly around the centre; the added quarter turn lines up the
      // long axis of each ellipse with its spoke.
      fill(img, ellipse(c + d * (R * 0.38f), R * 0.1f, R * 0.28f, a + kPi / 2), hex(0xFFE080, 0.55f));
    }
  } else {
    for (int i = 0; i < 3; ++i)
      fill(img, arc_band(c, R * (0.3f + i * 0.2f), R * (0.36f + i * 0.2f), i * 2.0f, i * 2.0f + 3.5f), hex(0xE8D8FF, 0.7f));
  }
  // The white centre is painted last for every kind, so it covers the inner ends of bolts and
  // flames.
  fill(img, circle(c, R * 0.12f), hex(0xFFFFFF, 0.9f));
  return img;
}

// Screen backgrounds: a far landscape of the zone at dusk, layered silhouettes in fog.
struct Skyline {
  float base;       // ground line as a fraction of the height
  uint32_t colour;  // silhouette colour
  float alpha;
};

// x is the left edge of the foot, not the middle, and the width is 0.62 of the height.
// silhouette_layer repeats that 0.62, and half of it, for the blocked span and the steam, so the
// numbers must change together.
Path cooling_tower(float x, float ground, float th) {
  // A hyperboloid shell: widest at the foot, waisted three quarters up, flaring a little at the top.
  float tw = th * 0.62f;
  std::vector<V2> right, left;
  for (int i = 0; i <= 20; ++i) {
    // u is -1 at the foot, 0 at the waist and one third at the top. The half width is therefore
    // the full tw / 2 at the foot, 66% of that at the waist and about 70% at the rim.
    float t = i / 20.0f, u = (t - 0.75f) / 0.75f;
    float hw = tw / 2 * (0.66f + 0.34f * u * u);
    right.push_back({x + tw / 2 + hw, ground - th * t});
    left.push_back({x + tw / 2 - hw, ground - th * t});
  }
  std::vector<V2> pts = right;
  // The right side was collected from the foot upwards, so the left side is appended in reverse to
  // come back down and close the outline without crossing.
  pts.insert(pts.end(), left.rbegin(), left.rend());
  return polygon(pts);
}

// Gathers hills, towers, pylons, trees and houses in a single path and fills it once, so
// overlapping shapes do not darken each other. rng is shared with the caller's other layers: one
// more or one fewer draw here changes everything placed after it, in later layers too.
void silhouette_layer(Image& img, Rng& rng, const Skyline& layer, float scale, int towers) {
  const float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
  float ground = h * layer.base;
  Path p;
  // The outline starts and ends in the bottom corners, so the ground is filled down to the lower
  // edge of the picture.
  std::vector<V2> hills{{0, h}};
  for (int i = 0; i <= 40; ++i) {
    float x = w * i / 40.0f;
    // The layer's base also selects the row of the noise, so layers have different hills: a base
    // of 0.66 reads row 6.6 and 0.74 reads row 7.4.
    hills.push_back({x, ground + perlin(x / (300 * scale), layer.base * 10, 7) * 30 * scale});
  }
  hills.push_back({w, h});
  p.add(polygon(hills));
  std::vector<std::pair<float, float>> tower_spans;
  std::vector<V2> steam;
  for (int i = 0; i < towers; ++i) {
    float th = rng.range(230, 300) * scale;
    // The first tower starts between 12% and 24% of the width, the second between 67% and 79%.
    // With a step of 0.55, a third would begin beyond the right edge.
    float x = w * (0.12f + 0.55f * i + rng.range(0, 0.12f));
    p.add(cooling_tower(x, ground + 10 * scale, th));
    // The stretch kept free of other buildings is the foot of the tower plus a margin of 20 *
    // scale on each side.
    tower_spans.push_back({x - 20 * scale, x + th * 0.62f + 20 * scale});
    steam.push_back({x + th * 0.31f, ground - th});
  }
  std::vector<V2> pylon_tops;
  float x = rng.range(0, 80);
  // Walks from left to right and places one object per step. Each branch has to move x forward by
  // a positive amount, or the loop would not end.
  while (x < w) {
    bool blocked = false;
    for (auto [a, b] : tower_spans) blocked |= x > a && x < b;
    // The kind and the width are drawn before the blocked test takes effect, so a blocked step
    // uses up random numbers too. Moving these lines into the branches would rearrange the whole
    // skyline.
    float kind = rng.uniform();
    float bw = rng.range(40, 140) * scale;
    if (blocked) {
      x += 40 * scale;
    } else if (kind < 0.10f) {
      // Pylon with its lattice arms; wires hang between neighbours.
      float ph = rng.range(130, 190) * scale;
      p.add(polygon({{x, ground}, {x + 10 * scale, ground - ph}, {x + 14 * scale, ground - ph}, {x + 24 * scale, ground}}));
      p.add(rect(x - 16 * scale, ground - ph * 0.86f, 56 * scale, 4 * scale));
      p.add(rect(x - 8 * scale, ground - ph * 0.7f, 40 * scale, 3 * scale));
      // The anchor is the middle of the upper cross arm, which spans from x - 16 to x + 40 in
      // scaled units. Pylons are added from left to right, an order the wire loop relies on.
      pylon_tops.push_back({x + 12 * scale, ground - ph * 0.86f});
      x += 60 * scale + rng.range(120, 260) * scale;
    } else if (kind < 0.45f) {
      // A dead tree: trunk and a few forked branches.
      float th = rng.range(60, 140) * scale;
      V2 b{x, ground};
      V2 t{x + rng.range(-10, 10) * scale, ground - th};
      p.add(stroke({b, t}, 6 * scale, false, true));
      for (int i = 0; i < 4; ++i) {
        // Branches leave the trunk between 45% and 90% of its height, and their ends lie higher
        // than their starts, since y grows downwards.
        V2 s = lerp(b, t, rng.range(0.45f, 0.9f));
        V2 e = s + V2{rng.range(-40, 40) * scale, -rng.range(15, 45) * scale};
        p.add(stroke({s, e}, 2.5f * scale, false, true));
      }
      x += rng.range(40, 120) * scale;
    } else {
      // Blocks of ruined housing with broken roof lines.
      float bh = rng.range(40, 130) * scale;
      std::vector<V2> pts{{x, ground}, {x, ground - bh}};
      int notches = rng.irange(1, 3);
      // Roof points are spaced evenly between the walls: two notches sit at one third and two
      // thirds of the width. Each drops by at most 30 units and the lowest wall is 40 high, so the
      // roof line stays above the ground line.
      for (int i = 1; i <= notches; ++i) pts.push_back({x + bw * i / (notches + 1.0f), ground - bh + rng.range(0, 30) * scale});
      pts.push_back({x + bw, ground - bh * rng.range(0.7f, 1.0f)});
      pts.push_back({x + bw, ground});
      p.add(polygon(pts));
      x += bw + rng.range(10, 80) * scale;
    }
  }
  // Starting at 1 covers the cases of no pylon and a single pylon, where there is nothing to
  // connect.
  for (size_t i = 1; i < pylon_tops.size(); ++i) {
    V2 a = pylon_tops[i - 1], b = pylon_tops[i];
    // Neighbours too far apart, for instance on both sides of a tower, get no wire.
    if (b.x - a.x > 700 * scale) continue;
    V2 mid = lerp(a, b, 0.5f) + V2{0, 30 * scale};
    // The control point hangs 30 units below the middle, and a quadratic curve goes only half way
    // towards it, so the wire sags by about 15. The constant 0.5 keeps wires visible in small
    // pictures, where scaling alone would leave about a quarter of a pixel.
    p.add(stroke(bezier(a, mid, b, 16), 1.4f * scale + 0.5f));
  }
  // Steam over the towers, drawn before the shells so they stand in front of it.
  for (V2 s0 : steam) {
    // Each tower gets a plume image of the full size, blurred as a whole. The six puffs drift
    // right, rise and grow, and their low opacity adds up where they overlap near the mouth.
    Image plume(img.w, img.h);
    for (int i = 0; i < 6; ++i)
      fill(plume, ellipse(s0 + V2{i * 26 * scale, -i * 40 * scale}, (50 + i * 22) * scale, (30 + i * 10) * scale), hex(0xC8B8A0, 0.14f));
    blur(plume, 24 * scale);
    draw_over(img, plume, 0, 0);
  }
  fill(img, p, hex(layer.colour, layer.alpha));
  // A blurred band of haze over the ground line goes on after the silhouettes, so their feet fade
  // while their tops stay clear.
  Image haze(img.w, img.h);
  fill(haze, rect(0, ground - 40 * scale, w, 80 * scale), hex(0xC8A878, 0.10f));
  blur(haze, 30 * scale);
  draw_over(img, haze, 0, 0);
}

// Paints from back to front: sky, stars or sun, three silhouette layers, fog, then grain and
// vignette. The skyline has its own generator started from the seed, so at the same size and seed
// day and night show the same buildings.
Image landscape(int w, int h, uint64_t seed, bool night) {
  Image img(w, h);
  int s = static_cast<int>(seed & 0xFFFF);
  RGBA top = night ? hex(0x05070A) : hex(0x1A2226);
  RGBA mid = night ? hex(0x101820) : hex(0x4A4034);
  RGBA low = night ? hex(0x2A2420) : hex(0xC08A4A);
  paint_over(img, [&](float x, float y) {
    float t = y / h;
    // The upper half blends from top to mid. Below it the blend to low is complete at 0.72 of the
    // height, and the colour stays the same from there down.
    RGBA c = t < 0.5f ? mix(top, mid, t / 0.5f) : mix(mid, low, std::min(1.0f, (t - 0.5f) / 0.22f));
    float cloud = fbm(x / (w * 0.25f), y / (h * 0.08f), s, 5);
    // Clouds cover at most half of the sky colour, and the factor 1 - t thins them out towards the
    // bottom.
    c = mix(c, night ? hex(0x1A2230) : hex(0x6A5A48), std::clamp(cloud * 0.8f + 0.1f, 0.0f, 1.0f) * 0.5f * (1 - t));
    return c;
  });
  if (night) {
    // The stars use a separate generator, so their number does not disturb the skyline. The count
    // follows the width: 320 stars for 1920 pixels, 85 for 512.
    Rng stars(seed + 5);
    for (int i = 0; i < w / 6; ++i) {
      V2 p{stars.range(0, static_cast<float>(w)), stars.range(0, h * 0.55f)};
      fill(img, circle(p, stars.range(0.6f, 1.6f)), hex(0xE8E4D8, stars.range(0.3f, 0.9f)));
    }
  } else {
    // The low sun behind the haze.
    Image sun_glow(w, h);
    // The sun stands at 60% of the height, just above the farthest ground line at 66%. It is
    // painted before the layers so that the silhouettes stand in front of it.
    fill(sun_glow, circle({w * 0.68f, h * 0.6f}, h * 0.06f), hex(0xFFD8A0, 0.9f));
    blur(sun_glow, h * 0.05f);
    draw_over(img, sun_glow, 0, 0);
  }
  Rng rng(seed);
  // Object sizes are written for a height of 1080, so the 288 pixel previews use a scale of about
  // 0.27 and keep the same proportions.
  float sc = h / 1080.0f;
  // The layers go from far to near: each one lies lower, is darker, more opaque and larger than
  // the one before. The order must stay, both for the overlap and because all three draw from the
  // same generator.
  silhouette_layer(img, rng, {0.66f, night ? 0x141A20u : 0x5A4A3Cu, 0.85f}, sc * 0.7f, 1);
  silhouette_layer(img, rng, {0.74f, night ? 0x0C1014u : 0x2E2820u, 0.95f}, sc * 1.0f, 2);
  silhouette_layer(img, rng, {0.86f, night ? 0x050607u : 0x121210u, 1.0f}, sc * 1.5f, 0);
  // Ground fog drifting over the nearest layer.
  paint_over(img, [&](float x, float y) {
    float t = y / h;
    // A bell curve around 84% of the height: full strength there and about 37% left at 77% and
    // 91%.
    float band = std::exp(-std::pow((t - 0.84f) / 0.07f, 2.0f));
    float n = fbm(x / (w * 0.12f), y / (h * 0.05f), s + 3, 4) * 0.5f + 0.5f;
    return hex(night ? 0x40506A : 0xB89A78, band * n * 0.35f);
  });
  add_grain(img, seed + 2, 0.05f);
  vignette(img, 0.55f, 0.4f);
  return img;
}

Image loading_background(int w, int h, uint64_t seed) {
  Image img(w, h);
  int s = static_cast<int>(seed & 0xFFFF);
  // A survey map of the zone: contour lines drawn from a height field, a faint grid, scan lines.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float e = fbm(x / 420.0f, y / 420.0f, s, 5);
      // Contour lines lie where the level is a whole number, so 14 is the number of lines per unit
      // of height. frac is the distance to the nearest line, in levels.
      float level = e * 14.0f;
      float frac = std::abs(level - std::round(level));
      // Dividing by the change of level from this pixel to the next one turns levels into pixels,
      // which keeps lines from getting wide where the ground is flat. The 0.02 prevents a division
      // by zero. With a change of 0.03 and frac 0.05 the result is 1 pixel.
      float dist = frac / std::max(0.02f, std::abs(fbm((x + 1) / 420.0f, y / 420.0f, s, 5) - e) * 14.0f + 0.02f);
      // Full strength up to half a pixel from the line, then a soft edge that ends at one and a
      // half pixels.
      float line = std::clamp(1.5f - dist, 0.0f, 1.0f);
      // Every fifth contour is drawn stronger, as on a printed map. The test also works for
      // negative levels, since -5 % 5 is 0.
      bool major = static_cast<int>(std::lround(level)) % 5 == 0;
      RGBA c = mix(hex(0x141810), hex(0x1E2418), 0.5f + e);
      c = mix(c, hex(major ? pal::amber : pal::amber_dim), line * (major ? 0.55f : 0.25f));
      if (x % 120 == 0 || y % 120 == 0) c = mix(c, hex(pal::grey), 0.12f);
      if (y % 3 == 0) c = shade(c, 0.88f);
      img.at(x, y) = c;
    }
  vignette(img, 0.7f, 0.35f);
  return img;
}

// One picture to be made. The name serves as the output name, as the key in the slice table and as
// part of the seed, so renaming an item also changes its random details.
struct UiItem {
  std::string name;
  float cost;
  std::function<Image(uint64_t)> make;
  bool alpha = true;
  int slice = 0;  // 9-slice corner size in image pixels, 0 for none
};

std::vector<UiItem> ui_items() {
  std::vector<UiItem> v;
  // The arguments after the function are in the order slice, cost, alpha, so an item that needs a
  // special cost but no slicing has to pass 0 first. The slices used below are at most half of the
  // shorter side, so opposite corners do not overlap.
  auto add = [&](std::string name, std::function<Image(uint64_t)> f, int slice = 0, float cost = 0.05f, bool alpha = true) {
    v.push_back({std::move(name), cost, std::move(f), alpha, slice});
  };
  add("ui/panel", [](uint64_t s) { return panel_picture(96, 96, 8, s); }, 24);
  add("ui/panel_plain", [](uint64_t s) { return panel_picture(96, 96, 8, s, 0.92f, false); }, 24);
  add("ui/panel_frame", [](uint64_t s) {
    Image img(96, 96);
    amber_frame(img, 1, 2, 8, 0.9f, s, 20);
    return img;
  }, 24);
  add("ui/panel_header", [](uint64_t s) {
    Image img = panel_picture(96, 40, 6, s, 0.96f, false);
    // The amber line lies in the lowest 14 pixels, within the slice, so stretching the header does
    // not make it thicker.
    fill(img, rect(6, 36, 84, 2), hex(pal::amber, 0.9f));
    return img;
  }, 14);
  const char* states[] = {"ui/button", "ui/button_pressed", "ui/button_disabled", "ui/button_highlight"};
  // The position in the array is the state number of button_picture, so the order of the names
  // matters.
  for (int i = 0; i < 4; ++i) add(states[i], [i](uint64_t s) { return button_picture(96, 48, i, s); }, 16);
  add("ui/button_round", [](uint64_t) { return round_button(96, false); });
  add("ui/button_round_pressed", [](uint64_t) { return round_button(96, true); });
  add("ui/tab", [](uint64_t s) { return button_picture(96, 40, 2, s); }, 14);
  add("ui/tab_active", [](uint64_t s) { return button_picture(96, 40, 3, s); }, 14);
  add("ui/slider_track", [](uint64_t) { return slider_track(96, 20); }, 10);
  add("ui/slider_fill", [](uint64_t) { return slider_fill(96, 20); }, 10);
  add("ui/slider_handle", [](uint64_t) {
    Image img(48, 48);
    // The gradient runs from y 6 to y 42, exactly the top and bottom of the disc.
    fill(img, circle({24, 24}, 18), linear_gradient({0, 6}, hex(0xFFE2A8), {0, 42}, hex(0xC8862E)));
    fill(img, circle({24, 24}, 6), hex(0x3A2A14));
    drop_shadow(img, 3, {0, 2}, 0.6f);
    return img;
  });
  add("ui/toggle_off", [](uint64_t) { return toggle_box(48, false); });
  add("ui/toggle_on", [](uint64_t) { return toggle_box(48, true); });
  add("ui/dropdown", [](uint64_t s) { return button_picture(96, 40, 0, s); }, 14);
  add("ui/dropdown_list", [](uint64_t s) { return panel_picture(96, 96, 4, s, 0.98f); }, 16);
  add("ui/dropdown_arrow", [](uint64_t) { return pictogram_icon("arrow_down", 32, hex(pal::amber), 0.18f); });
  add("ui/input_field", [](uint64_t) {
    Image img = simple_box(96, 40, 4, hex(0x0B0D09, 0.95f), hex(pal::amber_dim, 0.5f), 1.5f);
    fill(img, rect(4, 35, 88, 2), hex(pal::amber, 0.9f));
    return img;
  }, 12);
  add("ui/scrollbar", [](uint64_t) { return simple_box(16, 96, 6, hex(0x0B0D09, 0.8f), hex(pal::amber_dim, 0.4f), 1); }, 7);
  add("ui/scroll_handle", [](uint64_t) { return simple_box(16, 48, 6, hex(pal::amber_dim, 0.95f), hex(pal::amber, 1), 1); }, 7);
  add("ui/bar_bg", [](uint64_t) { return simple_box(64, 14, 5, hex(0x0B0D09, 0.9f), hex(0x000000, 0.6f), 1); }, 6);
  add("ui/bar_fill", [](uint64_t) {
    Image img(64, 14);
    fill(img, rounded_rect(1, 1, 62, 12, 5), linear_gradient({0, 1}, hex(0xFFFFFF), {0, 13}, hex(0xB8B8B8)));
    return img;
  }, 6);
  add("ui/pda_frame", [](uint64_t s) { return pda_frame(384, 256, s); }, 64, 0.3f);
  add("ui/message_box", [](uint64_t s) {
    Image img = panel_picture(128, 128, 8, s, 0.96f);
    // The title line at y 34 to 36 lies within the 40 pixel slice, so it keeps its thickness and
    // its distance from the top when the box is stretched.
    fill(img, rect(10, 34, 108, 2), hex(pal::amber, 0.7f));
    return img;
  }, 40);
  add("ui/fast_message", [](uint64_t s) {
    Image img = panel_picture(96, 44, 4, s, 0.92f, false);
    fill(img, rect(2, 4, 5, 36), hex(pal::amber));
    return img;
  }, 14);
  add("ui/top_message", [](uint64_t) {
    Image img(512, 72);
    fill(img, rect(0, 0, 512, 72), [](float x, float) {
      // The cube keeps the middle almost evenly dark and drops quickly near the ends: halfway out,
      // 87.5% of the strength is left. The lines below fade linearly and have only half left
      // there.
      float t = 1.0f - std::pow(std::abs(x - 256.0f) / 256.0f, 3.0f);
      return hex(pal::panel, 0.85f * t);
    });
    for (float y : {4.0f, 66.0f})
      fill(img, rect(0, y, 512, 2), [](float x, float) { return hex(pal::amber, 1.0f - std::abs(x - 256.0f) / 256.0f); });
    return img;
  }, 0, 0.1f);
  add("ui/quick_message", [](uint64_t s) { return panel_picture(96, 48, 10, s, 0.9f); }, 18);
  add("ui/tooltip", [](uint64_t) { return simple_box(64, 40, 4, hex(0x0B0D09, 0.95f), hex(pal::amber, 0.8f), 1); }, 10);
  add("ui/slot", [](uint64_t) { return simple_box(64, 64, 6, hex(0x0E100B, 0.85f), hex(pal::steel, 0.6f), 1.5f); }, 12);
  add("ui/slot_selected", [](uint64_t) { return simple_box(64, 64, 6, hex(0x2A2A1A, 0.9f), hex(pal::amber, 1), 2.5f); }, 12);
  add("ui/selection_frame", [](uint64_t) { return brackets(64, 20, 4, hex(pal::amber)); }, 24);
  add("ui/slot_empty", [](uint64_t) {
    Image img(96, 96);
    Path dashes;
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) {
        float t = 12 + k * 20.0f;
        Path d = rect(t, 6, 12, 3);
        float cx = 48, cy = 48;
        // The four dashes are laid along the top edge and turned about the centre by quarter turns
        // to make the other sides. The centre must be moved to the origin before turning and back
        // afterwards.
        dashes.add(d.transformed(Affine::translate(-cx, -cy).then(Affine::rotate(i * kPi / 2)).then(Affine::translate(cx, cy))));
      }
    fill(img, dashes, hex(pal::grey, 0.7f));
    Path plus = pictogram("plus").transformed(Affine::scale(0.36f, 0.36f).then(Affine::translate(30, 30)));
    fill(img, plus, hex(pal::grey, 0.8f));
    return img;
  });
  add("ui/lock", [](uint64_t) {
    Image img(128, 128);
    fill(img, rect(0, 0, 128, 128), hex(0x000000, 0.55f));
    Image icon = pictogram_icon("lock", 72, hex(pal::amber));
    // An icon of 72 in a picture of 128 leaves 28 on each side, which centres it.
    draw_over(img, icon, 28, 28);
    return img;
  });
  add("ui/death_overlay", [](uint64_t) {
    Image img(128, 128);
    fill(img, rect(0, 0, 128, 128), hex(0x5A0A06, 0.55f));
    fill(img, stroke({{18, 18}, {110, 110}}, 12), hex(pal::red, 0.9f));
    fill(img, stroke({{110, 18}, {18, 110}}, 12), hex(pal::red, 0.9f));
    return img;
  });
  add("ui/noise", [](uint64_t s) { return noise_overlay(256, 160, s); });
  add("ui/divider", [](uint64_t) {
    Image img(256, 8);
    fill(img, rect(0, 3, 256, 2), [](float x, float) { return hex(pal::amber, 1.0f - std::abs(x - 128.0f) / 128.0f); });
    return img;
  });
  add("ui/shade_bottom", [](uint64_t) {
    Image img(16, 128);
    paint_over(img, [](float, float y) { return hex(0x000000, 0.75f * y / 128.0f); });
    return img;
  });
  add("ui/loot", [](uint64_t s) {
    Image img = panel_picture(96, 96, 10, s, 0.95f);
    draw_over(img, pictogram_icon("loot", 72, hex(pal::amber)), 12, 12);
    return img;
  });
  add("ui/itr_lootdeath", [](uint64_t s) {
    // The interaction list's entry for a corpse: the fallen body over an open crate.
    Image img = panel_picture(96, 96, 10, s, 0.95f);
    Image crate = pictogram_icon("loot", 56, hex(pal::amber_dim));
    draw_over(img, crate, 30, 34);
    draw_over(img, corpse_warrior(56), 8, 6);
    return img;
  });
  for (const char* c : {"weapon", "armour", "equip", "art"}) {
    std::string id = c;
    // Two of the ids have a pictogram under a different name; the others are used as they are. The
    // picture name keeps the id.
    std::string picto = id == "armour" ? "armour_class" : (id == "art" ? "artifact" : id);
    // The string is captured by value because the function runs after this loop and ui_items
    // itself have ended.
    add("ui/class_" + id, [picto](uint64_t) { return pictogram_icon(picto, 64, hex(pal::text)); });
  }
  for (const char* c : {"campaign", "fight", "survival", "side_task"}) {
    std::string id = c;
    add("ui/task_" + id, [id](uint64_t) { return pictogram_icon(id, 64, hex(pal::amber)); });
  }
  add("ui/icon_protection", [](uint64_t) { return badge("protection", 64, pal::amber); });
  add("ui/icon_shelter", [](uint64_t) { return badge("shelter", 64, pal::green); });
  add("ui/menu_bg", [](uint64_t s) { return landscape(1920, 1080, s, false); }, 0, 2.5f, false);
  add("ui/language_bg", [](uint64_t s) { return landscape(1920, 1080, s, true); }, 0, 2.5f, false);
  add("ui/loading_bg", [](uint64_t s) { return loading_background(1920, 1080, s); }, 0, 3.0f, false);
  add("ui/newgame_day", [](uint64_t s) { return landscape(512, 288, s, false); }, 0, 0.3f, false);
  add("ui/newgame_night", [](uint64_t s) { return landscape(512, 288, s, true); }, 0, 0.3f, false);

  // Each pictogram known to the library also becomes a HUD icon, so a new pictogram needs no entry
  // here.
  for (const auto& id : pictogram_ids())
    add("hud/" + id, [id](uint64_t) { return pictogram_icon(id, 96, hex(pal::text)); });

  add("markers/local", [](uint64_t) { return local_marker(96, ""); });
  add("markers/local_base", [](uint64_t) { return local_marker(96, "make_base"); });
  add("markers/local_shelter", [](uint64_t) { return local_marker(96, "shelter"); });
  add("markers/base_mark", [](uint64_t) { return badge("make_base", 48, pal::amber); });
  add("markers/shelter_mark", [](uint64_t) { return badge("shelter", 48, pal::green); });
  add("markers/protection_mark", [](uint64_t) { return badge("protection", 48, pal::text); });
  add("markers/exit", [](uint64_t) { return exit_marker(96); });
  add("markers/squad_commander", [](uint64_t) { return commander_marker(64); });
  add("markers/squad_default", [](uint64_t) { return warrior_marker(64); });
  add("markers/squad_base", [](uint64_t) { return squad_base(96, 48); });
  add("markers/mutant", [](uint64_t) {
    // A paw print: pad and four toes with claws.
    Image img(64, 64);
    Path p = ellipse({32, 40}, 13, 11);
    const V2 toes[] = {{16, 24}, {26, 16}, {38, 16}, {48, 24}};
    for (V2 t : toes) {
      p.add(ellipse(t, 5.5f, 6.5f));
      // The base of each claw lies inside its toe, whose half height is 6.5, so the two shapes
      // join without a gap.
      p.add(polygon({{t.x - 2.5f, t.y - 5}, {t.x, t.y - 13}, {t.x + 2.5f, t.y - 5}}));
    }
    fill(img, p, hex(0xFFFFFF));
    outline(img, 2.5f, hex(pal::ink, 0.85f));
    return img;
  });
  add("markers/flag", [](uint64_t) { return destination_flag(64, 96); });
  add("markers/capture_ring", [](uint64_t) {
    Image img(128, 128);
    fill(img, ring({64, 64}, 48, 60), hex(0xFFFFFF));
    return img;
  });
  add("markers/capture_ring_bg", [](uint64_t) {
    Image img(128, 128);
    // The dark ring is 2 pixels wider on both sides than markers/capture_ring, so it shows as a
    // border when the two are stacked.
    fill(img, ring({64, 64}, 46, 62), hex(0x000000, 0.55f));
    return img;
  });
  add("markers/range_circle", [](uint64_t) { return range_circle(512); }, 0, 0.2f);
  add("markers/selection", [](uint64_t) {
    Image img(96, 96);
    // Each arc is shortened by 0.25 radians at both ends, which leaves gaps of half a radian at
    // the right, bottom, left and top.
    for (int i = 0; i < 4; ++i) fill(img, arc_band({48, 48}, 40, 46, i * kPi / 2 + 0.25f, i * kPi / 2 + kPi / 2 - 0.25f), hex(pal::amber));
    outline(img, 1.5f, hex(pal::ink, 0.7f));
    return img;
  });
  add("markers/anomaly", [](uint64_t s) { return anomaly_icon("gravity", 96, s); });
  add("markers/lair", [](uint64_t s) { return lair_marker(96, s); });
  add("markers/corpse_warrior", [](uint64_t) { return corpse_warrior(64); });
  add("markers/corpse_mutant", [](uint64_t) { return corpse_mutant(64); });
  add("markers/tracer", [](uint64_t) { return tracer(64, 10, 0xFFF4C0, 0xFFB040, 3); });
  add("markers/artifact_search", [](uint64_t) { return artifact_search(256); }, 0, 0.2f);
  add("markers/blowout_overlay", [](uint64_t s) { return blowout_overlay(960, 540, s); }, 0, 1.5f);
  add("markers/route", [](uint64_t) {
    Image img(32, 8);
    // The dash covers x from 3.5 to 24.5 of 32, so repeating the picture side by side gives a
    // dashed line with gaps of 11 pixels.
    fill(img, capsule({6, 4}, {22, 4}, 2.5f), hex(0xFFFFFF));
    return img;
  });
  add("markers/npc_trader", [](uint64_t) { return badge("money", 48, pal::amber); });
  add("markers/npc_quest", [](uint64_t) { return badge("interact", 48, pal::amber); });
  add("markers/npc_leader", [](uint64_t) { return badge("legend", 48, pal::amber); });
  add("night/campfire", [](uint64_t s) { return campfire(128, s); });
  add("night/lamp", [](uint64_t) { return lamp(128); });
  add("night/window", [](uint64_t) { return window_glow(64); });
  return v;
}

}  // namespace

// Only registers work; the drawing happens when a task is run with its own context and sink. The
// lists of anomaly kinds and bullets are read from ctx here, at registration, so the content must
// be loaded before this call.
void add_ui_tasks(const Context& ctx, TaskList& tasks) {
  Json slices = Json::object();
  for (auto& item : ui_items()) {
    if (item.slice) slices[item.name] = item.slice;
    // The item is captured by value, since the list it comes from is gone once the loop ends.
    tasks.push_back({item.name, item.cost, [item](const Context& c, Sink& sink) {
                       // Mixing the seed with the hash of the name gives each picture its own
                       // random stream that does not depend on the order in which tasks run.
                       sink.image(item.name, item.make(c.seed ^ fnv1a(item.name)), item.alpha);
                     }});
  }
  // This must come after the loop: the lambda copies the table when it is created, and the table
  // is complete only then. Items with a slice of 0 are left out of it.
  tasks.push_back({"ui/slices", 0.01f, [slices](const Context&, Sink& sink) { sink.data("slices", slices.dump()); }});

  // Anomaly pictures: one per kind the sectors use (and the five the game knows of by default).
  std::set<std::string> kinds{"acid", "burner", "electro", "frost", "gravity"};
  // A sector without an anomaly list adds nothing, and an anomaly without a kind counts as
  // gravity. The set drops duplicates, so each kind gets a single task.
  for (const auto& s : ctx.content.sectors)
    for (const auto& a : s.value("anomalies", Json::array())) kinds.insert(a.value("kind", "gravity"));
  for (const auto& k : kinds)
    tasks.push_back({"anomalies/" + k, 0.1f, [k](const Context& c, Sink& sink) {
                       sink.image("anomalies/" + k, anomaly_icon(k, 128, c.seed ^ fnv1a("anomalies/" + k)));
                     }});

  // Tracers per projectile template the weapons name.
  std::set<std::string> bullets;
  // Weapons that share a bullet share a tracer, and a weapon that names none uses bullet_light.
  // With no weapons at all, no tracer tasks are made.
  for (const auto& w : ctx.content.weapons) bullets.insert(w.value("Bullet", "bullet_light"));
  for (const auto& b : bullets)
    tasks.push_back({"tracers/" + b, 0.02f, [b](const Context& c, Sink& sink) {
                       Image img;
                       // The first matching word decides, so a name holding both heavy and rifle
                       // gets the heavy tracer. A name with none of the words, such as
                       // bullet_light, falls through to the smallest one.
                       if (b.find("pellet") != std::string::npos) img = pellets_tracer(64, 18);
                       else if (b.find("coil") != std::string::npos) img = coil_tracer(64, 14, c.seed ^ fnv1a(b));
                       else if (b.find("heavy") != std::string::npos) img = tracer(80, 14, 0xFFE0B0, 0xFF6A20, 5);
                       else if (b.find("rifle") != std::string::npos) img = tracer(72, 10, 0xFFF0C0, 0xFF9A30, 3.5f);
                       else img = tracer(56, 8, 0xFFF8D0, 0xFFC060, 2.5f);
                       sink.image("tracers/" + b, img);
                     }});
}

}  // namespace assetgen
