// An image widget: a sprite (or a plain rectangle) tinted by its colour, optionally 9-sliced or
// cut by a fill amount.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // empty: a plain rectangle in `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
  // top. Radial fills clockwise from the top.
  int fillOrigin = 0;
  float fillAmount = 1;
  // Keeps the sprite's width/height ratio inside the rect (centred); the ratio is `aspect` when
  // set, else the Ui's sprite size provider's.
  bool preserveAspect = false;
  float aspect = 0;
  float slice_border = 8;  // canvas units kept unstretched at each corner when Sliced
  float slice_source = 0;  // the corner in image pixels; 0: the same as on screen

  void draw(const WidgetDrawContext& ctx) const override;
};

}  // namespace platform
