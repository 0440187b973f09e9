// Vector shapes and their anti-aliased fill: paths of closed contours, filled with exact area
// coverage under the non-zero rule (overlapping parts of one path do not add up).
#pragma once

#include <vector>

#include "image.h"

namespace assetgen {

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  V2 apply(V2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine then(const Affine& o) const;  // this first, then o
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(float radians);
};

using Contour = std::vector<V2>;

struct Path {
  std::vector<Contour> contours;

  Path& add(Contour c);
  Path& add(const Path& p);
  Path transformed(const Affine& t) const;
  bool empty() const { return contours.empty(); }
};

// Every builder returns contours of positive signed area, so that the parts of one path add up.
float signed_area(const Contour& c);
Contour reversed(Contour c);
Contour oriented(Contour c);  // turned to positive area

Path polygon(const std::vector<V2>& pts);
Path rect(float x, float y, float w, float h);
Path rounded_rect(float x, float y, float w, float h, float r);
Path circle(V2 c, float r);
Path ellipse(V2 c, float rx, float ry, float rotation = 0);
Path ring(V2 c, float r_inner, float r_outer);
Path arc_band(V2 c, float r_inner, float r_outer, float a0, float a1);  // angles in radians
Path star(V2 c, int points, float r_outer, float r_inner, float rotation = 0);
Path capsule(V2 a, V2 b, float r);
// A polyline of the given width; round joins and caps when `round`, else square-cut segments.
Path stroke(const std::vector<V2>& pts, float width, bool closed = false, bool round = true);
// Quadratic / cubic Bezier samples (including both ends) for building outlines.
std::vector<V2> bezier(V2 p0, V2 p1, V2 p2, int steps = 12);
std::vector<V2> bezier(V2 p0, V2 p1, V2 p2, V2 p3, int steps = 16);
// The path with a hole cut out: `hole` contours are reversed so they subtract.
Path with_hole(Path outer, const Path& hole);

struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> cov;
  float at(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return cov[static_cast<size_t>(y) * w + x];
  }
};

// Coverage of the path over the pixels of a width x height picture (clipped to its bounds).
Mask rasterize(const Path& path, int width, int height);

void fill(Image& img, const Path& path, RGBA colour);
void fill(Image& img, const Path& path, const Paint& paint);
void fill_mask(Image& img, const Mask& m, const Paint& paint, float opacity = 1.0f);

Paint solid(RGBA c);
Paint linear_gradient(V2 p0, RGBA c0, V2 p1, RGBA c1);
Paint radial_gradient(V2 c, float r, RGBA inner, RGBA outer);

}  // namespace assetgen
