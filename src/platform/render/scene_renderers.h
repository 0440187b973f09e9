// What scene objects draw on the map, through the camera: sprites, lines with a scrolling texture,
// filled rings and the full-map tint. Sizes are map canvas units and scale with the object.
// Draw order: sorting layer first, then hierarchy order (parents before children, siblings in order).
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render/draw_list.h"

namespace platform {

class Camera;

// Usual sorting layers; any int works, lower draws first.
namespace sorting {
inline constexpr int kMap = 0;
inline constexpr int kUnderUnits = 50;  // tints and marks on the map, under the units
inline constexpr int kUnits = 100;
inline constexpr int kOverlay = 200;    // above the units: tints, range circles, routes
}  // namespace sorting

struct SceneDrawContext {
  const Camera& camera;
  DrawList& out;
};

class SceneRenderer : public Component {
 public:
  int sorting_layer = sorting::kMap;
  virtual void draw(const SceneDrawContext& ctx) const = 0;
};

class SpriteRenderer : public SceneRenderer {
 public:
  std::string sprite;
  Vec2 size{32, 32};  // centred on the object's position
  Color color;
  void draw(const SceneDrawContext& ctx) const override;
};

class LineRenderer : public SceneRenderer {
 public:
  std::vector<Vec2> points;  // map canvas units
  bool world_space = true;   // false: points are relative to the object and scale with it
  float width = 4;
  std::string texture;       // empty: solid colour
  float texture_length = 16; // map units per repeat of the texture
  // Texture repeats per second that uv_offset advances by; the owner may also set uv_offset itself.
  float scroll_speed = 0;
  bool unscaled_time = false;
  float uv_offset = 0;
  Color color;

  // Ground points (x, y, z) become map points (x, z) * K.
  void set_ground_points(const std::vector<Vec3>& ground);
  void Update() override;
  void draw(const SceneDrawContext& ctx) const override;
};

// A ring (a disc when inner is 0) filled clockwise from the top: capture progress, range circles.
class RingRenderer : public SceneRenderer {
 public:
  float inner = 0, outer = 10;
  float fill = 1;
  Vec2 offset;
  Color color;
  void draw(const SceneDrawContext& ctx) const override;
};

// A colour laid over the whole map; its sorting layer decides whether units are tinted too.
class MapTint : public SceneRenderer {
 public:
  MapTint() { sorting_layer = sorting::kUnderUnits; }
  Color color{1, 1, 1, 0};
  float half_extent = 460;  // the map canvas spans -460..460 on both axes
  void draw(const SceneDrawContext& ctx) const override;
};

}  // namespace platform
