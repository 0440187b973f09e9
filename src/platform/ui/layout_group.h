// A vertical or horizontal list: places the active children one after another from the top (left)
// with spacing and padding, optionally stretching them across and sizing itself to them (scroll
// contents). Children fitted to their text get the height the text needs at their new width.
#pragma once

#include "platform/ui/ui.h"

namespace platform {

class LayoutGroup : public Component, public LayoutClient {
 public:
  enum class Axis { Vertical, Horizontal };
  Axis axis = Axis::Vertical;
  float spacing = 0;
  float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
  bool stretch_children = true;  // children fill the cross axis inside the padding
  bool fit_content = false;      // own size along the axis follows the children

  // Size along the axis that the children take, padding included.
  float content_length() const { return length_; }
  void layout_after_children(Ui& ui) override;

 private:
  float length_ = 0;
};

}  // namespace platform
