/*
 * Converts between map canvas units and window pixels with one scale, pixels_per_unit(), shared by
 * both directions so that each undoes the other up to rounding.
 */
#include "platform/camera.h"

#include <algorithm>

namespace platform {

Camera& Engine::camera() { return service<Camera>(); }

namespace {
// A zero or negative size would divide by zero; the view then collapses to a tiny area instead.
constexpr float kMinSize = 1e-3f;
}

// A 900 pixel high window with orthographicSize 4.5 gives 900 / 9 = 100 pixels per unit. The lower
// bounds keep the scale above zero, as screen_to_world divides by it.
float Camera::pixels_per_unit() const {
  return static_cast<float>(std::max(1, engine_.screen_height)) / (2.0f * std::max(kMinSize, orthographicSize));
}

float Camera::half_width() const {
  return std::max(kMinSize, orthographicSize) * static_cast<float>(std::max(1, engine_.screen_width)) /
         static_cast<float>(std::max(1, engine_.screen_height));
}

Vec2 Camera::world_to_screen(Vec2 map) const {
  const float ppu = pixels_per_unit();
  return {static_cast<float>(engine_.screen_width) * 0.5f + (map.x - position.x) * ppu,
          static_cast<float>(engine_.screen_height) * 0.5f - (map.y - position.y) * ppu};
}

Vec2 Camera::screen_to_world(Vec2 p) const {
  const float ppu = pixels_per_unit();
  return {position.x + (p.x - static_cast<float>(engine_.screen_width) * 0.5f) / ppu,
          position.y - (p.y - static_cast<float>(engine_.screen_height) * 0.5f) / ppu};
}

void Camera::on_scene_unloaded() {
  position = {};
  orthographicSize = kDefaultSize;
}

}  // namespace platform
