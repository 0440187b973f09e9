/*
 * Turns each renderer's position and size from map units into pixels through the camera and
 * appends at most one command per call. Drawing leaves the component unchanged; the only state
 * that moves by itself is a line's texture offset, advanced in its update. Sizes follow the
 * object's accumulated scale, except for lines given in world space and the map tint.
 */
#include "platform/render/scene_renderers.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"

namespace platform {
namespace {

// Angles add up along the parent chain: 15 degrees under a parent at 30 gives 45.
float total_rotation(const GameObject& o) {
  float r = 0;
  for (const GameObject* p = &o; p; p = p->parent()) r += p->rotation;
  return r;
}

bool on_screen(const Rect& r, const Engine& e) {
  return r.x + r.w >= 0 && r.y + r.h >= 0 && r.x <= static_cast<float>(e.screen_width) &&
         r.y <= static_cast<float>(e.screen_height);
}

}  // namespace

void SpriteRenderer::draw(const SceneDrawContext& ctx) const {
  const GameObject& o = gameObject();
  const float ppu = ctx.camera.pixels_per_unit() * o.lossyScale();
  const Vec2 c = ctx.camera.world_to_screen(o.position());
  const float w = size.x * ppu, h = size.y * ppu;
  DrawSprite s;
  s.sprite = sprite;
  s.dst = {c.x - w / 2, c.y - h / 2, w, h};
  s.color = color;
  s.rotation = total_rotation(o);  // counter-clockwise on the map looks counter-clockwise on screen
  // Half the diagonal is at most about 0.71 of the longer side, so using the full side as reach
  // covers every angle. A 40 by 40 sprite reaches 28.3 pixels and is tested with 40.
  const float reach = std::max(w, h);  // a rotated sprite stays within this square
  if (!on_screen({c.x - reach, c.y - reach, 2 * reach, 2 * reach}, o.engine())) return;
  ctx.out.add(std::move(s));
}

void LineRenderer::set_ground_points(const std::vector<Vec3>& ground) {
  points.clear();
  points.reserve(ground.size());
  for (const Vec3& g : ground) points.push_back(ground_to_map(g.x, g.z));
}

void LineRenderer::Update() {
  if (scroll_speed == 0) return;
  const Time& t = engine().time;
  // Taking off the floor also handles backward scrolling: -0.25 becomes 0.75.
  uv_offset += scroll_speed * (unscaled_time ? t.unscaledDeltaTime : t.deltaTime);
  // Only the fraction matters to a repeating texture; keeping it small keeps it precise.
  uv_offset -= std::floor(uv_offset);
}

void LineRenderer::draw(const SceneDrawContext& ctx) const {
  if (points.size() < 2) return;
  const GameObject& o = gameObject();
  const float ppu = ctx.camera.pixels_per_unit();
  // In world space the object's scale affects neither the points nor the width and texture length.
  const float s = world_space ? 1.0f : o.lossyScale();
  const Vec2 base = world_space ? Vec2{} : o.position();
  DrawLine line;
  line.points.reserve(points.size());
  for (const Vec2& p : points) line.points.push_back(ctx.camera.world_to_screen(base + p * s));
  line.width = width * s * ppu;
  line.texture = texture;
  line.uv_offset = uv_offset;
  line.uv_length = texture_length * s * ppu;
  line.color = color;
  ctx.out.add(std::move(line));
}

void RingRenderer::draw(const SceneDrawContext& ctx) const {
  if (fill <= 0) return;
  const GameObject& o = gameObject();
  const float k = ctx.camera.pixels_per_unit() * o.lossyScale();
  DrawRing r;
  r.center = ctx.camera.world_to_screen(o.position() + offset * o.lossyScale());
  r.inner = inner * k;
  r.outer = outer * k;
  r.fill = clamp01(fill);
  r.color = color;
  ctx.out.add(r);
}

void MapTint::draw(const SceneDrawContext& ctx) const {
  if (color.a <= 0) return;
  // These are the map's upper-left and lower-right corners. Map y grows upwards and pixel y
  // downwards, so this pairing gives the rectangle a positive height.
  const Vec2 a = ctx.camera.world_to_screen({-half_extent, half_extent});
  const Vec2 b = ctx.camera.world_to_screen({half_extent, -half_extent});
  ctx.out.add(DrawRect{{a.x, a.y, b.x - a.x, b.y - a.y}, color, 0});
}

}  // namespace platform
