// The orthographic map camera. It looks straight down on the map canvas: map canvas y points up
// (ground z maps to canvas y, see math.h), window y points down. The view is centred on `position`
// and shows `orthographicSize` canvas units above and below it, so
//   screen.x = width / 2 + (map.x - position.x) * ppu
//   screen.y = height / 2 - (map.y - position.y) * ppu,  ppu = height / (2 * orthographicSize).
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

class Camera : public Service {
 public:
  static constexpr float kDefaultSize = 3.0f * kCanvasPerGround;

  explicit Camera(Engine& engine) : engine_(engine) {}

  Vec2 position;                          // map canvas units, centre of the view
  float orthographicSize = kDefaultSize;  // half the visible height, map canvas units

  float pixels_per_unit() const;
  float half_width() const;  // half the visible width, map canvas units
  Vec2 world_to_screen(Vec2 map) const;
  Vec2 screen_to_world(Vec2 pixels) const;

  // The same in ground units (x, z), as the camera controller's rules are written.
  Vec2 ground_position() const { return map_to_ground(position); }
  void set_ground_position(Vec2 xz) { position = ground_to_map(xz); }
  float ground_size() const { return orthographicSize / kCanvasPerGround; }
  void set_ground_size(float half_height) { orthographicSize = half_height * kCanvasPerGround; }

  // A new scene starts at the centre with the default size.
  void on_scene_unloaded() override;

 private:
  Engine& engine_;
};

}  // namespace platform
