/*
 * Composes pictures from float pixels premultiplied by alpha, and converts them to and from
 * compressed bytes. Colours pick up their opacity in rgbf, which hex, mix, with_alpha and
 * decode_picture go through, and straight_bytes divides it out again when a PNG keeps alpha. The
 * effects build on one another: drop_shadow and emboss start from alpha_blurred, which runs blur
 * and so box_pass, while drop_shadow and outline lay the picture over a new layer with draw_over
 * and move the result back into it. The order of effects matters, since each reads the alpha the
 * last one left: an outline applied after a shadow also rims the shadow.
 */
#include "image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "rng.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assetgen {

float length(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// A vector too short to have a usable direction gives (0, 0) instead of a division by nearly zero,
// so callers can't count on a length of 1.
V2 normalized(V2 v) {
  float l = length(v);
  return l > 1e-9f ? v / l : V2{0, 0};
}
V2 lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }

// For example 0xFF8000 at alpha 0.5 gives r 0.5, g 128/255 * 0.5 = 0.251, b 0 and a 0.5.
RGBA hex(uint32_t rgb, float alpha) {
  return rgbf(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
}
RGBA rgbf(float r, float g, float b, float alpha) { return {r * alpha, g * alpha, b * alpha, alpha}; }

// Undoes the premultiplication. At almost no alpha the colour can't be recovered, so it becomes
// transparent black rather than a huge quotient.
static RGBA straight(RGBA c) {
  if (c.a <= 1e-6f) return {0, 0, 0, 0};
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Both arguments arrive premultiplied and are divided out first, so that colour and opacity move
// independently. Opaque red and blue at alpha 0.5, mixed at t = 0.5, give straight (0.5, 0, 0.5)
// and alpha 0.75, stored as (0.375, 0, 0.375, 0.75).
RGBA mix(RGBA a, RGBA b, float t) {
  RGBA sa = straight(a), sb = straight(b);
  float al = sa.a + (sb.a - sa.a) * t;
  return rgbf(sa.r + (sb.r - sa.r) * t, sa.g + (sb.g - sa.g) * t, sa.b + (sb.b - sa.b) * t, al);
}
// A fully transparent colour has lost its hue in premultiplied form, so it comes back as black at
// the new alpha.
RGBA with_alpha(RGBA c, float alpha) {
  RGBA s = straight(c);
  return rgbf(s.r, s.g, s.b, alpha);
}
RGBA shade(RGBA c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
float luminance(RGBA c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// Works on the premultiplied channels directly: their luminance carries the same factor of alpha
// as they do, so the grey needs no division. An amount of 1 gives pure grey, 0 leaves the colour
// as it was.
RGBA desaturate(RGBA c, float amount) {
  float l = luminance(c);
  return {c.r + (l - c.r) * amount, c.g + (l - c.g) * amount, c.b + (l - c.b) * amount, c.a};
}

RGBA Image::sample(float x, float y) const {
  // Pixel centres lie at +0.5, so the shift makes whole numbers land on them: x = 1.5 becomes 1.0
  // and reads pixel 1 alone, x = 2.0 becomes 1.5 and takes half each of pixels 1 and 2.
  x -= 0.5f;
  y -= 0.5f;
  // Floor, not a plain cast, keeps tx within 0 to 1 left of the first centre: x = 0.2 becomes
  // -0.3, cell -1 with tx 0.7, and both neighbours clamp to pixel 0. A cast would round towards
  // zero and make tx negative.
  float fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  auto get = [&](int xi, int yi) { return at(std::clamp(xi, 0, w - 1), std::clamp(yi, 0, h - 1)); };
  RGBA a = get(x0, y0) * (1 - tx) + get(x0 + 1, y0) * tx;
  RGBA b = get(x0, y0 + 1) * (1 - tx) + get(x0 + 1, y0 + 1) * tx;
  return a * (1 - ty) + b * ty;
}

void paint_over(Image& img, const Paint& paint) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.at(x, y) = over(img.at(x, y), paint(x + 0.5f, y + 0.5f));
}

void draw_over(Image& dst, const Image& src, int dx, int dy, float opacity) {
  // The loop bounds clip src against dst on all four sides, so offsets may be negative or lie
  // wholly outside. With dx = -3 the first column read is 3, which lands in column 0.
  for (int y = std::max(0, -dy); y < src.h && y + dy < dst.h; ++y)
    for (int x = std::max(0, -dx); x < src.w && x + dx < dst.w; ++x)
      dst.at(x + dx, y + dy) = over(dst.at(x + dx, y + dy), src.at(x, y) * opacity);
}

Image resized(const Image& src, int w, int h) {
  Image out(w, h);
  float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
  // Bilinear sampling serves only when neither axis shrinks. If one does, both go through the area
  // average, because four samples would skip source pixels.
  if (sx <= 1.0f && sy <= 1.0f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.at(x, y) = src.sample((x + 0.5f) * sx, (y + 0.5f) * sy);
    return out;
  }
  // Area average over the source footprint of each target pixel.
  for (int y = 0; y < h; ++y) {
    // The footprint is in source pixels and may begin or end inside one. Going from 5 to 2
    // columns, sx is 2.5: target 0 covers 0 to 2.5 and takes pixels 0 and 1 whole and pixel 2 at
    // weight 0.5, and target 1 takes the other half of pixel 2 with 3 and 4.
    float y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      float x0 = x * sx, x1 = (x + 1) * sx;
      RGBA acc{};
      float wsum = 0;
      for (int yy = static_cast<int>(y0); yy < std::min(src.h, static_cast<int>(std::ceil(y1))); ++yy) {
        float wy = std::min(y1, yy + 1.0f) - std::max(y0, static_cast<float>(yy));
        for (int xx = static_cast<int>(x0); xx < std::min(src.w, static_cast<int>(std::ceil(x1))); ++xx) {
          float wx = std::min(x1, xx + 1.0f) - std::max(x0, static_cast<float>(xx));
          acc = acc + src.at(xx, yy) * (wx * wy);
          wsum += wx * wy;
        }
      }
      // Dividing by the weight gathered, not by sx * sy, keeps the brightness right where rounding
      // or the clip at the source border trims the footprint.
      out.at(x, y) = wsum > 0 ? acc * (1.0f / wsum) : RGBA{};
    }
  }
  return out;
}

void draw_scaled(Image& dst, const Image& src, float x, float y, float w, float h, float opacity) {
  // Size and position are rounded to whole pixels separately, and the size is kept at 1 or more so
  // that a tiny target still shows and resized never divides by zero.
  int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
  Image s = (iw == src.w && ih == src.h) ? src : resized(src, iw, ih);
  draw_over(dst, s, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), opacity);
}

Image cropped(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int sx = x + i, sy = y + j;
      // The rectangle may reach past the source or start at negative coordinates; those pixels
      // keep the transparent fill of the new image.
      if (sx >= 0 && sy >= 0 && sx < src.w && sy < src.h) out.at(i, j) = src.at(sx, sy);
    }
  return out;
}

// Averages 2r + 1 neighbours along one axis with a running sum, so the cost per pixel doesn't grow
// with r. Past the ends the edge pixel is repeated.
static void box_pass(std::vector<RGBA>& data, int w, int h, int r, bool horizontal) {
  if (r <= 0) return;
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  std::vector<RGBA> line(static_cast<size_t>(n));
  float inv = 1.0f / (2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    auto idx = [&](int i) { return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l; };
    // The line is copied first because data is overwritten in place, while the sum still has to
    // subtract the original values.
    for (int i = 0; i < n; ++i) line[i] = data[idx(i)];
    RGBA acc{};
    for (int i = -r; i <= r; ++i) acc = acc + line[std::clamp(i, 0, n - 1)];
    for (int i = 0; i < n; ++i) {
      data[idx(i)] = acc * inv;
      // Slides the window from i to i + 1: the pixel entering on the right is added and the one
      // leaving on the left taken off. It must follow the store, which needs the window centred on
      // i.
      acc = acc + line[std::clamp(i + r + 1, 0, n - 1)] + line[std::clamp(i - r, 0, n - 1)] * -1.0f;
    }
  }
}

void blur(Image& img, float radius) {
  // A radius of 10 gives 10 / 1.7 = 5.88, so r = 6: each pass averages 13 pixels and the three
  // together reach 18 pixels out. Radii below about 0.85 round to 0 and leave the picture alone.
  int r = std::max(0, static_cast<int>(std::lround(radius / 1.7f)));
  if (r == 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    box_pass(img.px, img.w, img.h, r, true);
    box_pass(img.px, img.w, img.h, r, false);
  }
}

// Paints the source's alpha in one premultiplied colour and blurs that. The result has the size of
// the source, so softness that would spread past the border is cut off; leave a margin around the
// shape.
Image alpha_blurred(const Image& src, float radius, RGBA colour) {
  Image out(src.w, src.h);
  for (size_t i = 0; i < src.px.size(); ++i) out.px[i] = colour * src.px[i].a;
  blur(out, radius);
  return out;
}

void drop_shadow(Image& img, float radius, V2 offset, float opacity) {
  Image sh = alpha_blurred(img, radius, RGBA{0, 0, 0, opacity});
  Image out(img.w, img.h);
  // The shadow goes down first and the picture over it; the offset is rounded to whole pixels.
  draw_over(out, sh, static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y)));
  draw_over(out, img, 0, 0);
  img = std::move(out);
}

// For each pixel, takes the strongest alpha found within the radius, which grows the shape, and
// puts the picture over the result. The work per pixel rises with the square of the radius.
void outline(Image& img, float radius, RGBA colour) {
  int r = static_cast<int>(std::ceil(radius));
  Image rim(img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float m = 0;
      for (int dy = -r; dy <= r && m < 1; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
          float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // Fades the rim over one pixel at its outer edge. For radius 2, a neighbour at distance
          // 1 counts fully, one at 2 by half and one at 2.24 by about 0.26.
          float wgt = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          m = std::max(m, img.at(xx, yy).a * wgt);
        }
      rim.at(x, y) = colour * m;
    }
  draw_over(rim, img, 0, 0);
  img = std::move(rim);
}

void emboss(Image& img, float radius, float strength) {
  // Blurring turns the hard edge of the shape into a slope whose gradient can be lit. It is a
  // separate image, so changing img in the loop doesn't disturb the gradients still to be read.
  Image a = alpha_blurred(img, radius, RGBA{1, 1, 1, 1});
  // Unit vector towards the light; y runs downwards, so both parts negative means up and left.
  const float lx = -0.6f, ly = -0.8f;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      RGBA& p = img.at(x, y);
      if (p.a <= 0) continue;
      float gx = a.at(std::min(x + 1, img.w - 1), y).a - a.at(std::max(x - 1, 0), y).a;
      float gy = a.at(x, std::min(y + 1, img.h - 1)).a - a.at(x, std::max(y - 1, 0)).a;
      // The alpha rises toward the inside, so its gradient points inward; a face lit from the
      // top-left has its inward direction pointing away from the light.
      float l = -(gx * lx + gy * ly) * strength * radius;
      // A wider blur flattens the slope, which the factor radius above makes up for. With gx =
      // 0.1, gy = 0, strength 1 and radius 4, l is 0.24 and the pixel becomes 1.24 times as
      // bright. The limits keep steep edges from going black or burning out.
      float f = std::clamp(1.0f + l, 0.35f, 1.9f);
      // No channel may exceed alpha in a premultiplied pixel, so the highlight stops there.
      p.r = std::min(p.a, p.r * f);
      p.g = std::min(p.a, p.g * f);
      p.b = std::min(p.a, p.b * f);
    }
}

void multiply_alpha(Image& img, const std::function<float(float, float)>& factor) {
  // Scaling all four channels is what fades a premultiplied pixel; scaling alpha alone would leave
  // the colour too bright for it.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.at(x, y) = img.at(x, y) * std::clamp(factor(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
}

// fn gets the premultiplied pixel and must return one, as its result is stored unchanged.
void tint(Image& img, const std::function<RGBA(RGBA)>& fn) {
  for (auto& p : img.px) p = fn(p);
}

// Noise in [0, 1) that depends only on seed and position, so a picture comes out the same on each
// run. The shift keeps 24 bits, which a float holds exactly, so the quotient never rounds up to 1.
static float hash01(uint64_t seed, int x, int y) {
  uint64_t h = splitmix64(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^ static_cast<uint32_t>(y));
  return static_cast<float>(h >> 40) / static_cast<float>(1 << 24);
}

void add_grain(Image& img, uint64_t seed, float amount, float cell) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      RGBA& p = img.at(x, y);
      if (p.a <= 0) continue;
      float n;
      if (cell <= 1.0f) {
        n = hash01(seed, x, y);
      } else {
        float fx = x / cell, fy = y / cell;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - ix, ty = fy - iy;
        // Smoothstep flattens the blend at the lattice points, so the cells don't show as creases:
        // 0.25 becomes 0.156, while 0.5 stays.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        float a = hash01(seed, ix, iy), b = hash01(seed, ix + 1, iy);
        float c = hash01(seed, ix, iy + 1), d = hash01(seed, ix + 1, iy + 1);
        n = (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
      }
      // Turns noise from 0 to 1 into a factor around 1: with amount 0.1, noise 0 gives 0.9 and 0.5
      // gives 1. Clamping to alpha keeps the pixel validly premultiplied.
      float f = 1.0f + (n * 2 - 1) * amount;
      p.r = std::clamp(p.r * f, 0.0f, p.a);
      p.g = std::clamp(p.g * f, 0.0f, p.a);
      p.b = std::clamp(p.b * f, 0.0f, p.a);
    }
}

void vignette(Image& img, float strength, float inner) {
  float cx = img.w * 0.5f, cy = img.h * 0.5f;
  float rmax = std::sqrt(cx * cx + cy * cy);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / rmax;
      // Distance is a share of the half diagonal, so the corners are near 1. With inner at 0.55, d
      // = 0.775 gives t = 0.5 and a quarter of the full strength. inner must stay below 1, or the
      // divisor is no longer positive.
      float t = std::clamp((d - inner) / (1.0f - inner), 0.0f, 1.0f);
      float f = 1.0f - strength * t * t;
      RGBA& p = img.at(x, y);
      p.r *= f;
      p.g *= f;
      p.b *= f;
    }
}

// Callback for the JPEG writer, which hands over its output in pieces; ctx is the vector that
// collects them.
static void append_bytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* b = static_cast<uint8_t*>(data);
  out->insert(out->end(), b, b + size);
}

static uint8_t to8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Straight 8-bit RGB or RGBA rows of the picture.
static std::vector<uint8_t> straight_bytes(const Image& img, bool keep_alpha) {
  const int comp = keep_alpha ? 4 : 3;
  std::vector<uint8_t> raw(static_cast<size_t>(img.w) * img.h * comp);
  for (size_t i = 0; i < img.px.size(); ++i) {
    RGBA p = img.px[i];
    float a = std::clamp(p.a, 0.0f, 1.0f);
    float inv = a > 1e-6f ? 1.0f / a : 0.0f;
    // Without alpha the premultiplied values are written as they are, which amounts to showing the
    // picture over black.
    if (!keep_alpha) {
      inv = 1.0f;
      a = 1.0f;
    }
    raw[i * comp + 0] = to8(p.r * inv);
    raw[i * comp + 1] = to8(p.g * inv);
    raw[i * comp + 2] = to8(p.b * inv);
    if (keep_alpha) raw[i * comp + 3] = to8(a);
  }
  return raw;
}

static void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

static void put_chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  put_be32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  // The checksum covers the type and the data but not the length, hence the start taken after the
  // length is written.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  put_be32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. For 100, 120 and 110 that
// is 110, so c wins. Ties must go to a, then b, as a decoder repeats the same choice.
static int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

std::vector<uint8_t> encode_png(const Image& img, bool keep_alpha) {
  const int comp = keep_alpha ? 4 : 3;
  const std::vector<uint8_t> raw = straight_bytes(img, keep_alpha);
  const size_t stride = static_cast<size_t>(img.w) * comp;
  // Each row takes the filter whose bytes, read as signed, sum smallest: the usual heuristic,
  // worth about a third of the file against one fixed filter on these pictures.
  std::vector<uint8_t> filtered;
  filtered.reserve((stride + 1) * static_cast<size_t>(img.h));
  std::vector<uint8_t> candidate[5];
  for (auto& c : candidate) c.resize(stride);
  std::vector<uint8_t> zeros(stride, 0);
  for (int y = 0; y < img.h; ++y) {
    const uint8_t* row = raw.data() + static_cast<size_t>(y) * stride;
    // The row above the first one counts as zeros, as the PNG format lays down.
    const uint8_t* up = y > 0 ? row - stride : zeros.data();
    const size_t bpp = static_cast<size_t>(comp);
    // The first pixel has no left neighbour (0).
    for (size_t i = 0; i < bpp; ++i) {
      candidate[0][i] = row[i];
      candidate[1][i] = row[i];
      candidate[2][i] = static_cast<uint8_t>(row[i] - up[i]);
      candidate[3][i] = static_cast<uint8_t>(row[i] - (up[i] >> 1));
      // With left and upper left both 0, the Paeth predictor comes out as the byte above, so this
      // matches filter 2.
      candidate[4][i] = static_cast<uint8_t>(row[i] - up[i]);
    }
    for (size_t i = bpp; i < stride; ++i) {
      const int a = row[i - bpp], b = up[i], c = up[i - bpp];
      candidate[0][i] = row[i];
      candidate[1][i] = static_cast<uint8_t>(row[i] - a);
      candidate[2][i] = static_cast<uint8_t>(row[i] - b);
      candidate[3][i] = static_cast<uint8_t>(row[i] - ((a + b) >> 1));
      candidate[4][i] = static_cast<uint8_t>(row[i] - paeth(a, b, c));
    }
    int best = 0;
    long best_sum = -1;
    for (int f = 0; f < 5; ++f) {
      long sum = 0;
      // Read as signed, a difference of 255 counts as 1, since it stands for -1 modulo 256.
      for (uint8_t v : candidate[f]) sum += std::abs(static_cast<int8_t>(v));
      if (best_sum < 0 || sum < best_sum) {
        best_sum = sum;
        best = f;
      }
    }
    // The index of the candidate is also the PNG filter number, which must precede each row, so
    // the order of the five can't change.
    filtered.push_back(static_cast<uint8_t>(best));
    filtered.insert(filtered.end(), candidate[best].begin(), candidate[best].end());
  }

  // zlib's level 6 packs these pictures nearly as tightly as level 9 in an eighth of the time.
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) throw std::runtime_error("deflateInit2 failed");
  // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
  // finish the stream.
  std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(filtered.size())));
  z.next_in = filtered.data();
  z.avail_in = static_cast<uInt>(filtered.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  const int rc = deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  // Tested only after deflateEnd, so that the zlib state is released before the throw.
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[13];
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(static_cast<uint32_t>(img.w) >> (24 - 8 * i));
    header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(img.h) >> (24 - 8 * i));
  }
  header[8] = 8;                       // bits per channel
  header[9] = keep_alpha ? 6 : 2;      // RGBA or RGB
  // Deflate compression, the standard set of filters and no interlacing.
  header[10] = header[11] = header[12] = 0;
  put_chunk(out, "IHDR", header, sizeof header);
  put_chunk(out, "IDAT", packed.data(), packed.size());
  put_chunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> encode_jpeg(const Image& img, int quality) {
  const std::vector<uint8_t> raw = straight_bytes(img, false);
  std::vector<uint8_t> out;
  stbi_write_jpg_to_func(append_bytes, &out, img.w, img.h, 3, raw.data(), quality);
  return out;
}

bool decode_picture(const std::vector<uint8_t>& bytes, Image& out) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb expand every picture to RGBA, whatever n reports. On failure
  // out is left untouched.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) return false;
  out = Image(w, h);
  for (int i = 0; i < w * h; ++i)
    out.px[i] = rgbf(data[i * 4] / 255.0f, data[i * 4 + 1] / 255.0f, data[i * 4 + 2] / 255.0f, data[i * 4 + 3] / 255.0f);
  stbi_image_free(data);
  return true;
}

}  // namespace assetgen
