// A slider: a value between minValue and maxValue, set by pressing or dragging along the slider.
// The fill rect's anchors follow the value (it grows from the start), the handle's anchors sit at it.
#pragma once

#include "platform/ui/selectable.h"

namespace platform {

class Slider : public Selectable, public LayoutClient {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;  // its parent's rect is the track the pointer maps onto, when not the slider
  UiEvent<float> onValueChanged;

  float value() const { return clamped(value_); }
  void set_value(float v);  // clamped (and rounded for whole numbers); notifies on a change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float t);

  bool uses_drag_threshold() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void layout_before_children(Ui& ui) override;

 private:
  float clamped(float v) const;
  void set_from_pointer(const PointerEvent& e);
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  float value_ = 0;
};

}  // namespace platform
