/*
 * Converts between a stored value and a position along a track, in both directions. A press or
 * drag becomes a fraction from 0 to 1 and ends in set_value, which notifies on a change. The
 * layout pass turns the value back into anchors, so fill and handle move at the next layout and
 * not at the assignment.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::clamped(float v) const {
  // The bounds may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  // Compares with the clamped value that readers saw. With 5 stored and maxValue lowered to 3,
  // setting 3 does not notify.
  const float before = value();
  value_ = clamped(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = clamped(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for swapped bounds: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::set_normalizedValue(float t) { set_value(lerp(minValue, maxValue, clamp01(t))); }

void Slider::set_from_pointer(const PointerEvent& e) {
  Ui& ui = engine().ui();
  const GameObject* track = &gameObject();
  if (handleRect && handleRect->parent() && handleRect->parent() != &gameObject()) track = handleRect->parent();
  auto box = ui.canvas_box(track);
  if (!box) return;
  float t = vertical() ? (box->height() > 0 ? (e.canvas_pos.y - box->min.y) / box->height() : 0)
                       : (box->width() > 0 ? (e.canvas_pos.x - box->min.x) / box->width() : 0);
  // On a track from x = 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed.
  if (reversed()) t = 1 - t;
  set_normalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) set_from_pointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) set_from_pointer(e);
}

void Slider::layout_before_children(Ui&) {
  const float t = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  auto set = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
  if (fillRect)
    if (auto* rt = fillRect->GetComponent<RectTransform>()) {
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      // A reversed fill keeps its far edge and moves the near one: t = 0.25 spans 0.75 to 1.
      if (reversed()) set(rt->anchorMin, 1 - t); else set(rt->anchorMax, t);
    }
  if (handleRect)
    if (auto* rt = handleRect->GetComponent<RectTransform>()) {
      const float at = reversed() ? 1 - t : t;
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      set(rt->anchorMin, at);
      set(rt->anchorMax, at);
    }
}

}  // namespace platform
