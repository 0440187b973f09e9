/*
 * Scrolls by changing the content's anchoredPosition, with drags, wheel steps, flings and
 * programmatic jumps all passing through move(). That function applies the shift, asks
 * out_of_bounds for a correction, applies it too, and reports the blocked part so that callers can
 * adjust their velocity. OnDrag builds the velocity, and Update spends it once the drag has ended.
 * Bounds are compared in canvas space, while the position is written in the parent's units.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

namespace platform {
namespace {

struct Boxes {
  Box view, content;
};

// Gives nothing when there is no content or either box is unavailable; callers then treat the view
// as having no bounds.
std::optional<Boxes> boxes(const ScrollRect& s) {
  if (!s.content) return std::nullopt;
  Ui& ui = s.engine().ui();
  auto v = ui.canvas_box(&s.gameObject());
  auto c = ui.canvas_box(s.content.get());
  if (!v || !c) return std::nullopt;
  return Boxes{*v, *c};
}

}  // namespace

Vec2 ScrollRect::out_of_bounds() const {
  auto b = boxes(*this);
  if (!b) return {};
  Vec2 d;
  const Box& v = b->view;
  const Box& c = b->content;
  if (horizontal) {
    if (c.width() <= v.width() || c.min.x > v.min.x) d.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x) d.x = v.max.x - c.max.x;
  }
  if (vertical) {
    // Content that fits is pinned to the top: a 60-high content at 20 to 80 in a view of 0 to 100
    // moves up by 20.
    if (c.height() <= v.height() || c.max.y < v.max.y) d.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y) d.y = v.min.y - c.min.y;
  }
  return d;
}

Vec2 ScrollRect::move(Vec2 d) {
  auto* rt = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!rt) return d;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  const auto p = engine().ui().placement(content.get());
  if (!p) return d;
  // The content's anchored position is in its parent's units.
  const float parent_scale = content->localScale != 0 ? p->scale / content->localScale : p->scale;
  const Vec2 before = normalizedPosition();
  if (parent_scale > 0) rt->anchoredPosition += d / parent_scale;
  // Asked after the shift is applied, since the correction concerns the new position.
  const Vec2 fix = out_of_bounds();
  if (parent_scale > 0) rt->anchoredPosition += fix / parent_scale;
  const Vec2 after = normalizedPosition();
  // Compares the net result, so pushing against an edge does not notify.
  if (!(after == before)) onValueChanged.Invoke(after);
  // A move of 30 with room for 20 needs a fix of -10 and returns 10.
  return fix * -1.0f;
}

Vec2 ScrollRect::normalizedPosition() const {
  auto b = boxes(*this);
  if (!b) return {0, 1};
  const Box& v = b->view;
  const Box& c = b->content;
  const float ox = c.width() - v.width(), oy = c.height() - v.height();
  // With a view of 0 to 100 and content from -200 to 100, the overflow is 200 and y is 200 / 200 =
  // 1, the top.
  return {ox > 0 ? clamp01((v.min.x - c.min.x) / ox) : 0.0f, oy > 0 ? clamp01((v.min.y - c.min.y) / oy) : 1.0f};
}

void ScrollRect::set_normalizedPosition(Vec2 n) {
  auto b = boxes(*this);
  if (!b) return;
  const Box& v = b->view;
  const Box& c = b->content;
  const float ox = std::max(0.0f, c.width() - v.width()), oy = std::max(0.0f, c.height() - v.height());
  const Vec2 want{v.min.x - clamp01(n.x) * ox, v.min.y - clamp01(n.y) * oy};
  // Drops any running fling, which would otherwise carry the content away from the requested
  // position.
  velocity_ = {};
  move(want - c.min);
}

void ScrollRect::set_verticalNormalizedPosition(float y) { set_normalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::set_horizontalNormalizedPosition(float x) { set_normalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  dragging_ = true;
  velocity_ = {};
  // Catch up with the movement made before the drag threshold, so the content stays under the
  // finger from where it was pressed; the OnDrag that follows brings this event's delta.
  const float s = engine().ui().scale();
  // Screen y runs down and canvas y up, hence the sign flip below. Pressed at y 300, now at 280
  // with a delta of -4, this is -16, or 8 units up at scale 2.
  const Vec2 before = e.screen_pos - e.press_pos - e.delta;
  move({before.x / s, -before.y / s});
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  const float s = engine().ui().scale();
  const Vec2 d{e.delta.x / s, -e.delta.y / s};
  const Vec2 blocked = move(d);
  const float dt = engine().time.unscaledDeltaTime;
  // The blocked part is left out, so dragging against an edge builds no speed along it. From rest,
  // 10 free units in 0.02 s make 500 per second, of which half, 250, is stored.
  if (dt > 0) {
    // Smoothed, so that one jittery step does not decide the fling.
    velocity_ = velocity_ * 0.5f + ((d - blocked) / dt) * 0.5f;
  }
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEvent&, float dy) {
  velocity_ = {};
  if (vertical) move({0, -dy * scrollSensitivity});
  else move({dy * scrollSensitivity, 0});
}

void ScrollRect::Update() {
  // Below one canvas unit per second the fling counts as finished. During a drag the velocity is
  // left alone, because OnDrag is still building it.
  if (dragging_ || !inertia || velocity_.length_sq() < 1.0f) {
    if (!dragging_) velocity_ = {};
    return;
  }
  const float dt = engine().time.unscaledDeltaTime;
  const Vec2 blocked = move(velocity_ * dt);
  // Hitting an edge stops that axis and lets the other continue.
  if (blocked.x != 0) velocity_.x = 0;
  if (blocked.y != 0) velocity_.y = 0;
  // The power of dt makes the decay independent of the frame rate: two half-second steps multiply
  // to the same factor as one full second.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
}

void ScrollRect::layout_after_children(Ui&) {
  auto* rt = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Vec2 fix = out_of_bounds();
  if (fix.x == 0 && fix.y == 0) return;
  // A zero shift runs just the bounds correction, for instance after the content has changed size.
  move({});
}

}  // namespace platform
