#include "ui/camera_scroll.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui/ui.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A bound pair that has crossed (a view wider or taller than the map) keeps the view centred.
// `target` widens the range, so that a camera gliding towards a target placed off the bounds on
// purpose is not snapped away from it.
float keep_in(float v, float lo, float hi, float target) {
  if (lo > hi) lo = hi = (lo + hi) * 0.5f;
  return std::clamp(v, std::min(lo, target), std::max(hi, target));
}

float clamp_bounds(float v, float lo, float hi) {
  if (lo > hi) return (lo + hi) * 0.5f;
  return std::clamp(v, lo, hi);
}

}  // namespace

Vec3 slerp_unclamped(Vec3 a, Vec3 b, float t) {
  const float la = a.length();
  const float lb = b.length();
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vec3 da = a * (1.0f / la);
  const Vec3 db = b * (1.0f / lb);
  const float cos_angle = std::clamp(dot(da, db), -1.0f, 1.0f);
  const float length = platform::lerp(la, lb, t);
  if (cos_angle > 0.9999f) {
    const Vec3 d = da + (db - da) * t;
    const float ld = d.length();
    return ld < 1e-6f ? a + (b - a) * t : d * (length / ld);
  }
  // The unit vector at right angles to `da` in the plane of both directions.
  Vec3 ortho = db - da * cos_angle;
  const float lo = ortho.length();
  if (lo < 1e-6f) return a + (b - a) * t;
  ortho = ortho * (1.0f / lo);
  const float angle = std::acos(cos_angle) * t;
  return (da * std::cos(angle) + ortho * std::sin(angle)) * length;
}

Camera_Scroll_Scr* Camera_Scroll_Scr::of(platform::Scene& scene) {
  GameObject* o = scene.FindWithTag(kMainCameraTag);
  return o ? o->GetComponent<Camera_Scroll_Scr>() : nullptr;
}

void Camera_Scroll_Scr::CamEnable() {
  platform::Engine& e = engine();
  Speed = pref::cam_speed(e.prefs());
  Inertia = pref::cam_inertia(e.prefs());
  Speedmax = Speed;
  const platform::Camera& cam = e.camera();
  const Vec2 g = cam.ground_position();
  PositionFollow = {g.x, kHeight, g.y};
  height_ = kHeight;
  written_ = cam.position;
  placed_ = false;
  pending_drag_ = {};
  // Also zooms in a window wider than the map at the start's zoom, so the view stays on it.
  zoom_by(0);
}

void Camera_Scroll_Scr::compute_bounds() {
  platform::Engine& e = engine();
  platform::Camera& cam = engine().camera();
  const float width = static_cast<float>(std::max(1, e.screen_width));
  const float height = static_cast<float>(std::max(1, e.screen_height));
  const float half = cam.ground_size();
  BorderX = half / height * width;
  BorderY = half;
  // Canvas units of the interface bars in ground units at this zoom.
  const float per_canvas = 2 * half / std::max(1.0f, e.ui().canvas_size().y);
  Xmax = kMapHalf - BorderX;
  Xmin = BorderX - kMapHalf;
  Ymax = kMapHalf - BorderY + inset_top * per_canvas;
  Ymin = BorderY - kMapHalf - inset_bottom * per_canvas;
  bounds_for_width_ = width;
  bounds_for_height_ = height;
  bounds_for_ortho_ = cam.orthographicSize;
}

void Camera_Scroll_Scr::clamp_target() {
  PositionFollow.x = clamp_bounds(PositionFollow.x, Xmin, Xmax);
  PositionFollow.z = clamp_bounds(PositionFollow.z, Ymin, Ymax);
}

void Camera_Scroll_Scr::adopt_placement() {
  platform::Camera& cam = engine().camera();
  if (cam.position == written_) return;
  // Placed directly (a tool, a test, a new scene): that is where the camera is now meant to be,
  // even off the bounds; the next drag, zoom or look-at brings the bounds back.
  const Vec2 g = cam.ground_position();
  PositionFollow = {g.x, kHeight, g.y};
  height_ = kHeight;
  written_ = cam.position;
}

void Camera_Scroll_Scr::place_camera(Vec2 ground) {
  platform::Camera& cam = engine().camera();
  cam.set_ground_position(ground);
  written_ = cam.position;
}

float Camera_Scroll_Scr::widest_zoom() const {
  const platform::Engine& e = engine();
  const float aspect = static_cast<float>(std::max(1, e.screen_width)) / static_cast<float>(std::max(1, e.screen_height));
  return std::max(kMinOrtho, std::min(max_ortho, kMapHalf / aspect));
}

void Camera_Scroll_Scr::zoom_by(float half_height_change) {
  platform::Camera& cam = engine().camera();
  cam.set_ground_size(std::clamp(cam.ground_size() + half_height_change, kMinOrtho, widest_zoom()));
  compute_bounds();
  clamp_target();
}

void Camera_Scroll_Scr::zoom_at(float half_height_change, Vec2 pixels) {
  platform::Camera& cam = engine().camera();
  adopt_placement();
  const Vec2 under = platform::map_to_ground(cam.screen_to_world(pixels));
  const Vec2 centre = cam.ground_position();
  const float before = cam.ground_size();
  zoom_by(half_height_change);
  const float k = cam.ground_size() / before;
  if (k == 1) return;
  // The centre moves along the line to the pointer's ground point by the zoom's ratio.
  const Vec2 moved{clamp_bounds(under.x + (centre.x - under.x) * k, Xmin, Xmax),
                   clamp_bounds(under.y + (centre.y - under.y) * k, Ymin, Ymax)};
  PositionFollow.x += moved.x - centre.x;
  PositionFollow.z += moved.y - centre.y;
  clamp_target();
  place_camera(moved);
}

void Camera_Scroll_Scr::set_insets(float top, float bottom) {
  inset_top = top;
  inset_bottom = bottom;
  compute_bounds();
  clamp_target();
}

void Camera_Scroll_Scr::Pan(Vec2 direction, float seconds) {
  if (direction == Vec2{}) return;
  adopt_placement();
  const Vec2 d = direction * (1.0f / direction.length()) * (kPanSpeed * engine().camera().ground_size() * seconds);
  PositionFollow.x += d.x;
  PositionFollow.z += d.y;
  compute_bounds();
  clamp_target();
}

void Camera_Scroll_Scr::glide(float factor) {
  const Vec2 g = engine().camera().ground_position();
  const Vec3 r = slerp_unclamped({g.x, height_, g.y}, PositionFollow, factor);
  height_ = r.y;
  // The arc of the interpolation bulges a little outwards, and a zoom out near an edge leaves the
  // camera outside the new bounds: the view is held inside the map either way.
  place_camera({keep_in(r.x, Xmin, Xmax, PositionFollow.x), keep_in(r.z, Ymin, Ymax, PositionFollow.z)});
}

void Camera_Scroll_Scr::Drag(Vec2 movement) {
  if (!Drags) return;
  adopt_placement();
  PositionFollow.z += movement.y * Speed;
  PositionFollow.x += movement.x * Speed;
  compute_bounds();
  clamp_target();
}

void Camera_Scroll_Scr::LootAtObject(const GameObject* object) {
  if (!object || object->destroyed()) return;
  const Vec2 g = platform::map_to_ground(object->position());
  LootAtPosition(g.x, kHeight, g.y);
}

void Camera_Scroll_Scr::LootAtPosition(float x, float /*y*/, float z) {
  adopt_placement();
  compute_bounds();
  PositionFollow = {clamp_bounds(x, Xmin, Xmax), kHeight, clamp_bounds(z, Ymin, Ymax)};
  // The first look (the sector opening) shows the place at once rather than flying in from
  // wherever the camera stood before.
  if (!placed_) {
    placed_ = true;
    height_ = kHeight;
    place_camera({PositionFollow.x, PositionFollow.z});
  }
}

Vec2 Camera_Scroll_Scr::drag_movement(Vec2 pixels) const {
  const float per_ground = engine().camera().pixels_per_unit() * platform::kCanvasPerGround;
  // Window y points down, ground z up: pulling the map down moves the view up.
  return {-pixels.x / per_ground, pixels.y / per_ground};
}

void Camera_Scroll_Scr::queue_drag(Vec2 pixels) {
  if (isActiveAndEnabled()) pending_drag_ += pixels;
}

void Camera_Scroll_Scr::Update() {
  platform::Engine& e = engine();
  const platform::Input& in = e.input();
  const platform::Camera& cam = e.camera();
  adopt_placement();
  if (static_cast<float>(std::max(1, e.screen_width)) != bounds_for_width_ ||
      static_cast<float>(std::max(1, e.screen_height)) != bounds_for_height_ || cam.orthographicSize != bounds_for_ortho_ ||
      cam.ground_size() > widest_zoom() + 1e-4f) {
    // A window that became wider than the map at this zoom zooms in until the map fills it.
    zoom_by(0);
  }

  if (in.touch_count() == 2) {
    const auto& t = in.touches();
    const float previous = platform::distance(t[0].pos - t[0].delta, t[1].pos - t[1].delta);
    const float current = platform::distance(t[0].pos, t[1].pos);
    zoom_by((previous - current) * OrthoZoomSpeed);
    // Every pinching frame slows dragging; nothing speeds it up again in this sector.
    Speed = std::max(kMinSpeed, std::min(Speed - 5 * OrthoZoomSpeed, Speedmax));
    pending_drag_ = {};
    Drags = false;
    glide(std::min(3 * Inertia, 1.0f));
    return;
  }

  Drags = true;
  // The wheel stands in for the pinch on desktop: the same zoom range, one step per notch, but it
  // leaves the drag speed alone (that slowing belongs to the fingers' gesture).
  if (in.wheel() != 0) zoom_at(-in.wheel() * kWheelStep, in.pointer_position());
  if (pending_drag_ != Vec2{}) {
    Drag(drag_movement(pending_drag_));
    pending_drag_ = {};
  }
  // Capped at 1: a long frame (the engine allows a third of a second) times the inertia would
  // otherwise throw the camera past its target, further each frame on a slow machine.
  glide(std::min(Inertia * e.time.unscaledDeltaTime, 1.0f));
}

void MapBackgroundDrag::OnDrag(const platform::PointerEvent& e) {
  if (Camera_Scroll_Scr* c = Camera_Scroll_Scr::of(scene())) c->queue_drag(e.delta);
}

namespace {

// The main camera's controller, made disabled with the map background it listens to; the sector
// loader enables it.
Camera_Scroll_Scr& ensure_controller(Loader& loader) {
  platform::Scene& sc = loader.scene();
  if (Camera_Scroll_Scr* c = Camera_Scroll_Scr::of(sc)) return *c;
  GameObject* camera = sc.Create("Main Camera");
  camera->tag = std::string(kMainCameraTag);
  auto* controller = camera->AddComponent<Camera_Scroll_Scr>();
  controller->enabled = false;
  controller->max_ortho = Camera_Scroll_Scr::kSectorMaxOrtho;

  // First under the map: without a picture of its own it sorts on the map's layer, and the first
  // of equals loses every hit to anything else there (exits, mutants, locals, warriors).
  GameObject* background = sc.Create("MapBackground", loader.MapCnvs.get());
  background->SetAsFirstSibling();
  background->set_position({0, 0});
  auto* area = background->AddComponent<platform::PointerArea>();
  area->shape = platform::PointerArea::Shape::Rect;
  const float side = 2 * Camera_Scroll_Scr::kMapHalf * platform::kCanvasPerGround;
  area->size = {side, side};
  background->AddComponent<MapBackgroundDrag>();
  return *controller;
}

nlohmann::json dump_camera(platform::Engine& engine) {
  Camera_Scroll_Scr* c = Camera_Scroll_Scr::of(engine.scene());
  if (!c) return nullptr;
  const platform::Camera& cam = engine.camera();
  const Vec2 g = cam.ground_position();
  return {{"enabled", c->enabled},
          {"PositionFollow", {c->PositionFollow.x, c->PositionFollow.y, c->PositionFollow.z}},
          {"camera_ground", {g.x, g.y}},
          {"ortho_ground", cam.ground_size()},
          {"Speed", c->Speed},
          {"Speedmax", c->Speedmax},
          {"Inertia", c->Inertia},
          {"max_ortho", c->max_ortho},
          {"widest_zoom", c->widest_zoom()},
          {"insets", {c->inset_top, c->inset_bottom}},
          {"bounds", {{"Xmin", c->Xmin}, {"Xmax", c->Xmax}, {"Ymin", c->Ymin}, {"Ymax", c->Ymax}}},
          {"Drags", c->Drags}};
}

}  // namespace

void enable_camera_controller(Loader& loader) {
  Camera_Scroll_Scr& c = ensure_controller(loader);
  c.enabled = true;
  c.CamEnable();
}

void camera_look_at(Loader& loader, Vec3 ground) {
  if (Camera_Scroll_Scr* c = Camera_Scroll_Scr::of(loader.scene()); c && c->enabled)
    c->LootAtPosition(ground.x, ground.y, ground.z);
  else
    loader.engine().camera().set_ground_position({ground.x, ground.z});
}

void register_camera_controller(platform::Engine& engine) {
  register_dump_section(engine, "camera", dump_camera);
}

}  // namespace karvell
