// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of floats: values that went through different arithmetic may differ in the
  // last bit, so nearness needs distance().
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float length_sq() const { return x * x + y * y; }
};

inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Canvas units per ground unit: the ground square -7..7 is drawn on a canvas spanning -460..460.
inline constexpr float kCanvasPerGround = 460.0f / 7.0f;

// Ground (x, z) on the navigation plane -> map canvas position, and back.
constexpr Vec2 ground_to_map(float gx, float gz) { return {gx * kCanvasPerGround, gz * kCanvasPerGround}; }
// The y of a ground Vec2 holds ground z. The factor is about 65.71, so (7, -3.5) becomes (460,
// -230).
constexpr Vec2 ground_to_map(Vec2 ground_xz) { return ground_xz * kCanvasPerGround; }
constexpr Vec2 map_to_ground(Vec2 map) { return map / kCanvasPerGround; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Bits above the low 24 are ignored, so alpha comes only from the argument: 0xFF8000 gives r 1,
  // g 128/255 (about 0.502), b 0.
  static constexpr Color rgb(uint32_t hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y = top-left corner
  // The left and top edges are inside, the right and bottom ones outside, so a point on the edge
  // shared by two adjoining rects belongs to one of them. Zero width or height contains nothing.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

// NaN fails both comparisons and comes back unchanged.
constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// t is not clamped: lerp(10, 20, 1.5) gives 25.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace platform
