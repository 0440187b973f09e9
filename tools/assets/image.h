// Float RGBA pictures with premultiplied alpha, the operations the generators compose them with,
// and PNG and JPEG encoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct V2 {
  float x = 0, y = 0;
  constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  constexpr V2 operator*(float s) const { return {x * s, y * s}; }
  constexpr V2 operator/(float s) const { return {x / s, y / s}; }
};
float length(V2 v);
V2 normalized(V2 v);
constexpr V2 perp(V2 v) { return {-v.y, v.x}; }
constexpr float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
constexpr float cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
V2 lerp(V2 a, V2 b, float t);

// Premultiplied colour.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr RGBA operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr RGBA operator+(RGBA o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

// Straight (not premultiplied) colour from 0xRRGGBB and an opacity.
RGBA hex(uint32_t rgb, float alpha = 1.0f);
RGBA rgbf(float r, float g, float b, float alpha = 1.0f);
// Mix of two straight colours; the result is premultiplied like everything else.
RGBA mix(RGBA a, RGBA b, float t);
RGBA with_alpha(RGBA c, float alpha);  // rescales a premultiplied colour to a new opacity
RGBA shade(RGBA c, float factor);      // darker (< 1) or lighter (> 1), alpha kept
RGBA desaturate(RGBA c, float amount);
float luminance(RGBA c);
inline RGBA over(RGBA dst, RGBA src) { return src + dst * (1.0f - src.a); }

struct Image {
  int w = 0, h = 0;
  std::vector<RGBA> px;

  Image() = default;
  Image(int width, int height, RGBA fill = {}) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  RGBA& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const RGBA& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  RGBA sample(float x, float y) const;  // bilinear, clamped at the edges; pixel centres at +0.5
};

using Paint = std::function<RGBA(float x, float y)>;

// Fills every pixel with paint(x + 0.5, y + 0.5) blended over what is there.
void paint_over(Image& img, const Paint& paint);
void draw_over(Image& dst, const Image& src, int dx, int dy, float opacity = 1.0f);
// Draws src scaled into the rectangle (x, y, w, h) of dst (area-averaged when shrinking).
void draw_scaled(Image& dst, const Image& src, float x, float y, float w, float h, float opacity = 1.0f);
Image resized(const Image& src, int w, int h);
Image cropped(const Image& src, int x, int y, int w, int h);
void blur(Image& img, float radius);  // three box passes, about a Gaussian of that radius
Image alpha_blurred(const Image& src, float radius, RGBA colour);  // soft shadow / glow shape
void drop_shadow(Image& img, float radius, V2 offset, float opacity);
void outline(Image& img, float radius, RGBA colour);  // a rim of that colour around opaque parts
// Relief lighting from the shape's own alpha: light from the top-left.
void emboss(Image& img, float radius, float strength);
void multiply_alpha(Image& img, const std::function<float(float x, float y)>& factor);
void tint(Image& img, const std::function<RGBA(RGBA)>& fn);
// Grain that keeps alpha: +-amount of value noise at the given cell size.
void add_grain(Image& img, uint64_t seed, float amount, float cell = 1.0f);
void vignette(Image& img, float strength, float inner = 0.55f);

std::vector<uint8_t> encode_png(const Image& img, bool keep_alpha = true);
// Baseline JPEG without chroma subsampling (above quality 90); opaque pictures only.
std::vector<uint8_t> encode_jpeg(const Image& img, int quality);
// PNG or JPEG.
bool decode_picture(const std::vector<uint8_t>& bytes, Image& out);

}  // namespace assetgen
