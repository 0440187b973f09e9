// Pictograms on a 100 x 100 box: plain filled shapes, holes cut by reversed contours.
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "style.h"

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Path R(float x, float y, float w, float h, float r = 0) { return r > 0 ? rounded_rect(x, y, w, h, r) : rect(x, y, w, h); }
Path C(float x, float y, float r) { return circle({x, y}, r); }
Path P(std::vector<V2> pts) { return polygon(pts); }
// The polyline is always left open. With round set to false the ends are cut flush at the end
// points and the corners get mitres.
Path S(std::vector<V2> pts, float w, bool round = true) { return stroke(pts, w, false, round); }
// Union by listing the contours together. Parts may overlap, because the rasterizer clamps a
// winding of 2 to full coverage. A hole inside one part survives only where no other part lies
// over it, since the added part brings the winding from 0 back to 1.
Path U(std::initializer_list<Path> parts) {
  Path p;
  for (const auto& q : parts) p.add(q);
  return p;
}
// Each hole contour subtracts 1 from the winding, so the outer path must not overlap itself where
// a hole goes: 2 - 1 would still be filled. Overlapping holes are harmless; at the centre of
// "heal" the two bars give 1 - 2 = -1, which clamps to empty.
Path H(Path outer, std::initializer_list<Path> holes) {
  Path h;
  for (const auto& q : holes) h.add(q);
  return with_hole(std::move(outer), h);
}

// The figure scales about (cx, cy), reaching from cy - 29s to cy + 22s and 20s to each side. The
// head ends at cy - 7s and the shoulders start at cy - 4s, which leaves a 3s gap as the neck.
Path person(float cx, float cy, float s) {
  return U({C(cx, cy - 18 * s, 11 * s), P({{cx - 20 * s, cy + 22 * s}, {cx - 17 * s, cy + 2 * s}, {cx - 8 * s, cy - 4 * s},
                                          {cx + 8 * s, cy - 4 * s}, {cx + 17 * s, cy + 2 * s}, {cx + 20 * s, cy + 22 * s}})});
}

// The top edge peaks 4 units above y0, so the shape is slightly taller than the box passed in. For
// (20, 14, 80, 90) the right side curves from (80, 14) through controls (80, 55.8) and (62, 82) to
// the tip at (50, 90), and the left side mirrors it.
Path shield_shape(float x0, float y0, float x1, float y1) {
  float cx = (x0 + x1) / 2;
  std::vector<V2> pts{{x0, y0}, {cx, y0 - 4}, {x1, y0}};
  auto right = bezier({x1, y0}, {x1, y0 + (y1 - y0) * 0.55f}, {cx + (x1 - x0) * 0.2f, y1 - 8}, {cx, y1}, 14);
  // bezier returns both of its ends, and (x1, y0) is already in the list, so the first sample is
  // skipped.
  pts.insert(pts.end(), right.begin() + 1, right.end());
  auto left = bezier({cx, y1}, {cx - (x1 - x0) * 0.2f, y1 - 8}, {x0, y0 + (y1 - y0) * 0.55f}, {x0, y0}, 14);
  // Here both ends are dropped: the tip was added by the right side, and (x0, y0) is the first
  // point of the contour, which closes by itself.
  pts.insert(pts.end(), left.begin() + 1, left.end() - 1);
  return P(pts);
}

Path gear(float cx, float cy, float r, int teeth) {
  Path p = C(cx, cy, r);
  for (int i = 0; i < teeth; ++i) {
    float a = 2 * kPi * i / teeth;
    // The tooth is modelled pointing up from the origin, so it has to be rotated before it is
    // moved to the centre. With r = 30 it covers y from -40 to -24; the inner 6 units sink into
    // the disc so that no gap opens where the rim curves away.
    Path t = rect(-6, -r - 10, 12, 16).transformed(Affine::rotate(a).then(Affine::translate(cx, cy)));
    p.add(t);
  }
  // The hub hole has a radius of 12 when r = 30, well short of the teeth, which start 24 from the
  // centre. The winding there is therefore 1 and the hole cuts through.
  return H(p, {C(cx, cy, r * 0.4f)});
}

// The tip lands exactly on x1. The shaft ends at x1 - 1.2t and the head begins at x1 - 2.2t, so
// they overlap by t and leave no seam. For x0 = 12, x1 = 86 and t = 10 the shaft runs from 12 to
// 74 and the head from 64 to 86.
Path arrow_right(float y, float x0, float x1, float t) {
  return U({R(x0, y - t / 2, x1 - x0 - t * 1.2f, t), P({{x1 - t * 2.2f, y - t * 1.6f}, {x1, y}, {x1 - t * 2.2f, y + t * 1.6f}})});
}

Path magnifier(bool plus) {
  // The handle starts about 28.3 from the lens centre, inside the 20 to 30 band. Its round cap of
  // radius 6.5 reaches in to about 21.8, so it joins the rim without showing in the lens.
  Path p = U({ring({42, 42}, 20, 30), S({{62, 62}, {84, 84}}, 13)});
  p.add(R(31, 39, 22, 7, 2));
  if (plus) p.add(R(38.5f, 31, 7, 22, 2));
  return p;
}

Path crescent() {
  // The outer circle minus an offset circle, traced as one outline.
  std::vector<V2> pts;
  // The centres are about 17.2 apart, which is more than r - r2 = 6 and less than r + r2 = 62, so
  // the circles cross at two points. The tracing below relies on that; otherwise there would be no
  // two arcs to join.
  const V2 c{50, 50}, c2{64, 40};
  const float r = 34, r2 = 28;
  for (int i = 0; i <= 64; ++i) {
    float a = 2 * kPi * i / 64;
    V2 p{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    if (length(p - c2) >= r2) pts.push_back(p);
  }
  std::vector<V2> inner;
  // The inner arc is walked backwards so that it starts near the end of the outer arc and returns
  // to its beginning. Walked forwards, the joined outline would cross itself.
  for (int i = 64; i >= 0; --i) {
    float a = 2 * kPi * i / 64;
    V2 p{c2.x + std::cos(a) * r2, c2.y + std::sin(a) * r2};
    if (length(p - c) <= r) inner.push_back(p);
  }
  // Start the outline just after the gap so that the two arcs join in order.
  std::vector<V2> outline;
  // Neighbouring samples on the outer circle are about 3.3 units apart, so a step over 6 can only
  // be the cut. With these circles the cut spans angle 0, so pts already runs unbroken from sample
  // 4 to sample 47 and gap stays 0; the search matters when circles are moved so that the cut
  // falls mid-list.
  size_t gap = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    if (length(pts[i] - pts[i - 1]) > 6) gap = i;
  for (size_t i = 0; i < pts.size(); ++i) outline.push_back(pts[(gap + i) % pts.size()]);
  outline.insert(outline.end(), inner.begin(), inner.end());
  return P(outline);
}

Path sun(float cx, float cy, float r, int rays) {
  Path p = C(cx, cy, r);
  for (int i = 0; i < rays; ++i) {
    float a = 2 * kPi * i / rays;
    // The cap radius of 3.5 widens each ray's reach at both ends: for r = 20 the rays cover 24.5
    // to 41.5 from the centre, which leaves a 4.5 gap around the disc.
    p.add(capsule({cx + std::cos(a) * (r + 8), cy + std::sin(a) * (r + 8)},
                  {cx + std::cos(a) * (r + 18), cy + std::sin(a) * (r + 18)}, 3.5f));
  }
  return p;
}

// Maps each id to a function that builds its path on demand. The transparent comparator lets find
// take a string_view without making a std::string first.
const std::map<std::string, std::function<Path()>, std::less<>>& table() {
  // Built once on the first call and kept for the rest of the program, so the returned reference
  // stays valid.
  static const std::map<std::string, std::function<Path()>, std::less<>> t = {
      {"pause", [] { return U({R(24, 18, 18, 64, 3), R(58, 18, 18, 64, 3)}); }},
      {"play", [] { return P({{28, 15}, {84, 50}, {28, 85}}); }},
      {"speed_1", [] { return P({{34, 20}, {70, 50}, {34, 80}}); }},
      {"speed_2", [] { return U({P({{14, 20}, {48, 50}, {14, 80}}), P({{50, 20}, {84, 50}, {50, 80}})}); }},
      {"speed_3", [] {
         // Three triangles 28 wide with 2 units between them, at 6 to 34, 36 to 64 and 66 to 94,
         // fill the width of the box.
         return U({P({{6, 24}, {34, 50}, {6, 76}}), P({{36, 24}, {64, 50}, {36, 76}}), P({{66, 24}, {94, 50}, {66, 76}})});
       }},
      {"pda", [] { return H(R(22, 8, 56, 84, 9), {R(30, 17, 40, 46, 3), C(50, 77, 6)}); }},
      {"inventory", [] {
         // The strap's ends sit at y = 28, below the bag's top edge at 26, so the two shapes fuse.
         return U({H(R(20, 26, 60, 64, 13), {R(32, 56, 36, 20, 5)}), S(bezier({36, 28}, {38, 8}, {62, 8}, {64, 28}), 7)});
       }},
      // A medical cross cut out of a disc, so that it never reads as the plain plus.
      {"heal", [] { return H(C(50, 50, 40), {U({R(41, 22, 18, 56, 2), R(22, 41, 56, 18, 2)})}); }},
      {"save", [] { return H(R(15, 15, 70, 70, 7), {R(28, 52, 44, 28, 3), R(34, 15, 28, 20)}); }},
      {"menu", [] { return U({R(18, 22, 64, 11, 4), R(18, 44.5f, 64, 11, 4), R(18, 67, 64, 11, 4)}); }},
      {"journal", [] { return H(R(20, 10, 60, 80, 6), {R(26, 10, 3, 80), R(36, 24, 36, 7), R(36, 38, 36, 6), R(36, 50, 26, 6)}); }},
      {"tasks", [] {
         // The tick lies within the sheet's cut-out: the winding goes 1 - 1 + 1 = 1, so it is
         // drawn inside the empty area.
         return U({H(R(20, 16, 60, 76, 6), {R(28, 28, 44, 56, 3)}), R(37, 8, 26, 14, 4), S({{36, 56}, {46, 68}, {64, 42}}, 8)});
       }},
      {"perks", [] {
         // The slope makes each 11-wide band about 14 tall, so the 20-unit spacing leaves some 6
         // units clear between chevrons.
         return U({S({{22, 46}, {50, 24}, {78, 46}}, 11, false), S({{22, 66}, {50, 44}, {78, 66}}, 11, false),
                   S({{22, 86}, {50, 64}, {78, 86}}, 11, false)});
       }},
      {"map", [] {
         // The fold lines stop 1 to 2 units short of the sheet's edges, so thin bridges keep the
         // panels connected.
         return H(P({{10, 22}, {36, 13}, {64, 22}, {90, 13}, {90, 78}, {64, 87}, {36, 78}, {10, 87}}),
                  {R(35, 15, 2.5f, 62), R(63, 24, 2.5f, 62)});
       }},
      {"zoom_in", [] { return magnifier(true); }},
      {"zoom_out", [] { return magnifier(false); }},
      {"close", [] { return U({S({{24, 24}, {76, 76}}, 14), S({{76, 24}, {24, 76}}, 14)}); }},
      {"back", [] { return U({P({{10, 50}, {42, 20}, {42, 80}}), R(40, 40, 48, 20, 3)}); }},
      {"arrow_left", [] { return S({{62, 18}, {32, 50}, {62, 82}}, 14); }},
      {"arrow_right", [] { return S({{38, 18}, {68, 50}, {38, 82}}, 14); }},
      {"arrow_up", [] { return S({{18, 62}, {50, 32}, {82, 62}}, 14); }},
      {"arrow_down", [] { return S({{18, 38}, {50, 68}, {82, 38}}, 14); }},
      {"plus", [] { return U({R(42, 16, 16, 68, 3), R(16, 42, 68, 16, 3)}); }},
      {"minus", [] { return R(16, 42, 68, 16, 3); }},
      {"check", [] { return S({{18, 52}, {41, 75}, {82, 27}}, 14); }},
      {"money", [] {
         // The stroke shows just the top and right edges of a second note behind the first, set
         // clear of it so that the two do not merge.
         return U({S({{22, 18}, {92, 18}, {92, 60}}, 5, false), H(R(8, 28, 78, 46, 5), {C(47, 51, 12), C(20, 40, 4), C(74, 62, 4)})});
       }},
      {"influence", [] { return U({R(20, 8, 7, 84, 2), P({{27, 12}, {84, 20}, {68, 35}, {84, 50}, {27, 46}})}); }},
      {"exp", [] { return star({50, 52}, 5, 42, 18); }},
      {"level", [] { return H(shield_shape(20, 14, 80, 90), {P({{32, 44}, {50, 30}, {68, 44}, {68, 54}, {50, 40}, {32, 54}})}); }},
      {"population", [] { return U({person(27, 52, 0.8f), person(73, 52, 0.8f), person(50, 58, 1.05f)}); }},
      {"ad", [] {
         return U({H(R(10, 16, 80, 56, 6), {R(17, 23, 66, 42, 3)}), P({{42, 32}, {62, 44}, {42, 56}}), R(40, 72, 20, 6),
                   R(28, 78, 44, 7, 3)});
       }},
      {"turbo", [] { return P({{58, 6}, {20, 56}, {46, 56}, {36, 94}, {80, 40}, {54, 40}, {66, 6}}); }},
      {"sound", [] {
         // Angle 0 points right, so a range symmetric about 0 makes the waves open away from the
         // speaker.
         return U({P({{12, 38}, {30, 38}, {54, 18}, {54, 82}, {30, 62}, {12, 62}}), arc_band({54, 50}, 14, 21, -0.9f, 0.9f),
                   arc_band({54, 50}, 28, 35, -0.9f, 0.9f)});
       }},
      {"music", [] {
         return U({ellipse({34, 74}, 15, 11, -0.4f), R(41, 16, 8, 58), P({{41, 16}, {78, 26}, {78, 44}, {49, 34}}),
                   ellipse({72, 64}, 12, 9, -0.4f), R(76, 30, 6, 34)});
       }},
      {"settings", [] { return gear(50, 50, 30, 8); }},
      {"trash", [] {
         return U({R(20, 18, 60, 9, 2), R(40, 10, 20, 9, 2),
                   H(P({{25, 31}, {75, 31}, {69, 90}, {31, 90}}), {R(36, 40, 6, 40, 2), R(47, 40, 6, 40, 2), R(58, 40, 6, 40, 2)})});
       }},
      {"exchange", [] {
         Path a = arrow_right(32, 12, 86, 10);
         // Mirroring maps x to 100 - x, so the arrow from 12 to 86 becomes one from 88 to 14.
         // transformed reverses the mirrored contours, which keeps them additive.
         Path b = arrow_right(68, 12, 86, 10).transformed(Affine::scale(-1, 1).then(Affine::translate(100, 0)));
         return U({a, b});
       }},
      {"interact", [] { return U({H(R(10, 14, 80, 54, 15), {C(32, 41, 6), C(50, 41, 6), C(68, 41, 6)}), P({{26, 62}, {20, 88}, {46, 64}})}); }},
      {"make_base", [] {
         // The door's bottom edge matches the wall's at y = 90, so the opening reaches the ground.
         return U({H(P({{50, 30}, {86, 58}, {78, 58}, {78, 90}, {22, 90}, {22, 58}, {14, 58}}), {R(43, 68, 14, 22)}),
                   R(48, 6, 5, 28), P({{53, 7}, {78, 13}, {53, 20}})});
       }},
      {"travel", [] { return U({R(12, 12, 11, 76, 2), S({{23, 12}, {44, 12}}, 6, false), S({{23, 88}, {44, 88}}, 6, false), arrow_right(50, 32, 92, 14)}); }},
      {"day", [] { return sun(50, 50, 20, 8); }},
      {"night", [] { return crescent(); }},
      {"evening", [] {
         // With y pointing down, angles from pi to 2 pi trace the upper half, giving a half disc
         // that ends 2 units above the horizon bar.
         Path p = U({arc_band({50, 66}, 0.5f, 24, kPi, 2 * kPi), R(8, 68, 84, 7, 3)});
         for (int i = 0; i < 5; ++i) {
           // The half turn is split into five sectors of 36 degrees with a ray in the middle of
           // each, at 198, 234, 270, 306 and 342 degrees, so no ray lies along the horizon.
           float a = kPi + kPi * (i + 0.5f) / 5;
           p.add(capsule({50 + std::cos(a) * 32, 66 + std::sin(a) * 32}, {50 + std::cos(a) * 42, 66 + std::sin(a) * 42}, 3.5f));
         }
         return U({p, R(22, 82, 56, 6, 3)});
       }},
      {"contacts", [] { return U({person(36, 56, 1.1f), H(R(56, 10, 38, 28, 8), {C(67, 24, 3.5f), C(75, 24, 3.5f), C(83, 24, 3.5f)}), P({{62, 34}, {58, 46}, {72, 36}})}); }},
      // Two fighters under a commander's star; population is the plain crowd of three.
      {"squads", [] { return U({person(30, 62, 0.85f), person(70, 62, 0.85f), star({50, 20}, 5, 15, 6.5f)}); }},
      {"info", [] { return H(C(50, 50, 44), {C(50, 28, 8), R(43, 42, 14, 36, 4)}); }},
      {"clock", [] { return U({ring({50, 50}, 33, 43), R(46.5f, 22, 7, 31, 3), R(46.5f, 46.5f, 26, 7, 3)}); }},
      {"radiation", [] {
         Path p = C(50, 50, 9);
         for (int i = 0; i < 3; ++i) {
           // The first blade is centred straight up and the others follow at 120 degrees. Each is
           // 60 degrees wide, so blades and gaps are equal.
           float a = -kPi / 2 + i * 2 * kPi / 3;
           p.add(arc_band({50, 50}, 14, 42, a - kPi / 6, a + kPi / 6));
         }
         return p;
       }},
      {"hunger", [] {
         return U({R(27, 44, 7, 46, 3), R(20, 10, 4, 32, 2), R(28.5f, 10, 4, 32, 2), R(37, 10, 4, 32, 2), R(20, 36, 21, 10, 4),
                   P({{62, 8}, {76, 10}, {76, 90}, {67, 90}, {67, 58}, {60, 52}})});
       }},
      {"health", [] { return U({C(34, 38, 18), C(66, 38, 18), P({{17, 44}, {83, 44}, {50, 84}})}); }},
      {"armour", [] { return shield_shape(18, 12, 82, 92); }},
      {"protection", [] { return H(shield_shape(18, 12, 82, 92), {S({{34, 50}, {46, 62}, {68, 38}}, 9)}); }},
      {"damage", [] {
         return U({ring({50, 50}, 25, 33), R(46.5f, 6, 7, 24, 2), R(46.5f, 70, 7, 24, 2), R(6, 46.5f, 24, 7, 2), R(70, 46.5f, 24, 7, 2), C(50, 50, 7)});
       }},
      {"credits", [] { return U({ring({50, 50}, 34, 43), H(C(50, 50, 28), {P({{50, 34}, {62, 50}, {50, 66}, {38, 50}})})}); }},
      {"lock", [] {
         // The band's ends span x 28 to 37 and 63 to 72, exactly the widths of the two legs, which
         // carry the shackle down into the body.
         return U({arc_band({50, 40}, 13, 22, kPi, 2 * kPi), R(28, 38, 9, 8), R(63, 38, 9, 8),
                   H(R(22, 44, 56, 46, 7), {C(50, 62, 6.5f), R(47, 62, 6, 16, 2)})});
       }},
      {"shelter", [] { return U({arc_band({50, 74}, 28, 40, kPi, 2 * kPi), R(4, 74, 92, 10, 3), person(50, 66, 0.55f)}); }},
      {"loot", [] { return U({R(8, 20, 84, 16, 3), H(R(14, 38, 72, 50, 3), {R(14, 56, 72, 4), R(42, 44, 16, 9, 2)})}); }},
      {"campaign", [] { return H(U({C(50, 38, 28), P({{27, 52}, {73, 52}, {50, 94}})}), {C(50, 38, 11)}); }},
      {"fight", [] {
         return U({S({{16, 84}, {80, 20}}, 9, false), S({{20, 20}, {84, 84}}, 9, false), R(8, 70, 22, 10, 3).transformed(Affine::translate(0, 0)),
                   capsule({10, 90}, {26, 74}, 7), capsule({74, 74}, {90, 90}, 7)});
       }},
      {"survival", [] {
         Path p;
         for (int i = 0; i < 3; ++i) {
           float x = 26 + i * 20;
           p.add(stroke(bezier({x, 10}, {x + 14, 40}, {x - 4, 70}, {x + 6, 92}, 16), 9 - i * 0.5f, false, true));
         }
         return p;
       }},
      {"side_task", [] { return H(R(14, 26, 72, 60, 4), {R(46, 26, 8, 60), R(14, 40, 72, 4)}); }},
      {"weapon", [] {
         return U({R(50, 37, 46, 7, 2), P({{20, 33}, {62, 33}, {62, 50}, {42, 50}, {37, 64}, {28, 64}, {31, 50}, {20, 50}}),
                   P({{2, 37}, {22, 33}, {22, 52}, {5, 60}}), P({{44, 50}, {53, 50}, {58, 68}, {49, 70}})});
       }},
      {"armour_class", [] {
         return H(P({{30, 10}, {42, 10}, {50, 22}, {58, 10}, {70, 10}, {86, 28}, {78, 48}, {78, 90}, {22, 90}, {22, 48}, {14, 28}}),
                  {R(30, 56, 14, 14, 2), R(56, 56, 14, 14, 2)});
       }},
      {"equip", [] { return U({arc_band({50, 30}, 10, 17, kPi, 2 * kPi), H(R(12, 28, 76, 58, 8), {R(44, 40, 12, 34, 2), R(33, 51, 34, 12, 2)})}); }},
      {"artifact", [] {
         // The top point is 46 from the ring's centre and the lower corners about 42.4, so the
         // crystal meets the 40 to 45 ring and the parts hold together.
         return U({P({{50, 6}, {78, 36}, {64, 92}, {36, 92}, {22, 36}}), ring({50, 52}, 40, 45)});
       }},
      {"restart", [] { return U({arc_band({50, 52}, 24, 35, -0.35f * kPi, 1.25f * kPi), P({{74, 8}, {90, 40}, {58, 38}})}); }},
      {"pencil", [] { return U({capsule({26, 74}, {76, 24}, 10), P({{12, 90}, {18, 66}, {34, 82}})}); }},
      {"hire", [] { return U({person(40, 56, 1.1f), R(70, 22, 8, 30, 2), R(59, 33, 30, 8, 2)}); }},
      {"dismiss", [] { return U({person(40, 56, 1.1f), R(59, 33, 30, 8, 2)}); }},
      {"document", [] { return H(P({{20, 8}, {62, 8}, {80, 26}, {80, 92}, {20, 92}}), {R(30, 36, 40, 6), R(30, 50, 40, 6), R(30, 64, 28, 6)}); }},
      {"legend", [] { return U({P({{12, 34}, {32, 52}, {50, 22}, {68, 52}, {88, 34}, {80, 78}, {20, 78}}), R(20, 82, 60, 8, 2)}); }},
      {"detector", [] { return U({H(R(26, 28, 48, 64, 8), {R(34, 38, 32, 22, 3), C(50, 76, 6)}), R(58, 6, 6, 24, 2), C(61, 8, 5)}); }},
      {"blowout", [] {
         Path p = C(50, 50, 14);
         // Each arc sweeps about 266 degrees and starts one radian after the last, so the openings
         // spiral. The largest radius, 49, still fits the box.
         for (int i = 0; i < 3; ++i) p.add(arc_band({50, 50}, 22 + i * 11, 27 + i * 11, -kPi / 2 + i, kPi / 2 + i + 1.5f));
         return p;
       }},
  };
  return t;
}

}  // namespace

// The path is built anew on each call, and an unknown id gives an empty path rather than an error.
Path pictogram(std::string_view id) {
  const auto& t = table();
  auto it = t.find(id);
  return it == t.end() ? Path{} : it->second();
}

// The ids come out in the map's sorted order, not the order in which the table lists them.
const std::vector<std::string>& pictogram_ids() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (const auto& [k, f] : table()) v.push_back(k);
    return v;
  }();
  return ids;
}

Image pictogram_icon(std::string_view id, int size, RGBA colour, float margin) {
  Image img(size, size);
  // margin is a fraction of size taken off each side, so it must stay below 0.5. For size 64 and
  // margin 0.125, inner is 48, the scale is 0.48 and the offset 8, which puts box corner (100,
  // 100) at pixel 56.
  float inner = size * (1 - 2 * margin);
  Path p = pictogram(id).transformed(Affine::scale(inner / 100, inner / 100).then(Affine::translate(size * margin, size * margin)));
  fill(img, p, colour);
  // outline and drop_shadow receive the image but not the path, so the fill has to come first.
  // Sizes below 48 keep an outline of 1.
  outline(img, std::max(1.0f, size / 48.0f), hex(pal::ink, 0.85f));
  drop_shadow(img, size / 24.0f, {0, size / 40.0f}, 0.55f);
  return img;
}

}  // namespace assetgen
