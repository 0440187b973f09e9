/*
 * Walks the children in order with a running offset `at`, rewriting each one's anchors, size and
 * position. The offset left at the end gives length_, which can then resize the group itself. All
 * of this needs the group's own placement, so without one nothing changes, length_ included.
 */
#include "platform/ui/layout_group.h"

#include "platform/ui/text.h"

namespace platform {

void LayoutGroup::layout_after_children(Ui& ui) {
  auto* own = gameObject().GetComponent<RectTransform>();
  const auto p = ui.placement(&gameObject());
  if (!own || !p) return;
  const bool vert = axis == Axis::Vertical;
  float at = vert ? padTop : padLeft;
  bool any = false;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    const Box current = rt->rect_in_parent(p->size);
    float w = current.width(), h = current.height();
    if (stretch_children) {
      if (vert) w = p->size.x - padLeft - padRight;
      else h = p->size.y - padTop - padBottom;
    }
    if (auto* t = child->GetComponent<Text>(); t && t->enabled) {
      // Width is settled first because the fitted height depends on it.
      if (t->fit_width) w = t->preferred_size(ui, 0).x;
      if (t->fit_height) h = t->preferred_size(ui, w).y;
    }
    // Anchored to the top-left corner, so the list keeps its place when its own size changes.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = {w, h};
    const float s = child->localScale;
    if (vert) {
      // Offsets the pivot so that the scaled top edge lands at `at`: height 40, scale 0.5, pivot
      // 0.5 and `at` 10 give y -20.
      rt->anchoredPosition = {padLeft + rt->pivot.x * w * s, -(at + (1 - rt->pivot.y) * h * s)};
      at += h * s + spacing;
    } else {
      rt->anchoredPosition = {at + rt->pivot.x * w * s, -(padTop + (1 - rt->pivot.y) * h * s)};
      at += w * s + spacing;
    }
    any = true;
  }
  if (any) at -= spacing;
  length_ = at + (vert ? padBottom : padRight);
  if (fit_content) {
    // Adds the difference because sizeDelta excludes the anchor box: a needed 95 against a current
    // 60 adds 35.
    if (vert) own->sizeDelta.y += length_ - p->size.y;
    else own->sizeDelta.x += length_ - p->size.x;
  }
}

}  // namespace platform
