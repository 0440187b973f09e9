// A scroll view: the object's rect is the viewport and `content` (a child) moves behind it when
// dragged or when the wheel turns over it, kept so that the content covers the viewport (or sits
// at its top/left when smaller). A RectMask on the object clips the content (make_scroll_view
// adds one). Runs on unscaled time, so lists scroll in a paused game.
#pragma once

#include "platform/input.h"
#include "platform/ui/event.h"
#include "platform/ui/ui.h"

namespace platform {

class ScrollRect : public Component, public PointerTraits, public WheelReceiver, public LayoutClient {
 public:
  Ref<GameObject> content;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 20;  // canvas units per wheel step
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  UiEvent<Vec2> onValueChanged;     // the normalized position

  // 0..1 on each axis: x 0 = left edge shown, y 1 = top edge shown. Axes without overflow read
  // 0 (x) and 1 (y).
  Vec2 normalizedPosition() const;
  void set_normalizedPosition(Vec2 n);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void set_verticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void set_horizontalNormalizedPosition(float x);
  void StopMovement() { velocity_ = {}; }
  Vec2 velocity() const { return velocity_; }

  bool wants_pointer() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e, float dy) override;
  void Update() override;
  void layout_after_children(Ui& ui) override;

 private:
  // Moves the content by `d` canvas units on the enabled axes, then keeps it in bounds; returns
  // the part of the move that was blocked.
  Vec2 move(Vec2 d);
  Vec2 out_of_bounds() const;  // how far the content must move to be in bounds
  bool dragging_ = false;
  Vec2 velocity_;
};

}  // namespace platform
