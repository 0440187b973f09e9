/*
 * Turns anchors, pivot and offsets into a rect in the parent's space, then chains such rects into
 * canvas placements.
 */
#include "platform/ui/rect_transform.h"

namespace platform {

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Margins 10 left and 30 right in a 200-wide parent give a size delta of -40 and an offset of
  // -10, so the rect spans 10 to 170.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::anchor_at(Vec2 fraction, Vec2 offset, Vec2 size) {
  anchorMin = anchorMax = pivot = fraction;
  anchoredPosition = offset;
  sizeDelta = size;
}

Box RectTransform::rect_in_parent(Vec2 ps) const {
  const Vec2 a0{anchorMin.x * ps.x, anchorMin.y * ps.y};
  const Vec2 a1{anchorMax.x * ps.x, anchorMax.y * ps.y};
  Vec2 size = (a1 - a0) + sizeDelta;
  // Clamped before the corners are computed, so an oversized inset collapses the rect onto its
  // pivot instead of inverting it.
  size.x = std::max(0.0f, size.x);
  size.y = std::max(0.0f, size.y);
  const Vec2 pivot_at{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x, a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
  const Vec2 min{pivot_at.x - size.x * pivot.x, pivot_at.y - size.y * pivot.y};
  return {min, min + size};
}

Placement Placement::child(const Box& r, Vec2 pivot, float s) const {
  // A child scales about its pivot: local point q lands at pivot_at + s * (q - size * pivot).
  const Vec2 size = r.size();
  const Vec2 pivot_at{r.min.x + size.x * pivot.x, r.min.y + size.y * pivot.y};
  const Vec2 local_origin{pivot_at.x - s * size.x * pivot.x, pivot_at.y - s * size.y * pivot.y};
  // The size stays unscaled, since box() applies the accumulated scale.
  return Placement{size, scale * s, to_canvas(local_origin)};
}

}  // namespace platform
