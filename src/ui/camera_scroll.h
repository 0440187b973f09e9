// The map camera controller: drags of the map background, pinch (and, on desktop, wheel) zoom and
// look-at requests set a target on the ground; the engine's orthographic camera glides there on
// real time, so it keeps moving while the game is paused.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace platform {
class Engine;
}

namespace karvell {

class Loader;

// Interpolates the direction of `a` towards `b` along the great circle and their lengths linearly;
// `t` is not clamped. Vectors too close to parallel (or of no length) are interpolated linearly.
platform::Vec3 slerp_unclamped(platform::Vec3 a, platform::Vec3 b, float t);

class Camera_Scroll_Scr : public platform::Component {
 public:
  static constexpr float kHeight = 10;      // the camera's height above the ground
  static constexpr float kMapHalf = 7;      // the map spans -7..7 on both ground axes
  static constexpr float kMinOrtho = 1.5f;  // smallest half-height, ground units
  static constexpr float kMinSpeed = 0.4f;  // pinching slows dragging down to this
  // Pinch rate: ground units of half-height per pixel of change in the fingers' distance.
  static constexpr float kOrthoZoomSpeed = 0.005f;
  // Half-height change per wheel step.
  static constexpr float kWheelStep = 0.25f;
  // The sectors' largest half-height: the whole map's height on a 16:9 screen. The view is kept
  // narrower than the map as well, so the widest zoom depends on the window's shape.
  static constexpr float kSectorMaxOrtho = 5;
  // Keyboard panning, view half-heights per real second.
  static constexpr float kPanSpeed = 1.2f;

  platform::Vec3 PositionFollow;  // ground (x, height, z)
  float Inertia = 10;
  float Speed = 0.7f;
  float Speedmax = 0.7f;
  float OrthoZoomSpeed = kOrthoZoomSpeed;
  float max_ortho = 3;
  float BorderX = 0, BorderY = 0;
  float Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
  bool Drags = true;
  // Interface bars along the top and bottom of the screen, in canvas units: the target may go
  // that much further towards the map's edge, so that what lies along the edge comes out from
  // under the bar (the ground beyond the edge stays under the bar).
  float inset_top = 0, inset_bottom = 0;

  // Reads speed and inertia from the preferences, takes the camera's current place as the target
  // and computes the bounds. The sector loader calls it once when the sector opens.
  void CamEnable();
  // `movement`: how far the map was pulled, ground units (x, z); see drag_movement.
  void Drag(platform::Vec2 movement);
  // The interface's bars (canvas units); the bounds follow at once.
  void set_insets(float top, float bottom);
  // Keyboard panning: moves the target `seconds` worth along `direction` (ground x, z).
  void Pan(platform::Vec2 direction, float seconds);
  // The largest half-height now: max_ortho, but never a view wider than the map.
  float widest_zoom() const;
  void LootAtObject(const platform::GameObject* object);
  void LootAtPosition(float x, float y, float z);

  // A pointer movement in window pixels as a drag movement: the ground distance it covers at the
  // current zoom, with the sign that makes the map follow the pointer.
  platform::Vec2 drag_movement(platform::Vec2 pixels) const;
  // Drags of the map background gather here and are applied in this frame's Update, once it is
  // known whether this is a pinching frame.
  void queue_drag(platform::Vec2 pixels);

  void Update() override;

  // The controller of the open sector's main camera, or nullptr.
  static Camera_Scroll_Scr* of(platform::Scene& scene);

 private:
  void compute_bounds();
  void clamp_target();
  void adopt_placement();
  void zoom_by(float half_height_change);
  // A wheel zoom keeps the ground under the pointer where it is.
  void zoom_at(float half_height_change, platform::Vec2 pixels);
  void glide(float factor);
  void place_camera(platform::Vec2 ground);

  platform::Vec2 pending_drag_;  // pixels
  float height_ = kHeight;
  platform::Vec2 written_;  // the camera position (canvas units) this controller last set
  bool placed_ = false;     // the first look-at puts the camera there at once
  float bounds_for_width_ = -1, bounds_for_height_ = -1, bounds_for_ortho_ = -1;
};

// The map background: covers the whole map under everything else that takes the pointer, and
// turns drags that begin on empty map into camera drags.
class MapBackgroundDrag : public platform::Component {
 public:
  bool wants_pointer() const override { return true; }
  void OnDrag(const platform::PointerEvent& e) override;
};

// The main camera's controller for the open sector, made with the map background it listens to
// when there is none yet, and enabled.
void enable_camera_controller(Loader& loader);
// The camera looks at the ground position `ground` through the controller (which keeps the view
// inside the map), or directly when there is no enabled controller.
void camera_look_at(Loader& loader, platform::Vec3 ground);
// The runner's "camera" dump section.
void register_camera_controller(platform::Engine& engine);

}  // namespace karvell
