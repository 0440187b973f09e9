// Sector pictures drawn from each sector's content: the top-down map (terrain, decay, water,
// roads, obstacles), its night light layer, the per-local previews, the travel-panel picture and
// the global map of all sectors.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "content.h"
#include "noise.h"
#include "registry.h"
#include "style.h"

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMapSize = 1840;  // 2 px per canvas unit over -460..460

// Colours are packed 0xRRGGBB. base, alt and dirt are blended by noise into the bare ground, with
// dirt reused for trampled spots; tree and tree_dark shade the lit and far side of a crown, and
// dead_trees swaps the round crowns for bare branches.
struct Terrain {
  uint32_t base, alt, dirt, tree, tree_dark;
  float tree_density;  // canopies per square ground unit of a "trees" obstacle
  bool dead_trees;
};

// Names are matched exactly and an unknown one falls through to the last row, so a new terrain
// still renders. The order of the values must follow the order of the fields in Terrain.
Terrain terrain_of(const std::string& t) {
  if (t == "swamp") return {0x414C31, 0x2F3B2B, 0x4F4632, 0x3C5229, 0x223019, 5, false};
  if (t == "industrial") return {0x5A5A50, 0x48483E, 0x5E5444, 0x465A30, 0x2A381E, 4, false};
  if (t == "railyard") return {0x57534A, 0x4A463D, 0x5E5040, 0x485C32, 0x2C3A20, 4, false};
  if (t == "forest") return {0x3D4C2D, 0x324026, 0x5A4C34, 0x36522A, 0x1E3018, 9, false};
  if (t == "town") return {0x5B5C4A, 0x4C5040, 0x5E5442, 0x44602E, 0x28401C, 5, false};
  if (t == "wasteland") return {0x6A5E46, 0x56503C, 0x776448, 0x56603A, 0x343C22, 3, false};
  if (t == "lakeshore") return {0x56653E, 0x6A684A, 0x7A6C4C, 0x3E5C2C, 0x243C1A, 6, false};
  if (t == "heart") return {0x4E3C36, 0x3A2C2C, 0x5A4034, 0x4A3A30, 0x2A1E1C, 3, true};
  if (t == "deadwood") return {0x504C3C, 0x3F3C30, 0x5A4E3C, 0x5A5246, 0x36322A, 6, true};
  return {0x5F6B3A, 0x767545, 0x6E5A3E, 0x40602C, 0x26401A, 5, false};  // meadow and anything new
}

// Eased step from 0 at e0 to 1 at e1. Many callers pass e0 > e1 to get a falling edge:
// smooth(1.05, 0.55, x) is 1 up to 0.55 and 0 from 1.05 on. The two bounds must differ, as their
// difference is the divisor.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A float field the size of the picture, for masks that are blurred and thresholded.
struct Field {
  int w, h;
  std::vector<float> v;
  Field(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0f) {}
  float& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
  // Adds the coverage of a mask placed at its own offset. There is no bounds check, so the mask's
  // rectangle must lie inside the field. Overlapping shapes saturate at 1 rather than adding up
  // beyond full coverage.
  void add(const Mask& m) {
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        float& d = at(x + m.x0, y + m.y0);
        d = std::min(1.0f, d + m.cov[static_cast<size_t>(y) * m.w + x]);
      }
  }
  // Box blur of radius r, run down the columns and then along the rows, twice over. Two passes
  // turn the flat box into a tent-shaped falloff that reaches 2r pixels from an edge. A radius of
  // zero or less leaves the field as it is.
  void blur(int r) {
    if (r <= 0) return;
    std::vector<float> line;
    for (int pass = 0; pass < 2; ++pass)
      for (int horiz = 0; horiz < 2; ++horiz) {
        int n = horiz ? w : h, lines = horiz ? h : w;
        line.resize(static_cast<size_t>(n));
        for (int l = 0; l < lines; ++l) {
          auto idx = [&](int i) { return horiz ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l; };
          // The line is copied out first because results are written back in place; reading from v
          // directly would mix blurred values into the window.
          for (int i = 0; i < n; ++i) line[i] = v[idx(i)];
          float acc = 0;
          // Running sum over 2r+1 samples, with indices clamped so that border values repeat
          // instead of darkening the edges. Each step adds the sample entering the window and
          // drops the one leaving, so the cost per pixel doesn't grow with r.
          for (int i = -r; i <= r; ++i) acc += line[std::clamp(i, 0, n - 1)];
          for (int i = 0; i < n; ++i) {
            v[idx(i)] = acc / (2 * r + 1);
            acc += line[std::clamp(i + r + 1, 0, n - 1)] - line[std::clamp(i - r, 0, n - 1)];
          }
        }
      }
  }
};

struct Obb {
  V2 centre, u, v;  // axes: u along the longest edge
  float hu, hv;     // half extents
};

// Box aligned to the longest edge: every point is projected on that edge's direction and its
// perpendicular, and the extremes give centre and half extents. A 2 by 0.5 rectangle yields hu = 1
// and hv = 0.25. Of equally long edges the first wins. The outline must have at least one point.
Obb obb_of(const std::vector<V2>& pts) {
  Obb o{};
  float best = -1;
  for (size_t i = 0; i < pts.size(); ++i) {
    V2 e = pts[(i + 1) % pts.size()] - pts[i];
    if (length(e) > best) {
      best = length(e);
      o.u = normalized(e);
    }
  }
  o.v = perp(o.u);
  float umin = 1e9f, umax = -1e9f, vmin = 1e9f, vmax = -1e9f;
  for (V2 p : pts) {
    umin = std::min(umin, dot(p, o.u));
    umax = std::max(umax, dot(p, o.u));
    vmin = std::min(vmin, dot(p, o.v));
    vmax = std::max(vmax, dot(p, o.v));
  }
  o.hu = (umax - umin) / 2;
  o.hv = (vmax - vmin) / 2;
  // The midpoints are measured along u and v from the origin, so summing the two scaled axes gives
  // the centre back in ordinary coordinates.
  o.centre = o.u * ((umin + umax) / 2) + o.v * ((vmin + vmax) / 2);
  return o;
}

// A point is inside when it lies on the same side of every edge, so either winding works. Points
// on an edge line are skipped by the small tolerance and don't count against it. With a concave
// outline, parts of the interior are rejected too.
bool inside_convex(const std::vector<V2>& poly, V2 p) {
  float sign = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    float c = cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]);
    if (std::abs(c) < 1e-9f) continue;
    if (sign == 0) sign = c;
    else if ((c > 0) != (sign > 0)) return false;
  }
  return true;
}

class MapPainter {
 public:
  // Keeps only a reference to the sector, which must outlive the painter. Everything that drives
  // the picture is derived here, so the same sector, size and seed give the same result.
  MapPainter(const Json& sector, int size, uint64_t seed)
      : s_(sector), size_(size), f_{static_cast<float>(size)}, img_(size, size) {
    const Json& pic = s_.value("picture", Json::object());
    terrain_name_ = pic.value("terrain", "meadow");
    t_ = terrain_of(terrain_name_);
    // A seed in the picture block overrides the sector id, which lets one sector be given another
    // look without changing its number.
    seed_ = seed ^ static_cast<uint64_t>(pic.value("seed", s_.value("IdSector", 0)));
    // The noise functions take an int seed; keeping 15 bits leaves room for the small offsets that
    // each layer adds to get a pattern of its own.
    nseed_ = static_cast<int>(seed_ & 0x7FFF);
    // Depth into the zone from the sector id: sector 0 gives 0, sector 8 about 0.47, and 17 or
    // above gives 1. It dulls roofs and leaves, opens more roof holes and drains the final
    // colours.
    decay_ = std::clamp(s_.value("IdSector", 0) / 17.0f, 0.0f, 1.0f);
    k_ = f_.scale();
  }

  // Layers paint over each other in img_, so the order decides what covers what: roads cross
  // water, obstacles stand on roads, and the colour grading in finish comes last to take in
  // everything. The image is moved out at the end, so call this once per painter.
  Image render() {
    terrain();
    decay_patches();
    water();
    roads();
    ground_marks();
    obstacles();
    sites();
    finish();
    return std::move(img_);
  }

  // Light of the night decoration over a transparent picture of the same size.
  Image night() {
    Image out(size_, size_);
    for (const auto& o : s_.value("night_objects", Json::array())) {
      V2 p = px(o["ground"]);
      std::string kind = o.value("kind", "lamp");
      float r = (kind == "campfire" ? 0.8f : kind == "window" ? 0.3f : 0.6f) * k_;
      uint32_t colour = kind == "campfire" ? 0xFF8A30 : 0xFFE2A0;
      fill(out, circle(p, r), [=](float x, float y) {
        float d = length(V2{x, y} - p) / r;
        // The glow fades with distance from the lamp: alpha is 0.6 in the middle, about 0.2 at
        // half the radius and 0 at the rim, so the circle shows no edge.
        return hex(colour, 0.6f * std::pow(std::max(0.0f, 1.0f - d), 1.6f));
      });
      fill(out, circle(p, r * 0.12f), hex(0xFFF4D8, 0.9f));
    }
    // Some buildings keep a lit window at night, more of them where people live.
    Rng rng(seed_ ^ 0x5151);
    for (const auto& o : s_.value("obstacles", Json::array())) {
      // The kind is tested before the dice are rolled, so only buildings use up random numbers and
      // adding a fence or a tree doesn't change which windows are lit.
      if (o.value("kind", "") != "building" || !rng.chance(0.3f)) continue;
      Obb b = obb_of(poly(o["polygon"]));
      V2 c = to_px(b.centre + b.u * (rng.range(-0.5f, 0.5f) * b.hu));
      float r = 0.22f * k_;
      fill(out, circle(c, r), [=](float x, float y) {
        float d = length(V2{x, y} - c) / r;
        return hex(0xFFD890, 0.35f * std::pow(std::max(0.0f, 1.0f - d), 2.0f));
      });
    }
    return out;
  }

  // Ground coordinates have y pointing north, while picture rows run downward; f_ does the
  // conversion. Polygons from poly are in ground units, those from poly_px in pixels, and the two
  // must not be mixed.
  V2 to_px(V2 g) const { return {f_.to_x(g.x), f_.to_y(g.y)}; }
  V2 px(const Json& g) const { return to_px({g[0].get<float>(), g[1].get<float>()}); }
  std::vector<V2> poly(const Json& pts) const {
    std::vector<V2> out;
    for (const auto& p : pts) out.push_back({p[0].get<float>(), p[1].get<float>()});
    return out;
  }
  std::vector<V2> poly_px(const Json& pts) const {
    std::vector<V2> out;
    for (const auto& p : pts) out.push_back(px(p));
    return out;
  }

 private:
  // Pixel to ground: the picture spans 14 units, from -7 to 7, with the top row at +7. In an
  // 1840-pixel map, pixel (920, 460) is ground (0, 3.5). Roof, pipe and wagon shading use it to
  // work in the obstacle's own axes.
  V2 ground_of(float x, float y) const { return {x / size_ * 14.0f - 7.0f, 7.0f - y / size_ * 14.0f}; }

  void terrain() {
    RGBA base = hex(t_.base), alt = hex(t_.alt), dirt = hex(t_.dirt);
    // The patch noise is smooth, so it is sampled on a coarse grid and interpolated.
    const int step = 4, gw = size_ / step + 2;
    std::vector<float> big(static_cast<size_t>(gw) * gw), mid(big.size());
    // Noise is sampled in ground units, so the large patches keep their place whatever size the
    // picture is drawn at.
    const float inv = 14.0f / size_;
    for (int j = 0; j < gw; ++j)
      for (int i = 0; i < gw; ++i) {
        float gx = i * step * inv, gz = j * step * inv;
        big[static_cast<size_t>(j) * gw + i] = fbm(gx * 0.35f, gz * 0.35f, nseed_, 3);
        mid[static_cast<size_t>(j) * gw + i] = fbm(gx * 1.6f, gz * 1.6f, nseed_ + 5, 2);
      }
    // Bilinear blend of the four grid nodes around a pixel; r1 points at the same column one row
    // further down.
    auto lerp_grid = [&](const std::vector<float>& g, int x, int y) {
      int i = x / step, j = y / step;
      float tx = (x % step) / static_cast<float>(step), ty = (y % step) / static_cast<float>(step);
      const float* r0 = &g[static_cast<size_t>(j) * gw + i];
      const float* r1 = r0 + gw;
      return (r0[0] * (1 - tx) + r0[1] * tx) * (1 - ty) + (r1[0] * (1 - tx) + r1[1] * tx) * ty;
    };
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        float b = lerp_grid(big, x, y), m = lerp_grid(mid, x, y);
        RGBA c = mix(base, alt, smooth(-0.25f, 0.35f, b));
        // Dirt shows where the finer noise peaks, helped a little by the broad patches, and covers
        // at most 55 percent so the ground colour stays visible.
        c = mix(c, dirt, smooth(0.25f, 0.6f, m + b * 0.3f) * 0.55f);
        // Grass tufts on a 3-pixel lattice rather than per-pixel grain: it reads as texture and
        // keeps the picture compressible.
        float tuft = hash2(x / 3, y / 3, seed_ + 1);
        float f = 1.0f + m * 0.10f + (tuft - 0.5f) * 0.06f + (tuft > 0.93f ? 0.06f : 0.0f);
        img_.at(x, y) = shade(c, f);
      }
  }

  // Masks with a ragged edge: blur the crisp shape, then cut it again with noise.
  Field ragged(const Path& p, int blur_px, float roughness, int seed_off) {
    Field fld(size_, size_);
    fld.add(rasterize(p, size_, size_));
    fld.blur(blur_px);
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        float& v = fld.at(x, y);
        // Pixels fully inside or outside are left alone, so noise can't punch holes in the middle
        // or scatter specks far from the shape.
        if (v <= 0 || v >= 1) continue;
        float n = perlin(x * 0.05f, y * 0.05f, nseed_ + seed_off) * roughness;
        // Cuts the blurred edge at about one half. A pixel at 0.5 stays 0.5 without noise, becomes
        // solid with +0.15 and vanishes with -0.15.
        v = smooth(0.35f, 0.65f, v + n);
      }
    return fld;
  }

  void decay_patches() {
    int i = 0;
    for (const auto& d : s_.value("picture", Json::object()).value("decay", Json::array())) {
      V2 c = px(d["ground"]);
      float r = d.value("radius", 0.6f) * k_;
      std::string kind = d.value("kind", "rubble");
      // Each patch gets its own noise offset, 40, 47, 54 and so on. The counter has already moved
      // on when the generator below is seeded, which keeps two patches of one kind from scattering
      // the same debris.
      int so = 40 + i++ * 7;
      Rng rng(seed_ ^ fnv1a(kind) ^ static_cast<uint64_t>(i));
      // The circle is wider than r because noise can push the edge outwards: at n = -0.4 the patch
      // fades out only at 1.23 r.
      fill(img_, circle(c, r * 1.25f), [&, c, r, so](float x, float y) {
        float dist = length(V2{x, y} - c) / r;
        float n = fbm(x / (0.25f * k_), y / (0.25f * k_), nseed_ + so, 3);
        float m = smooth(1.05f, 0.55f, dist + n * 0.45f);
        float fine = hash2(static_cast<int>(x), static_cast<int>(y), seed_ + so) - 0.5f;
        if (kind == "scorch") {
          RGBA c0 = hex(0x1E1A16, 0.85f * m);
          // A rusty tint in the outer ring of the burn, between 70 and 100 percent of the radius.
          if (dist > 0.7f && dist < 1.0f) c0 = mix(c0, hex(0x6A3A1E, m * 0.6f), 0.4f);
          return c0;
        }
        if (kind == "toxic") return mix(hex(0x8A9A2A, m * 0.55f), hex(0xC8E040, m * 0.6f), std::max(0.0f, n + 0.2f));
        if (kind == "moss") return hex(0x2C4422, m * (0.55f + fine * 0.3f));
        if (kind == "ash") return hex(0x9A968C, m * (0.55f + fine * 0.25f));
        return hex(0x6A665E, m * (0.35f + std::max(0.0f, fine) * 0.8f));  // rubble
      });
      if (kind == "rubble" || kind == "ash") {
        // Debris count follows the patch's area in ground units, so it is the same at any picture
        // size: a radius of 0.6 gives 0.36 * 60, that is 21 pieces.
        int n = static_cast<int>(r * r / (k_ * k_) * 60);
        for (int j = 0; j < n; ++j) {
          // The square root spreads the points evenly over the disc; a plain uniform radius would
          // crowd them in the centre.
          float a = rng.range(0, 2 * kPi), rr = std::sqrt(rng.uniform()) * r;
          V2 p = c + V2{std::cos(a), std::sin(a)} * rr;
          float sz = rng.range(0.012f, 0.04f) * k_;
          if (kind == "ash") {
            fill(img_, ellipse(p, sz, sz * rng.range(0.5f, 1.0f), rng.range(0, kPi)), hex(0xA8A498, 0.7f));
          } else {
            Path chunk = polygon(jagged(p, sz, rng));
            // The same outline, shifted and dark, goes down first so that the chunk seems to lie
            // on the ground.
            fill(img_, chunk.transformed(Affine::translate(sz * 0.3f, sz * 0.3f)), hex(0x000000, 0.35f));
            fill(img_, chunk, hex(rng.chance(0.5f) ? 0x6E6A60 : 0x7A5040));
          }
        }
      }
      if (kind == "toxic") {
        int n = static_cast<int>(r * r / (k_ * k_) * 14);
        for (int j = 0; j < n; ++j) {
          float a = rng.range(0, 2 * kPi), rr = std::sqrt(rng.uniform()) * r * 0.8f;
          V2 p = c + V2{std::cos(a), std::sin(a)} * rr;
          fill(img_, circle(p, rng.range(0.02f, 0.06f) * k_), hex(0xD8F050, 0.55f));
        }
      }
    }
  }

  // Merges all bodies of water into one mask, then uses blurred copies of it for the depth colour
  // and the wet bank.
  void water() {
    const Json& obs = s_.value("obstacles", Json::array());
    std::set<size_t> idx;
    // Water is the union of the obstacles listed by index in the picture block and those whose
    // kind is water; the set drops duplicates. An index past the end is skipped below. A listed
    // obstacle of another kind is still drawn as that kind later on.
    for (const auto& i : s_.value("picture", Json::object()).value("water", Json::array())) idx.insert(i.get<size_t>());
    for (size_t i = 0; i < obs.size(); ++i)
      if (obs[i].value("kind", "") == "water") idx.insert(i);
    if (idx.empty()) return;
    Path p;
    for (size_t i : idx)
      if (i < obs.size()) p.add(polygon(poly_px(obs[i]["polygon"])));
    Field body = ragged(p, std::max(2, static_cast<int>(0.05f * k_)), 0.25f, 3);
    // Blurring stands in for depth: the value is high far from any bank and low near one. A narrow
    // stream therefore never gets the deep colour of a wide lake's middle.
    Field depth = body;
    depth.blur(std::max(2, static_cast<int>(0.18f * k_)));
    // This copy spreads the water a little way onto the land, which gives the band for the mud and
    // for the reeds.
    Field shore = body;
    shore.blur(std::max(2, static_cast<int>(0.10f * k_)));
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        float b = body.at(x, y), sh = shore.at(x, y);
        RGBA& d = img_.at(x, y);
        // Wet, darker mud around the water's edge.
        if (sh > 0 && b < 1) d = shade(d, 1.0f - 0.35f * sh * (1 - b));
        if (b <= 0) continue;
        float dp = depth.at(x, y);
        // The noise runs faster down than across, so ripples come out as flat horizontal streaks.
        // The result is shifted to lie around 0.5.
        float ripple = perlin(x * 0.045f, y * 0.12f, nseed_ + 11) * 0.5f + 0.5f;
        RGBA w = mix(hex(0x41574C), hex(0x1A2A2C), smooth(0.3f, 1.0f, dp));
        w = shade(w, 0.92f + ripple * 0.16f);
        if (ripple > 0.82f && dp > 0.6f) w = mix(w, hex(0x8AA0A0), 0.25f);
        d = mix(d, w, b);
      }
    // Reeds along the shallows, more of them in a swamp.
    Rng rng(seed_ ^ 0x7777);
    int tries = terrain_name_ == "swamp" ? 2600 : 900;
    for (int i = 0; i < tries; ++i) {
      int x = rng.irange(0, size_ - 1), y = rng.irange(0, size_ - 1);
      float b = body.at(x, y), sh = shore.at(x, y);
      // Random points are kept only in the band along the bank, so the number of reeds grows with
      // the length of shoreline and is far below the number of tries.
      if (!(sh > 0.25f && b < 0.7f)) continue;
      V2 c{static_cast<float>(x), static_cast<float>(y)};
      for (int j = 0; j < 4; ++j) {
        V2 e = c + V2{rng.range(-1, 1), rng.range(-1, 1)} * (0.05f * k_);
        fill(img_, capsule(c, e, 0.006f * k_ + 0.4f), hex(j % 2 ? 0x6A7A3A : 0x4A5A2A, 0.9f));
      }
    }
  }

  void roads() {
    const Json& roads = s_.value("picture", Json::object()).value("roads", Json::array());
    // Each kind is laid as one piece so that crossings merge instead of stacking edges.
    for (const char* kind : {"path", "dirt", "rail", "asphalt"}) {
      std::vector<std::vector<V2>> lines;
      for (const auto& r : roads)
        if (r.value("kind", "dirt") == kind) lines.push_back(poly_px(r["points"]));
      if (lines.empty()) continue;
      // A std::string, because comparing the raw pointer with a literal would compare addresses.
      std::string k = kind;
      if (k == "rail") {
        rails(lines);
        continue;
      }
      float width = (k == "asphalt" ? 0.30f : k == "dirt" ? 0.22f : 0.08f) * k_;
      Path shoulder, core;
      for (const auto& l : lines) {
        shoulder.add(stroke(l, width * 1.35f));
        core.add(stroke(l, width));
      }
      // The shoulder is 35 percent wider than the road and has its own noise, so the strip between
      // the two edges varies in width as real verges do.
      Field edge = ragged(shoulder, std::max(1, static_cast<int>(width * 0.12f)), 0.3f, 21);
      Field road = ragged(core, std::max(1, static_cast<int>(width * 0.10f)), 0.25f, 23);
      uint32_t col = k == "asphalt" ? 0x38393A : k == "dirt" ? 0x6E5A3C : 0x857454;
      for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
          float e = edge.at(x, y), r = road.at(x, y);
          if (e <= 0) continue;
          RGBA& d = img_.at(x, y);
          d = mix(d, k == "asphalt" ? hex(0x5A5444) : hex(0x5E4E36), e * 0.45f);
          if (r <= 0) continue;
          float n = fbm(x * 0.02f, y * 0.02f, nseed_ + 31, 2);
          float g = hash2(x, y, seed_ + 77) - 0.5f;
          RGBA c = shade(hex(col), 1.0f + n * 0.18f + g * 0.10f);
          // Where the broad noise peaks, the asphalt is blended halfway to a lighter brown-grey.
          if (k == "asphalt" && n > 0.35f) c = mix(c, hex(0x5E5A4E), 0.5f);  // worn patches
          d = mix(d, c, r);
        }
      if (k == "dirt") {
        // Wheel ruts: two darker lines along the track.
        Path ruts;
        for (const auto& l : lines)
          for (float side : {-0.22f, 0.22f}) {
            std::vector<V2> off;
            for (size_t i = 0; i < l.size(); ++i) {
              // The direction at a point comes from its two neighbours, so the ruts turn smoothly
              // through a bend; at either end the missing neighbour is replaced by the point
              // itself. Each rut then lies 22 percent of the width to one side.
              V2 dir = normalized(l[std::min(i + 1, l.size() - 1)] - l[i > 0 ? i - 1 : 0]);
              off.push_back(l[i] + perp(dir) * (side * width));
            }
            ruts.add(stroke(off, width * 0.12f));
          }
        fill(img_, ruts, hex(0x4A3C28, 0.45f));
      }
      if (k == "asphalt") {
        // A faded centre line, dashed.
        Path dashes;
        for (const auto& l : lines)
          for (size_t i = 0; i + 1 < l.size(); ++i) {
            V2 a = l[i], b = l[i + 1];
            float len = length(b - a), step = 0.16f * k_;
            // Dashes take half of each step and start a quarter step in. The condition stops a
            // dash from running past the segment: a segment of 1 unit with a step of 0.16 gets
            // six. The pattern starts afresh at each bend.
            for (float t = step * 0.25f; t + step * 0.5f < len; t += step)
              dashes.add(stroke({lerp(a, b, t / len), lerp(a, b, (t + step * 0.5f) / len)}, width * 0.05f, false, false));
          }
        fill(img_, dashes, hex(0xC8C0A0, 0.35f));
      }
    }
  }

  // Lays the gravel bed, then sleepers, then steel, each collected over all lines before it is
  // filled, so crossing tracks share one bed and no bed covers another line's rails.
  void rails(const std::vector<std::vector<V2>>& lines) {
    float bed = 0.30f * k_;
    Path ballast;
    for (const auto& l : lines) ballast.add(stroke(l, bed));
    fill_mask(img_, rasterize(ballast, size_, size_), [&](float x, float y) {
      float g = hash2(static_cast<int>(x), static_cast<int>(y), seed_ + 91);
      return shade(hex(0x5E584E), 0.8f + g * 0.4f);
    });
    Path sleepers, steel;
    for (const auto& l : lines)
      for (size_t i = 0; i + 1 < l.size(); ++i) {
        V2 a = l[i], b = l[i + 1];
        V2 d = normalized(b - a), n = perp(d);
        float len = length(b - a), step = 0.075f * k_;
        for (float t = 0; t < len; t += step) {
          V2 c = a + d * t;
          // One sleeper across the track, 76 percent of the bed wide and 44 percent of a step
          // long, which leaves the rest of the step as gravel.
          sleepers.add(polygon({c + n * (bed * 0.38f) - d * (step * 0.22f), c + n * (bed * 0.38f) + d * (step * 0.22f),
                                c - n * (bed * 0.38f) + d * (step * 0.22f), c - n * (bed * 0.38f) - d * (step * 0.22f)}));
        }
        // The fixed 0.8 pixels keep the rails visible on the small tiles of the global map, where
        // the scaled part nearly disappears. Other thin lines in this class add a pixel part for
        // the same reason.
        for (float side : {-0.2f, 0.2f}) steel.add(stroke({a + n * (side * bed), b + n * (side * bed)}, 0.018f * k_ + 0.8f));
      }
    fill(img_, sleepers, hex(0x3A2E24));
    fill(img_, steel, hex(0xA8A8A0));
  }

  // Trampled ground at locals, burnt or frosted rings under anomalies, dark earth at lairs.
  void ground_marks() {
    for (const auto& l : s_.value("locals", Json::array())) {
      V2 c = px(l["ground"]);
      float r = 0.38f * k_;
      fill(img_, circle(c, r), [=, this](float x, float y) {
        float d = length(V2{x, y} - c) / r;
        float n = fbm(x * 0.03f, y * 0.03f, nseed_ + 50, 2);
        return hex(t_.dirt, 0.45f * smooth(1.0f, 0.4f, d + n * 0.3f));
      });
    }
    for (const auto& a : s_.value("anomalies", Json::array())) {
      V2 c = px(a["ground"]);
      std::string kind = a.value("kind", "gravity");
      float r = 0.45f * k_;
      uint32_t col = kind == "burner" ? 0x2A1A10 : kind == "acid" ? 0x7A9A20 : kind == "frost" ? 0xC8D8DC : kind == "electro" ? 0x2A2C34 : 0x4A3A50;
      fill(img_, circle(c, r), [=, this](float x, float y) {
        V2 d = V2{x, y} - c;
        float rr = length(d) / r;
        // Adding the distance to the angle winds the noise into a spiral, so the edge of the mark
        // looks twisted instead of merely uneven.
        float swirl = perlin(std::atan2(d.y, d.x) * 2 + rr * 5, rr * 3, nseed_ + 60);
        return hex(col, 0.55f * smooth(1.0f, 0.3f, rr + swirl * 0.2f));
      });
    }
    for (const auto& l : s_.value("lairs", Json::array())) {
      V2 c = px(l["ground"]);
      float r = 0.3f * k_;
      fill(img_, ellipse(c, r, r * 0.8f), radial_gradient(c, r, hex(0x120E0A, 0.85f), hex(0x2A2018, 0.0f)));
      // Seeded from the lair's own position, so adding or removing another lair leaves these bones
      // where they are.
      Rng rng(seed_ ^ static_cast<uint64_t>(c.x * 31 + c.y));
      for (int i = 0; i < 7; ++i) {
        V2 p = c + V2{rng.range(-1, 1), rng.range(-1, 1)} * (r * 1.2f);
        fill(img_, capsule(p, p + V2{rng.range(-1, 1), rng.range(-1, 1)} * (0.05f * k_), 0.008f * k_ + 0.5f), hex(0xD8CCB0, 0.8f));
      }
    }
  }

  // Height in ground units, used only for the length of the shadow. Zero means no shadow, which is
  // the case for water and for kinds not listed.
  float height_of(const std::string& kind) const {
    if (kind == "building") return 0.10f;
    if (kind == "trees") return 0.07f;
    if (kind == "wall" || kind == "wagon") return 0.05f;
    if (kind == "pipe") return 0.04f;
    if (kind == "ruin" || kind == "wreck") return 0.03f;
    if (kind == "fence") return 0.015f;
    return 0.0f;
  }

  // All shadows go into one layer beneath every obstacle. Drawn one obstacle at a time, a shadow
  // would fall on the roofs of neighbours painted earlier.
  void obstacles() {
    const Json& obs = s_.value("obstacles", Json::array());
    // Shadows first, in one soft layer; the sun stands to the upper left.
    Image shadows(size_, size_);
    for (const auto& o : obs) {
      std::string kind = o.value("kind", "building");
      float h = height_of(kind);
      if (h <= 0) continue;
      auto pts = poly_px(o["polygon"]);
      // Right and down in the picture, away from the sun. A building of height 0.10 throws its
      // shadow 0.08 units along each axis.
      V2 off = V2{1, 1} * (h * k_ * 0.8f);
      Path p = polygon(pts);
      // Trees cast the shadow of their crowns, not of the outline that bounds the wood.
      if (kind == "trees") p = tree_blobs(o, 1.0f);
      fill(shadows, p.transformed(Affine::translate(off.x, off.y)), hex(0x000000, kind == "fence" ? 0.35f : 0.5f));
    }
    blur(shadows, 0.05f * k_);
    draw_over(img_, shadows, 0, 0);

    // One generator is shared by buildings, ruins, wrecks and wagons in list order, so inserting
    // one of them changes the look of those after it. Trees seed their own.
    Rng rng(seed_ ^ 0xB01D);
    for (const auto& o : obs) {
      std::string kind = o.value("kind", "building");
      auto g = poly(o["polygon"]);
      // The shapes need a real polygon, so outlines with fewer than three points are skipped.
      // Water has already been painted by water().
      if (g.size() < 3 || kind == "water") continue;
      if (kind == "building") building(g, rng);
      else if (kind == "ruin") ruin(g, rng);
      else if (kind == "fence") fence(g);
      else if (kind == "wall") wall(g);
      else if (kind == "trees") trees(o, rng);
      else if (kind == "wreck") wreck(g, rng);
      else if (kind == "pipe") pipe(g);
      else if (kind == "wagon") wagon(g, rng);
      else fill(img_, polygon(poly_px(o["polygon"])), hex(0x6A6A60));
    }
  }

  // Something at each local that says what the place is: tents at a camp, sandbags at a post,
  // a mast, crates at a depot. Small enough to stay walkable ground.
  void sites() {
    Rng rng(seed_ ^ 0x517E);
    for (const auto& l : s_.value("locals", Json::array())) {
      // Drawn on a small tile around the local, then laid onto the map.
      const int tile = static_cast<int>(std::ceil(k_ * 1.2f)) * 2;
      V2 at = px(l["ground"]);
      int ox = static_cast<int>(at.x) - tile / 2, oy = static_cast<int>(at.y) - tile / 2;
      // The local's position inside the tile, keeping the fraction lost when ox and oy were cut to
      // whole pixels. For example 500.6 with a 316-pixel tile gives ox = 342 and c.x = 158.6.
      V2 c = at - V2{static_cast<float>(ox), static_cast<float>(oy)};
      std::string kind = l.value("kind", "");
      auto is = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return kind == w; });
      };
      Image layer(tile, tile);
      float u = k_ * 1.5f;
      if (is({"camp", "hut", "huts", "lodge", "hostel", "market", "square", "yard", "farm", "pens", "clearing", "field"})) {
        for (int i = 0; i < 3; ++i) {
          // Steps of 2.1 radians put the three tents about 120 degrees apart, and the random part
          // keeps camps from looking alike.
          float a = i * 2.1f + rng.range(0, 0.6f);
          V2 p = c + V2{std::cos(a), std::sin(a)} * (0.22f * u);
          float rot = rng.range(0, kPi);
          Path tent = rect(-0.09f * u, -0.06f * u, 0.18f * u, 0.12f * u).transformed(Affine::rotate(rot).then(Affine::translate(p.x, p.y)));
          uint32_t col = i == 0 ? 0x5A6A3A : i == 1 ? 0x7A6A48 : 0x4A5A5A;
          fill(layer, tent, hex(col));
          // Darkens one half of the tent lengthwise. It takes the same rotation and shift as the
          // tent, so the boundary between the halves reads as the ridge.
          Path half = rect(-0.09f * u, 0, 0.18f * u, 0.06f * u).transformed(Affine::rotate(rot).then(Affine::translate(p.x, p.y)));
          fill(layer, half, hex(0x000000, 0.25f));
        }
        for (int i = 0; i < 8; ++i) {
          float a = i * kPi / 4;
          fill(layer, circle(c + V2{std::cos(a), std::sin(a)} * (0.05f * u), 0.014f * u + 0.5f), hex(0x8A8478));
        }
        fill(layer, circle(c, 0.03f * u), hex(0x2A1E16));
      } else if (is({"bunker", "pillbox", "dugout", "trench", "checkpoint", "outpost", "gate", "breach", "police", "block", "pass", "cut"})) {
        for (int i = 0; i < 9; ++i) {
          // Nine bags cover an arc of 234 degrees, from 0.65 pi to 1.95 pi, leaving an entrance
          // towards the lower right. Turning each bag a further quarter turn lays its long side
          // along the arc.
          float a = kPi * 0.15f + i * (kPi * 1.3f / 8) + kPi * 0.5f;
          V2 p = c + V2{std::cos(a), std::sin(a)} * (0.24f * u);
          fill(layer, rounded_rect(-0.04f * u, -0.022f * u, 0.08f * u, 0.044f * u, 0.015f * u).transformed(Affine::rotate(a + kPi / 2).then(Affine::translate(p.x, p.y))),
               hex(0x8A7A58));
        }
        fill(layer, rect(c.x - 0.06f * u, c.y - 0.06f * u, 0.12f * u, 0.12f * u), hex(0x7A7A72));
        fill(layer, circle(c, 0.03f * u), hex(0x2A2A26));
        if (is({"checkpoint", "gate"})) fill(layer, rect(c.x - 0.28f * u, c.y + 0.12f * u, 0.4f * u, 0.02f * u + 1), hex(0xC84A2A));
      } else if (is({"tower", "mast", "antennas", "radar", "beacon", "spire", "signal", "crane", "silo", "chimney", "gantry"})) {
        float h = 0.08f * u;
        for (int i = 0; i < 4; ++i) {
          float a = kPi / 4 + i * kPi / 2;
          fill(layer, stroke({c, c + V2{std::cos(a), std::sin(a)} * (0.34f * u)}, 0.006f * u + 0.6f), hex(0x2A2A28, 0.8f));
        }
        Path frame = with_hole(rect(c.x - h, c.y - h, 2 * h, 2 * h), rect(c.x - h * 0.75f, c.y - h * 0.75f, 1.5f * h, 1.5f * h));
        frame.add(stroke({{c.x - h, c.y - h}, {c.x + h, c.y + h}}, 0.012f * u + 0.6f)).add(stroke({{c.x + h, c.y - h}, {c.x - h, c.y + h}}, 0.012f * u + 0.6f));
        fill(layer, frame, hex(0x9A9A90));
        fill(layer, circle(c, 0.025f * u), hex(0xC84A2A));
      } else if (is({"barge", "boathouse", "pontoon", "pier", "jetty", "dock"})) {
        fill(layer, ellipse(c + V2{0.1f * u, 0}, 0.2f * u, 0.07f * u, 0.3f), hex(0x5A3A2A));
        fill(layer, ellipse(c + V2{0.1f * u, 0}, 0.15f * u, 0.045f * u, 0.3f), hex(0x3A2A1E));
        for (int i = 0; i < 4; ++i) fill(layer, rect(c.x - 0.3f * u + i * 0.07f * u, c.y - 0.03f * u, 0.05f * u, 0.06f * u), hex(0x7A5A3A));
      } else if (is({"cemetery", "stones", "shrine", "chapel", "church", "sanctum", "core", "crater", "scar", "heap", "pit", "quarry"})) {
        for (int i = 0; i < 9; ++i) {
          V2 p = c + V2{rng.range(-0.25f, 0.25f), rng.range(-0.2f, 0.2f)} * u;
          fill(layer, rect(p.x - 0.02f * u, p.y - 0.012f * u, 0.04f * u, 0.024f * u), hex(0x9A968A));
        }
      } else {
        // Any kind not named above, including an empty one, ends up here as a scatter of crates
        // and barrels.
        for (int i = 0; i < 9; ++i) {
          V2 p = c + V2{rng.range(-0.24f, 0.24f), rng.range(-0.2f, 0.2f)} * u;
          float sz = rng.range(0.05f, 0.08f) * u;
          if (rng.chance(0.4f)) {
            fill(layer, circle(p, sz * 0.6f), hex(i % 2 ? 0x6A4A30 : 0x3A5A6A));
            fill(layer, ring(p, sz * 0.35f, sz * 0.45f), hex(0x000000, 0.3f));
          } else {
            fill(layer, rect(p.x - sz / 2, p.y - sz / 2, sz, sz), hex(0x7A6242));
            fill(layer, stroke({{p.x - sz / 2, p.y - sz / 2}, {p.x + sz / 2, p.y + sz / 2}}, sz * 0.12f), hex(0x4A3A28));
          }
        }
      }
      // The shadow is made from the finished tile, so it has to come after all drawing on the
      // layer and before the tile is laid on the map.
      drop_shadow_small(layer, 0.025f * u);
      draw_over(img_, layer, ox, oy);
    }
  }

  // A shadow for sparse layers: offset and softened in place, only around what is drawn.
  void drop_shadow_small(Image& layer, float off) {
    Image sh(layer.w, layer.h);
    int o = std::max(1, static_cast<int>(off));
    for (int y = 0; y + o < layer.h; ++y)
      for (int x = 0; x + o < layer.w; ++x) {
        float a = layer.at(x, y).a;
        if (a > 0) sh.at(x + o, y + o) = RGBA{0, 0, 0, a * 0.45f};
      }
    draw_over(sh, layer, 0, 0);
    layer = std::move(sh);
  }

  void building(const std::vector<V2>& g, Rng& rng) {
    Obb b = obb_of(g);
    std::vector<V2> pts;
    for (V2 p : g) pts.push_back(to_px(p));
    bool industrial = terrain_name_ == "industrial" || terrain_name_ == "railyard";
    // The dice are rolled before the width test, so a narrow building uses up the same number of
    // draws as a wide one. Buildings less than 0.24 units across get a flat roof whatever the
    // roll, as a ridge would hardly show.
    bool flat = rng.chance(industrial ? 0.7f : 0.3f) || b.hv < 0.12f;
    static const uint32_t roofs[] = {0x7A4A32, 0x50555A, 0x6C6C64, 0x34332F, 0x5A6048, 0x8A5E3A};
    RGBA roof = hex(roofs[rng.irange(0, 5)]);
    roof = mix(roof, hex(0x5A5650), decay_ * 0.4f);
    V2 light = normalized(V2{-1, 1});  // toward the sun in ground space (x right, z up)
    Obb bp = b;
    int so = rng.irange(0, 999);
    fill(img_, polygon(pts), [&, bp, flat, roof, so](float x, float y) {
      V2 gp = ground_of(x, y) - bp.centre;
      // Position on the roof in units of the half extents, from -1 to 1 along and across. The
      // lower limit on the divisor guards against a degenerate outline.
      float u = dot(gp, bp.u) / std::max(0.01f, bp.hu), v = dot(gp, bp.v) / std::max(0.01f, bp.hv);
      float n = fbm(x * 0.08f, y * 0.08f, nseed_ + so, 2);
      RGBA c = roof;
      if (flat) {
        float edge = std::max(std::abs(u), std::abs(v));
        // The outer 14 percent is lighter, which reads as a raised rim around a flat roof.
        c = shade(c, edge > 0.86f ? 1.15f : 0.92f + n * 0.08f);
      } else {
        float side = v >= 0 ? 1.0f : -1.0f;
        // The two slopes face opposite ways, so one gains what the other loses. For a ridge
        // running east to west the light term is +0.71 and -0.71, giving a brightness of about
        // 1.15 on the north side and 0.75 on the south.
        float lit = dot(bp.v * side, light);
        c = shade(c, 0.95f + 0.28f * lit + n * 0.08f);
        if (std::abs(v) < 0.06f) c = shade(c, 1.18f);
        // Corrugation across the slope.
        c = shade(c, 1.0f + 0.04f * std::sin(u * bp.hu * 90.0f));
      }
      return c;
    });
    // The roof minus a slightly smaller copy of itself leaves a thin dark outline.
    fill(img_, with_hole(polygon(pts), polygon(shrink(pts, 1.5f))), hex(0x141410, 0.7f));
    // Holes in the roof, more of them deeper in the zone.
    if (rng.chance(0.15f + decay_ * 0.45f)) {
      V2 c = to_px(b.centre + b.u * (rng.range(-0.5f, 0.5f) * b.hu) + b.v * (rng.range(-0.4f, 0.4f) * b.hv));
      float r = std::min(b.hu, b.hv) * k_ * rng.range(0.25f, 0.5f);
      Path hole = polygon(jagged(c, r, rng));
      fill(img_, hole, hex(0x1A1712, 0.92f));
      // The second jagged shape is drawn from fresh random numbers, so the broken rim around the
      // hole varies in width.
      fill(img_, with_hole(hole, polygon(jagged(c, r * 0.7f, rng))), hex(0x4A3A2A, 0.6f));
    }
    if (flat && rng.chance(0.5f)) {
      V2 c = to_px(b.centre + b.u * (rng.range(-0.4f, 0.4f) * b.hu));
      float s = 0.05f * k_;
      fill(img_, rect(c.x - s, c.y - s * 0.7f, 2 * s, 1.4f * s), hex(0x8A8A84));
      fill(img_, rect(c.x - s + 2, c.y - s * 0.7f + 2, 2 * s - 4, 1.4f * s - 4), hex(0x5A5A54));
    }
  }

  // Pulls each point towards the mean of the corners by a number of pixels, stopping at the
  // centre. This isn't an even inset: a square's corner moved 1.5 along the diagonal leaves a
  // border of about 1.06.
  std::vector<V2> shrink(const std::vector<V2>& pts, float by) const {
    V2 c{0, 0};
    for (V2 p : pts) c = c + p;
    c = c / static_cast<float>(pts.size());
    std::vector<V2> out;
    for (V2 p : pts) {
      V2 d = p - c;
      float l = length(d);
      out.push_back(c + d * (std::max(0.0f, l - by) / std::max(l, 1e-3f)));
    }
    return out;
  }

  // Nine points 40 degrees apart at 55 to 100 percent of r. It uses nine random numbers, so an
  // extra call changes everything drawn later from the same generator.
  std::vector<V2> jagged(V2 c, float r, Rng& rng) const {
    std::vector<V2> pts;
    int n = 9;
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * i / n;
      pts.push_back(c + V2{std::cos(a), std::sin(a)} * (r * rng.range(0.55f, 1.0f)));
    }
    return pts;
  }

  void ruin(const std::vector<V2>& g, Rng& rng) {
    std::vector<V2> pts;
    for (V2 p : g) pts.push_back(to_px(p));
    fill(img_, polygon(pts), [&](float x, float y) {
      float h = hash2(static_cast<int>(x), static_cast<int>(y), seed_ + 303);
      return shade(hex(0x4E4A42), 0.75f + h * 0.35f);
    });
    // Broken walls along the outline: stretches left standing, gaps where they fell.
    Path walls;
    float wt = 0.045f * k_ + 1;
    for (size_t i = 0; i < pts.size(); ++i) {
      V2 a = pts[i], b = pts[(i + 1) % pts.size()];
      float len = length(b - a);
      float t = 0;
      // Walks along one side in stretches of 0.12 to 0.4 units, of which about 70 percent are left
      // standing, each followed by a short gap. The minimum stretch guarantees progress, and a
      // side of zero length is skipped, which avoids dividing by it.
      while (t < len) {
        float seg = rng.range(0.12f, 0.4f) * k_;
        if (rng.chance(0.7f)) walls.add(stroke({lerp(a, b, t / len), lerp(a, b, std::min(1.0f, (t + seg) / len))}, wt, false, false));
        t += seg + rng.range(0.0f, 0.12f) * k_;
      }
    }
    fill(img_, walls, hex(0x8C867A));
    for (int i = 0; i < 10; ++i) {
      // Picks a point between two opposite sides, so rubble lands within the ruin. The remainders
      // keep the indices valid for a triangle, where corner 3 becomes corner 0.
      V2 p = lerp(lerp(pts[0], pts[1 % pts.size()], rng.range(0, 1)), lerp(pts[2 % pts.size()], pts[3 % pts.size()], rng.range(0, 1)), rng.range(0, 1));
      float s = rng.range(0.02f, 0.05f) * k_;
      fill(img_, polygon(jagged(p, s, rng)), hex(0x7A7468, 0.9f));
    }
  }

  // The polygon is reduced to the centre line of its box, so a fence is drawn straight from end to
  // end however its outline bends.
  void fence(const std::vector<V2>& g) {
    Obb b = obb_of(g);
    V2 a = to_px(b.centre - b.u * b.hu), e = to_px(b.centre + b.u * b.hu);
    fill(img_, stroke({a, e}, 0.012f * k_ + 1.0f, false, false), hex(0x4E4A40, 0.95f));
    float len = length(e - a), step = 0.14f * k_;
    for (float t = 0; t <= len; t += step) {
      V2 p = lerp(a, e, t / std::max(len, 1e-3f));
      float s = 0.018f * k_ + 1;
      fill(img_, rect(p.x - s, p.y - s, 2 * s, 2 * s), hex(0x2A241C));
    }
  }

  void wall(const std::vector<V2>& g) {
    std::vector<V2> pts;
    for (V2 p : g) pts.push_back(to_px(p));
    fill(img_, polygon(pts), [&](float x, float y) {
      // Dividing the pixel position by 2 gives blocks of 2 by 2 pixels one shade, a coarser grain
      // than single pixels. Wrecks and wagons do the same with 3 and 4.
      float h = hash2(static_cast<int>(x) / 2, static_cast<int>(y) / 2, seed_ + 404);
      return shade(hex(0x9A968A), 0.9f + h * 0.15f);
    });
    fill(img_, with_hole(polygon(pts), polygon(shrink(pts, 1.5f))), hex(0x2A2A26, 0.8f));
  }

  // Crown circles for the shadow layer. It must draw the same random numbers in the same order as
  // trees(), or shadows and crowns no longer match; any change to seed, count or loop belongs in
  // both. grow scales the radius after the draw and so doesn't disturb the sequence.
  Path tree_blobs(const Json& o, float grow) {
    auto g = poly(o["polygon"]);
    // Seeded from the obstacle's full JSON text, so a wood keeps its layout when others are added
    // or moved, but any edit to its own data rearranges it.
    Rng rng(seed_ ^ fnv1a(o.dump()));
    float minx = 1e9f, maxx = -1e9f, minz = 1e9f, maxz = -1e9f;
    for (V2 p : g) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      minz = std::min(minz, p.y);
      maxz = std::max(maxz, p.y);
    }
    float area = std::abs(signed_area(g));
    int n = std::max(3, static_cast<int>(area * t_.tree_density * 1.6f));
    Path p;
    // Points are tried in the bounding box and kept when inside the outline. Six tries per crown
    // bound the loop, so a thin slanted strip may get fewer than n.
    for (int i = 0, placed = 0; i < n * 6 && placed < n; ++i) {
      V2 q{rng.range(minx, maxx), rng.range(minz, maxz)};
      if (!inside_convex(g, q)) continue;
      ++placed;
      p.add(circle(to_px(q), rng.range(0.11f, 0.2f) * k_ * grow));
    }
    return p;
  }

  // Repeats the placement of tree_blobs from its own seed and leaves the caller's generator
  // untouched. Branches draw from this generator only after every crown is placed, which keeps the
  // positions in step with the shadows.
  void trees(const Json& o, Rng&) {
    auto g = poly(o["polygon"]);
    Rng rng(seed_ ^ fnv1a(o.dump()));
    float minx = 1e9f, maxx = -1e9f, minz = 1e9f, maxz = -1e9f;
    for (V2 p : g) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      minz = std::min(minz, p.y);
      maxz = std::max(maxz, p.y);
    }
    float area = std::abs(signed_area(g));
    // A forest, density 9, with an area of 1 gets 9 * 1.6, that is 14 crowns; even the smallest
    // wood aims for three.
    int n = std::max(3, static_cast<int>(area * t_.tree_density * 1.6f));
    std::vector<std::pair<V2, float>> crowns;
    for (int i = 0; i < n * 6 && static_cast<int>(crowns.size()) < n; ++i) {
      V2 q{rng.range(minx, maxx), rng.range(minz, maxz)};
      if (!inside_convex(g, q)) continue;
      crowns.push_back({to_px(q), rng.range(0.11f, 0.2f) * k_});
    }
    // Crowns lower in the picture are painted later and overlap those behind them.
    std::sort(crowns.begin(), crowns.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    RGBA light = mix(hex(t_.tree), hex(0x6A6A50), decay_ * 0.4f), dark = hex(t_.tree_dark);
    for (const auto& [c, r] : crowns) {
      if (t_.dead_trees) {
        // Bare crowns: a trunk dot and a few branches reaching out.
        Path br;
        for (int j = 0; j < 6; ++j) {
          float a = rng.range(0, 2 * kPi);
          V2 e = c + V2{std::cos(a), std::sin(a)} * (r * rng.range(0.6f, 1.0f));
          br.add(stroke({c, e}, r * 0.08f + 0.6f));
          V2 m = lerp(c, e, 0.6f);
          br.add(stroke({m, m + V2{std::cos(a + 0.7f), std::sin(a + 0.7f)} * (r * 0.3f)}, r * 0.05f + 0.5f));
        }
        fill(img_, br, light);
        fill(img_, circle(c, r * 0.12f), dark);
        continue;
      }
      V2 cc = c;
      float rr = r;
      int so = static_cast<int>(c.x * 7 + c.y);
      fill(img_, circle(c, r), [=, this](float x, float y) {
        V2 d = V2{x, y} - cc;
        // Distance is measured from a point up and to the left of the centre, so the light colour
        // sits on the side facing the sun and the dark one on the far side.
        float t = length(d + V2{rr * 0.35f, rr * 0.35f}) / (rr * 1.5f);
        float n = perlin(x / (rr * 0.35f), y / (rr * 0.35f), nseed_ + (so & 0xFF));
        return shade(mix(light, dark, std::clamp(t + n * 0.25f, 0.0f, 1.0f)), 1.0f + n * 0.1f);
      });
    }
  }

  void wreck(const std::vector<V2>& g, Rng& rng) {
    Obb b = obb_of(g);
    // Takes a position in half extents, with u along the vehicle and v across, and returns pixels.
    // The outline, cabin and glass below therefore turn and stretch with the obstacle.
    auto corner = [&](float u, float v) { return to_px(b.centre + b.u * (u * b.hu) + b.v * (v * b.hv)); };
    RGBA body = mix(hex(0x7A3E24), hex(rng.chance(0.5f) ? 0x4A5A4A : 0x5A5A62), rng.range(0.0f, 0.5f));
    Path car = polygon({corner(-1, -0.85f), corner(-0.9f, -1), corner(0.9f, -1), corner(1, -0.8f), corner(1, 0.8f), corner(0.9f, 1),
                        corner(-0.9f, 1), corner(-1, 0.85f)});
    fill(img_, car, [&](float x, float y) { return shade(body, 0.85f + 0.3f * hash2(static_cast<int>(x) / 3, static_cast<int>(y) / 3, seed_ + 505)); });
    fill(img_, polygon({corner(-0.35f, -0.75f), corner(0.35f, -0.75f), corner(0.35f, 0.75f), corner(-0.35f, 0.75f)}), hex(0x1A1C1E, 0.9f));
    fill(img_, polygon({corner(0.45f, -0.7f), corner(0.6f, -0.7f), corner(0.6f, 0.7f), corner(0.45f, 0.7f)}), hex(0x2A2C30, 0.8f));
    fill(img_, with_hole(car, polygon(shrink(car.contours[0], 1.2f))), hex(0x141210, 0.8f));
  }

  void pipe(const std::vector<V2>& g) {
    Obb b = obb_of(g);
    std::vector<V2> pts;
    for (V2 p : g) pts.push_back(to_px(p));
    Obb bp = b;
    fill(img_, polygon(pts), [&, bp](float x, float y) {
      V2 gp = ground_of(x, y) - bp.centre;
      float v = dot(gp, bp.v) / std::max(0.01f, bp.hv), u = dot(gp, bp.u);
      // Profile of a half cylinder seen from above: 1 along the middle and 0 at both sides, so the
      // pipe looks round.
      float cyl = std::sqrt(std::max(0.0f, 1 - v * v));
      // A darker joint every 0.5 units. Adding 100 keeps the argument positive; fmod keeps the
      // sign of its input, so a negative u would widen the joint at the middle to twice its size.
      float joint = std::abs(std::fmod(u + 100.0f, 0.5f)) < 0.03f ? 0.75f : 1.0f;
      return shade(mix(hex(0x5A4030), hex(0x9A8A70), cyl * 0.7f + (v < 0 ? 0.2f : 0.0f)), joint);
    });
  }

  void wagon(const std::vector<V2>& g, Rng& rng) {
    Obb b = obb_of(g);
    std::vector<V2> pts;
    for (V2 p : g) pts.push_back(to_px(p));
    RGBA col = hex(rng.chance(0.5f) ? 0x6A3A26 : 0x3E4A3A);
    Obb bp = b;
    fill(img_, polygon(pts), [&, bp, col](float x, float y) {
      V2 gp = ground_of(x, y) - bp.centre;
      float u = dot(gp, bp.u);
      float rib = std::abs(std::fmod(u + 100.0f, 0.16f)) < 0.02f ? 0.8f : 1.0f;
      return shade(col, rib * (0.9f + 0.2f * hash2(static_cast<int>(x) / 4, static_cast<int>(y) / 4, seed_ + 606)));
    });
    fill(img_, with_hole(polygon(pts), polygon(shrink(pts, 1.5f))), hex(0x101010, 0.8f));
  }

  // Grades the whole picture in place, so it must run once and after all drawing.
  void finish() {
    // The deeper the sector, the more the colour drains out of it; the heart burns red.
    float drain = 0.08f + decay_ * 0.30f;
    bool heart = terrain_name_ == "heart";
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        RGBA& p = img_.at(x, y);
        p = desaturate(p, drain);
        p = shade(p, 1.0f - decay_ * 0.12f);
        if (heart) {
          float vein = ridge(x * 0.004f, y * 0.004f, nseed_ + 70, 4);
          // The eighth power leaves only the crests of the noise: 0.9 becomes 0.43, while 0.5
          // drops to 0.004. This turns broad ridges into thin veins.
          p = mix(p, hex(0xB0402A), std::pow(vein, 8.0f) * 0.5f);
        }
      }
    vignette(img_, 0.35f, 0.6f);
  }

  const Json& s_;
  int size_;
  GroundFrame f_;
  Image img_;
  std::string terrain_name_;
  Terrain t_{};
  uint64_t seed_ = 0;
  int nseed_ = 0;
  float decay_ = 0;
  // Factor from ground units to pixels. Sizes in this class are written in ground units times k_,
  // so one drawing code serves the large map and the small tile.
  float k_ = 1;
};

// A local's preview: the ground around it, framed like an aerial photo.
Image preview_of(const Image& map, V2 centre, uint64_t seed) {
  const int w = 256, h = 160;
  float zoom = 1.7f;  // map pixels per preview pixel
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = map.sample(centre.x + (x - w / 2.0f) * zoom, centre.y + (y - h / 2.0f) * zoom);
  tint(out, [](RGBA p) {
    p = desaturate(p, 0.25f);
    float l = luminance(p);
    // Brightness above 0.3 is raised and below it lowered, which adds contrast; the small
    // constants push red up and blue down for a warm, aged look.
    return rgbf(std::clamp(p.r + (l - 0.3f) * 0.25f + 0.02f, 0.0f, 1.0f), std::clamp(p.g + (l - 0.3f) * 0.25f + 0.01f, 0.0f, 1.0f),
                std::clamp(p.b + (l - 0.3f) * 0.25f - 0.02f, 0.0f, 1.0f), 1.0f);
  });
  add_grain(out, seed, 0.08f);
  vignette(out, 0.55f, 0.45f);
  // Corner marks of the survey camera's frame; the middle stays clear for the place itself.
  Path ticks;
  for (int c = 0; c < 4; ++c) {
    // Bit 0 of c selects the right side and bit 1 the bottom. Each corner gets a flat and an
    // upright bar 8 pixels from the border: on the right both end at 248 of 256.
    float x = (c & 1) ? w - 22.0f : 8.0f, y = (c & 2) ? h - 10.0f : 8.0f;
    ticks.add(rect(x, y, 14, 2));
    float vx = (c & 1) ? w - 10.0f : 8.0f, vy = (c & 2) ? h - 22.0f : 8.0f;
    ticks.add(rect(vx, vy, 2, 14));
  }
  fill(out, ticks, hex(pal::amber, 0.75f));
  return out;
}

// The travel-panel picture: the whole sector, small, under a survey grid.
Image sector_picture(const Image& map) {
  const int s = 384;
  // Shrinking comes before the grid, otherwise its one-pixel lines would be blurred away. Five
  // lines each way make cells of 64 pixels.
  Image out = resized(map, s, s);
  Path grid;
  for (int i = 1; i < 6; ++i) {
    float t = s * i / 6.0f;
    grid.add(rect(t - 0.5f, 0, 1, static_cast<float>(s))).add(rect(0, t - 0.5f, static_cast<float>(s), 1));
  }
  fill(out, grid, hex(pal::amber, 0.18f));
  vignette(out, 0.5f, 0.5f);
  return out;
}

// Grid cell of every sector, walked from sector 0 along the exits' sides.
std::map<int, std::pair<int, int>> sector_layout(const std::vector<Json>& sectors) {
  std::map<int, std::pair<int, int>> pos;
  if (sectors.empty()) return pos;
  std::map<int, const Json*> by_id;
  for (const auto& s : sectors) by_id[s.value("IdSector", 0)] = &s;
  std::vector<int> queue{by_id.begin()->first};
  pos[queue[0]] = {0, 0};
  // The queue grows inside the loop, so it is walked by index; iterators could be invalidated by
  // push_back.
  for (size_t q = 0; q < queue.size(); ++q) {
    int id = queue[q];
    for (const auto& e : by_id[id]->value("exits", Json::array())) {
      int next = e.value("IdNextLocal", -1);
      std::string side = e.value("side", "");
      int dx = side == "east" ? 1 : side == "west" ? -1 : 0, dy = side == "north" ? 1 : side == "south" ? -1 : 0;
      // Skips exits to unknown sectors, to sectors already placed, and those whose side isn't one
      // of the four directions.
      if (!by_id.count(next) || pos.count(next) || (dx == 0 && dy == 0)) continue;
      pos[next] = {pos[id].first + dx, pos[id].second + dy};
      queue.push_back(next);
    }
  }
  // Sectors no exit reaches go on a row of their own below.
  int minx = 0, miny = 0;
  for (auto& [id, p] : pos) minx = std::min(minx, p.first), miny = std::min(miny, p.second);
  int spare = 0;
  for (const auto& [id, s] : by_id)
    if (!pos.count(id)) pos[id] = {minx + spare++, miny - 1};
  return pos;
}

}  // namespace

// Queues one task per sector and one for the global map. The work happens when a task runs, with
// the context it is then given.
void add_map_tasks(const Context& ctx, TaskList& tasks) {
  for (size_t i = 0; i < ctx.content.sectors.size(); ++i) {
    const Json* sp = &ctx.content.sectors[i];
    std::string key = sp->value("key", "sector_" + std::to_string(i));
    // The task holds a pointer into the content's sector list, so that list must stay alive and
    // unmoved until the task has run. The key is copied.
    tasks.push_back({"maps/" + key, 20.0f, [sp, key](const Context& c, Sink& sink) {
                       MapPainter painter(*sp, kMapSize, c.seed ^ fnv1a(key));
                       Image map = painter.render();
                       sink.photo("maps/" + key, map);
                       // The light layer is a soft glow: at half the map's size it loads in a
                       // fraction of the time, and the renderer scales it to the map.
                       sink.image("maps/" + key + "_night", resized(painter.night(), kMapSize / 2, kMapSize / 2));
                       sink.image("sectors/" + key, sector_picture(map), false);
                       for (const auto& l : sp->value("locals", Json::array())) {
                         std::string name = l.value("Prewiw", "previews/" + key + "/" + l.value("key", "local"));
                         // The position comes from the painter's own conversion and so matches the
                         // full-size map. Seeding by name gives each preview its own film grain.
                         sink.image(name, preview_of(map, painter.px(l["ground"]), c.seed ^ fnv1a(name)), false);
                       }
                     }});
  }
  tasks.push_back({"ui/global_map", 3.0f, [](const Context& c, Sink& sink) {
                     const int tile = 200, gap = 6;
                     auto layout = sector_layout(c.content.sectors);
                     int minx = 1 << 20, maxx = -(1 << 20), miny = 1 << 20, maxy = -(1 << 20);
                     for (const auto& [id, p] : layout) {
                       // The range of used cells, which may be negative, is needed to size the
                       // picture and to shift the leftmost column to 0.
                       minx = std::min(minx, p.first);
                       maxx = std::max(maxx, p.first);
                       miny = std::min(miny, p.second);
                       maxy = std::max(maxy, p.second);
                     }
                     int cols = layout.empty() ? 1 : maxx - minx + 1, rows = layout.empty() ? 1 : maxy - miny + 1;
                     // Every cell is a tile plus a gap, with one more gap to close the far side:
                     // three columns make 3 * 206 + 6 = 624 pixels. With no sectors it is one
                     // empty cell.
                     Image img(cols * (tile + gap) + gap, rows * (tile + gap) + gap, hex(0x101209));
                     Json cells = Json::array();
                     for (const auto& s : c.content.sectors) {
                       int id = s.value("IdSector", 0);
                       auto [gx, gy] = layout[id];
                       // Layout y grows northward and picture y downward, so rows are counted from
                       // maxy.
                       int x = gap + (gx - minx) * (tile + gap), y = gap + (maxy - gy) * (tile + gap);
                       // The sector is painted afresh at tile size rather than shrunk, which keeps
                       // thin lines visible. A sector with a key gets the same seed as its large
                       // map.
                       MapPainter painter(s, tile, c.seed ^ fnv1a(s.value("key", "")));
                       Image t = painter.render();
                       tint(t, [](RGBA p) { return desaturate(p, 0.3f); });
                       draw_over(img, t, x, y);
                       // Records the centre of each tile in pixels of this picture; the data file
                       // written at the end carries these together with the picture's size.
                       cells.push_back({{"IdSector", id}, {"x", x + tile / 2}, {"y", y + tile / 2}});
                     }
                     Path grid;
                     for (int i = 0; i <= cols; ++i) grid.add(rect(i * (tile + gap) + gap / 2.0f - 1, 0, 2, static_cast<float>(img.h)));
                     for (int j = 0; j <= rows; ++j) grid.add(rect(0, j * (tile + gap) + gap / 2.0f - 1, static_cast<float>(img.w), 2));
                     fill(img, grid, hex(pal::amber, 0.35f));
                     vignette(img, 0.4f, 0.6f);
                     sink.image("ui/global_map", img, false);
                     Json data = {{"picture", "ui/global_map"}, {"tile", tile}, {"width", img.w}, {"height", img.h}, {"sectors", cells}};
                     sink.data("global_map", data.dump());
                   }});
}

}  // namespace assetgen
