/*
 * Turns outlines into anti-aliased pixels. Builders such as polygon, ellipse and stroke make
 * contours of positive signed area, transforms keep that sign, and with_hole adds reversed
 * contours that count as negative. rasterize sums the signed area of each edge into a coverage
 * mask clipped to the picture, and the fill functions blend a colour or paint through that mask.
 * Orientation is the shared contract: a contour wound the other way subtracts, so raw points
 * should go through polygon or oriented first.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

constexpr float kPi = std::numbers::pi_v<float>;
// Positive-area contours accumulate to this sign; holes (reversed contours) subtract, and any
// net negative winding is simply empty.
constexpr float kWindingSign = -1.0f;

// Order matters: scale(2, 2).then(translate(10, 0)) takes x = 3 to 16, while the reverse order
// gives 26.
Affine Affine::then(const Affine& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx,
          o.b * tx + o.d * ty + o.ty};
}
Affine Affine::rotate(float r) {
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Path& Path::add(Contour c) {
  // Fewer than three points enclose no area, so such a contour is dropped silently.
  if (c.size() >= 3) contours.push_back(std::move(c));
  return *this;
}
Path& Path::add(const Path& p) {
  // Contours are copied with their orientation untouched, so holes remain holes.
  for (const auto& c : p.contours) contours.push_back(c);
  return *this;
}
Path Path::transformed(const Affine& t) const {
  Path out;
  for (const auto& c : contours) {
    Contour n;
    n.reserve(c.size());
    for (V2 p : c) n.push_back(t.apply(p));
    // A mirroring transform flips orientation; keep the parts adding up.
    if ((t.a * t.d - t.b * t.c) < 0) std::reverse(n.begin(), n.end());
    out.contours.push_back(std::move(n));
  }
  return out;
}

// The modulo closes the contour, so the first point need not be repeated. With y down, positive
// means clockwise on screen; a 2 x 3 rect gives 6.
float signed_area(const Contour& c) {
  float s = 0;
  for (size_t i = 0; i < c.size(); ++i) s += cross(c[i], c[(i + 1) % c.size()]);
  return s * 0.5f;
}
Contour reversed(Contour c) {
  std::reverse(c.begin(), c.end());
  return c;
}
Contour oriented(Contour c) { return signed_area(c) < 0 ? reversed(std::move(c)) : c; }

Path polygon(const std::vector<V2>& pts) { return Path().add(oriented(pts)); }

Path rect(float x, float y, float w, float h) { return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }

// Enough sides that the polygon strays less than a tenth of a pixel from the true curve.
static int segments_for(float r) {
  // The tolerance applies in the units the shape is built in, so later scaling enlarges the error
  // too. A radius of 10 gives 25 sides.
  if (r <= 0.1f) return 8;
  float n = kPi / std::acos(std::max(-1.0f, 1.0f - 0.08f / r));
  return std::clamp(static_cast<int>(std::ceil(n)), 12, 360);
}

Path rounded_rect(float x, float y, float w, float h, float r) {
  // Capping at half the shorter side turns too large a radius into a pill shape instead of
  // crossing corners.
  r = std::min({r, w * 0.5f, h * 0.5f});
  if (r <= 0.01f) return rect(x, y, w, h);
  Contour c;
  int n = std::max(3, segments_for(r) / 4);
  // Centres and start angles run in the same clockwise order from the top right, so the straight
  // sides appear by joining one corner's last point to the next one's first.
  V2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= n; ++i) {
      float a = starts[k] + (kPi / 2) * i / n;
      c.push_back({centres[k].x + std::cos(a) * r, centres[k].y + std::sin(a) * r});
    }
  return Path().add(oriented(c));
}

Path ellipse(V2 c, float rx, float ry, float rotation) {
  Contour pts;
  int n = segments_for(std::max(rx, ry));
  float cs = std::cos(rotation), sn = std::sin(rotation);
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    float ex = std::cos(a) * rx, ey = std::sin(a) * ry;
    pts.push_back({c.x + ex * cs - ey * sn, c.y + ex * sn + ey * cs});
  }
  return Path().add(oriented(pts));
}
Path circle(V2 c, float r) { return ellipse(c, r, r); }

Path ring(V2 c, float ri, float ro) {
  Path p = circle(c, ro);
  // The reversed inner circle cancels the outer one's winding; without an inner radius the result
  // is a full disc.
  if (ri > 0) p.add(reversed(circle(c, ri).contours[0]));
  return p;
}

Path arc_band(V2 c, float ri, float ro, float a0, float a1) {
  Contour pts;
  // Steps scale with the sweep: a half turn at radius 24 takes 39 / 2 + 1, truncated to 20.
  int n = std::max(2, static_cast<int>(segments_for(ro) * std::abs(a1 - a0) / (2 * kPi)) + 1);
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    pts.push_back({c.x + std::cos(a) * ro, c.y + std::sin(a) * ro});
  }
  // Returning along the inner radius closes the band as a single contour.
  for (int i = n; i >= 0; --i) {
    float a = a0 + (a1 - a0) * i / n;
    pts.push_back({c.x + std::cos(a) * ri, c.y + std::sin(a) * ri});
  }
  return Path().add(oriented(pts));
}

Path star(V2 c, int points, float ro, float ri, float rotation) {
  Contour pts;
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn makes the first outer point face up when rotation is 0.
    float a = rotation - kPi / 2 + kPi * i / points;
    float r = (i % 2 == 0) ? ro : ri;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Path().add(oriented(pts));
}

Path capsule(V2 a, V2 b, float r) { return stroke({a, b}, r * 2, false, true); }

Path stroke(const std::vector<V2>& pts, float width, bool closed, bool round) {
  Path p;
  float hw = width * 0.5f;
  size_t n = pts.size();
  if (n == 0) return p;
  if (n == 1) return circle(pts[0], hw);
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    V2 a = pts[i], b = pts[(i + 1) % n];
    V2 d = normalized(b - a);
    // Coincident points have no direction, so they add no quad.
    if (length(b - a) < 1e-6f) continue;
    V2 nrm = perp(d) * hw;
    p.add(oriented({a + nrm, b + nrm, b - nrm, a - nrm}));
  }
  // Joins (and caps) keep corners closed: discs when round, mitre wedges otherwise.
  for (size_t i = 0; i < n; ++i) {
    bool end = !closed && (i == 0 || i == n - 1);
    if (round) {
      p.add(circle(pts[i], hw));
    } else if (!end) {
      V2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
      V2 d0 = normalized(cur - prev), d1 = normalized(next - cur);
      float turn = cross(d0, d1);
      if (std::abs(turn) < 1e-4f) continue;
      // The wedge goes on the outside of the bend; on the inside the two quads already overlap.
      V2 side = turn > 0 ? perp(d0) * -hw : perp(d0) * hw;
      V2 side1 = turn > 0 ? perp(d1) * -hw : perp(d1) * hw;
      V2 mid = normalized(side + side1);
      // For a right angle the cosine is about 0.707 and the tip lies 1.41 hw out. The floor of
      // 0.25 limits sharp bends to 4 hw.
      float cosh = std::max(0.25f, dot(normalized(side), mid));
      V2 tip = cur + mid * (hw / cosh);
      p.add(oriented({cur, cur + side, tip, cur + side1}));
    }
  }
  return p;
}

std::vector<V2> bezier(V2 p0, V2 p1, V2 p2, int steps) {
  std::vector<V2> out;
  for (int i = 0; i <= steps; ++i) {
    // steps is a divisor, so it must be at least 1; the result has steps + 1 points.
    float t = static_cast<float>(i) / steps, u = 1 - t;
    out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
  return out;
}
std::vector<V2> bezier(V2 p0, V2 p1, V2 p2, V2 p3, int steps) {
  std::vector<V2> out;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return out;
}

Path with_hole(Path outer, const Path& hole) {
  // Orienting before reversing makes the result independent of how the caller wound the hole.
  for (const auto& c : hole.contours) outer.contours.push_back(reversed(oriented(c)));
  return outer;
}

// Signed-area accumulation: each edge deposits, per pixel row, the area it sweeps to its right;
// a running sum along the row then gives the winding coverage of every pixel exactly.
Mask rasterize(const Path& path, int width, int height) {
  Mask m;
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (const auto& c : path.contours)
    for (V2 p : c) {
      minx = std::min(minx, p.x);
      miny = std::min(miny, p.y);
      maxx = std::max(maxx, p.x);
      maxy = std::max(maxy, p.y);
    }
  // An empty path, or one wholly outside the picture, returns a mask of zero size, which the fill
  // loops pass over.
  if (path.contours.empty()) return m;
  int x0 = std::clamp(static_cast<int>(std::floor(minx)), 0, width);
  int y0 = std::clamp(static_cast<int>(std::floor(miny)), 0, height);
  int x1 = std::clamp(static_cast<int>(std::ceil(maxx)) + 1, 0, width);
  int y1 = std::clamp(static_cast<int>(std::ceil(maxy)) + 1, 0, height);
  if (x1 <= x0 || y1 <= y0) return m;
  m.x0 = x0;
  m.y0 = y0;
  m.w = x1 - x0;
  m.h = y1 - y0;
  // An edge clamped at the right lands in columns w and w + 1, so two spare cells keep those
  // writes inside the row. The running sum never reads them.
  const int stride = m.w + 2;
  std::vector<float> acc(static_cast<size_t>(stride) * m.h, 0.0f);
  const float fw = static_cast<float>(m.w);

  auto line = [&](V2 p0, V2 p1) {
    p0 = p0 - V2{static_cast<float>(x0), static_cast<float>(y0)};
    p1 = p1 - V2{static_cast<float>(x0), static_cast<float>(y0)};
    // A horizontal edge sweeps no area and would divide by zero below.
    if (p0.y == p1.y) return;
    float dir = 1;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1;
    }
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    int ys = std::max(0, static_cast<int>(std::floor(p0.y)));
    int ye = std::min(m.h, static_cast<int>(std::ceil(p1.y)));
    for (int y = ys; y < ye; ++y) {
      float ya = std::max(static_cast<float>(y), p0.y), yb = std::min(static_cast<float>(y + 1), p1.y);
      float dy = yb - ya;
      if (dy <= 0) continue;
      // Edges left of the mask are moved to column 0 rather than dropped, because their winding
      // still counts for all pixels to their right.
      float xa = std::clamp(p0.x + dxdy * (ya - p0.y), 0.0f, fw + 0.999f);
      float xb = std::clamp(p0.x + dxdy * (yb - p0.y), 0.0f, fw + 0.999f);
      float d = dy * dir;
      float* row = &acc[static_cast<size_t>(y) * stride];
      float lo = std::min(xa, xb), hi = std::max(xa, xb);
      int loi = static_cast<int>(lo);
      int hii = static_cast<int>(std::ceil(hi));
      if (hii <= loi + 1) {
        // The edge stays in one column. From x = 2.2 to 2.6 over a full row xm is 0.4, so column 2
        // gets 0.6 and column 3 the remaining 0.4.
        float xm = 0.5f * (xa + xb) - loi;
        row[loi] += d * (1 - xm);
        row[loi + 1] += d * xm;
      } else {
        float s = 1.0f / (hi - lo);
        float f0 = lo - loi;
        // Across several columns, the first and last pixels get triangles and those between rise
        // by s each. From x = 2.5 to 4.5 with d = 1 the deposits are 0.0625, 0.4375, 0.4375 and
        // 0.0625, which sum to 0.0625, 0.5, 0.9375 and 1.
        float a0 = 0.5f * s * (1 - f0) * (1 - f0);
        float f1 = hi - hii + 1;
        float am = 0.5f * s * f1 * f1;
        row[loi] += d * a0;
        if (hii == loi + 2) {
          row[loi + 1] += d * (1 - a0 - am);
        } else {
          float a1 = s * (1.5f - f0);
          row[loi + 1] += d * (a1 - a0);
          for (int xi = loi + 2; xi < hii - 1; ++xi) row[xi] += d * s;
          float a2 = a1 + (hii - loi - 3) * s;
          // The deposits of a row must total d, or the error would smear across all pixels to the
          // right; this cell takes what is left.
          row[hii - 1] += d * (1 - a2 - am);
        }
        row[hii] += d * am;
      }
    }
  };

  for (const auto& c : path.contours)
    for (size_t i = 0; i < c.size(); ++i) line(c[i], c[(i + 1) % c.size()]);

  m.cov.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
  for (int y = 0; y < m.h; ++y) {
    float s = 0;
    const float* row = &acc[static_cast<size_t>(y) * stride];
    float* out = &m.cov[static_cast<size_t>(y) * m.w];
    for (int x = 0; x < m.w; ++x) {
      s += row[x];
      // Clamping merges overlaps, where the winding exceeds 1, and empties areas where holes
      // outweigh the fill.
      out[x] = std::clamp(s * kWindingSign, 0.0f, 1.0f);
    }
  }
  return m;
}

void fill_mask(Image& img, const Mask& m, const Paint& paint, float opacity) {
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float c = m.cov[static_cast<size_t>(y) * m.w + x] * opacity;
      if (c <= 0.0005f) continue;
      int px = x + m.x0, py = y + m.y0;
      // There is no bounds check, so the mask must have been rasterized for a picture no larger
      // than img.
      RGBA& d = img.at(px, py);
      d = over(d, paint(px + 0.5f, py + 0.5f) * c);
    }
}

// Blends like fill_mask but with one fixed colour, without a paint call per pixel.
void fill(Image& img, const Path& path, RGBA colour) {
  Mask m = rasterize(path, img.w, img.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float c = m.cov[static_cast<size_t>(y) * m.w + x];
      if (c <= 0.0005f) continue;
      RGBA& d = img.at(x + m.x0, y + m.y0);
      d = over(d, colour * c);
    }
}

void fill(Image& img, const Path& path, const Paint& paint) { fill_mask(img, rasterize(path, img.w, img.h), paint); }

Paint solid(RGBA c) {
  return [c](float, float) { return c; };
}
Paint linear_gradient(V2 p0, RGBA c0, V2 p1, RGBA c1) {
  V2 d = p1 - p0;
  // The floor avoids dividing by zero when both points coincide; the paint is then c0 everywhere.
  float len2 = std::max(1e-6f, dot(d, d));
  return [=](float x, float y) {
    float t = std::clamp(dot(V2{x, y} - p0, d) / len2, 0.0f, 1.0f);
    return c0 * (1 - t) + c1 * t;
  };
}
Paint radial_gradient(V2 c, float r, RGBA inner, RGBA outer) {
  return [=](float x, float y) {
    // r must not be 0. Beyond r the outer colour continues unchanged.
    float t = std::clamp(length(V2{x, y} - c) / r, 0.0f, 1.0f);
    return inner * (1 - t) + outer * t;
  };
}

}  // namespace assetgen
