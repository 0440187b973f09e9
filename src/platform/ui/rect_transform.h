// Placement of widgets: RectTransform (anchors, pivot, anchored position and size delta in
// reference-canvas units, as in the common editor convention), the Canvas that roots a widget tree
// and CanvasGroup for fading and disabling whole panels.
//
// Canvas space: reference units, origin at the bottom-left of the window, y up. The reference canvas
// is 800 x 450 and is scaled to the window by its height, so the canvas is 450 high and
// screen_width / scale wide. Positive anchoredPosition.y moves a widget up.
#pragma once

#include <algorithm>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

// An axis-aligned box in canvas space (y up).
struct Box {
  Vec2 min, max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return {width(), height()}; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  Box intersect(const Box& o) const {
    Box b{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    if (b.max.x < b.min.x) b.max.x = b.min.x;
    if (b.max.y < b.min.y) b.max.y = b.min.y;
    return b;
  }
};

class RectTransform : public Component {
 public:
  // Corners of the anchor box as fractions of the parent rect (0,0 bottom-left, 1,1 top-right).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // The point of this rect that anchoredPosition places and that scaling keeps fixed.
  Vec2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the pivot's point in the anchor box.
  Vec2 anchoredPosition;
  // Size minus the anchor box's size: the plain size when both anchors coincide.
  Vec2 sizeDelta{100, 100};

  // Fills the parent, inset by the margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchors and pivot at the same fraction of the parent, e.g. {1,1} for the top-right corner.
  void anchor_at(Vec2 fraction, Vec2 offset, Vec2 size);

  // The rect in the parent's local space (origin at the parent's bottom-left), before this
  // object's scale.
  Box rect_in_parent(Vec2 parent_size) const;
};

// The root of a widget tree: a root object with a Canvas is drawn above the scene, canvases with a
// higher sort order above the others (later roots above earlier ones on a tie).
class Canvas : public Component {
 public:
  int sort_order = 0;
};

// Applies to the object and everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Where a widget is: its rect size in its own units and the map from its local space (origin at
// its bottom-left corner) into canvas space.
struct Placement {
  Vec2 size;
  float scale = 1;  // canvas units per local unit: canvas = origin + local * scale
  Vec2 origin;
  Vec2 to_canvas(Vec2 local) const { return origin + local * scale; }
  Box box() const { return {origin, origin + size * scale}; }
  // The placement of a child whose rect in this one's local space is `r` and whose own scale is s.
  Placement child(const Box& r, Vec2 pivot, float s) const;
};

}  // namespace platform

namespace platform {

// Clips the drawing and hit testing of the object's children to its rect (scroll views).
class RectMask : public Component {};

}  // namespace platform
