/*
 * Turns a widget's pixel rectangle into at most one draw command: it fits the aspect ratio, trims
 * for partial fill, then adds a ring, a plain rectangle or a sprite.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace platform {

void Image::draw(const WidgetDrawContext& ctx) const {
  const Color c = tinted(ctx.alpha);
  if (c.a <= 0) return;
  Rect dst = ctx.pixels;
  if (preserveAspect && dst.w > 0 && dst.h > 0) {
    float ratio = aspect;
    // Without a set aspect the sprite's own size decides; if that is unknown too, the rectangle is
    // left as it is.
    if (ratio <= 0) {
      const Vec2 native = ctx.ui.sprite_size(sprite);
      if (native.x > 0 && native.y > 0) ratio = native.x / native.y;
    }
    if (ratio > 0) {
      // Largest centred fit: a 200 by 100 box with ratio 1 gives 100 by 100, moved right by 50.
      const float w = std::min(dst.w, dst.h * ratio);
      const float h = w / ratio;
      dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
  }
  Rect uv{0, 0, 1, 1};
  float radial = 1;
  if (type == Type::Filled) {
    const float f = clamp01(fillAmount);
    if (f <= 0) return;
    switch (fillMethod) {
      case FillMethod::Horizontal:
        if (fillOrigin == 1) {
          // Target and uv are cut alike, so the picture is cropped, not squeezed. The shift uses
          // the full width and must precede the scaling below.
          dst.x += dst.w * (1 - f);
          uv.x = 1 - f;
        }
        dst.w *= f;
        uv.w = f;
        break;
      case FillMethod::Vertical:
        // Window and image rows both run top to bottom.
        if (fillOrigin != 1) {
          dst.y += dst.h * (1 - f);
          uv.y = 1 - f;
        }
        dst.h *= f;
        uv.h = f;
        break;
      case FillMethod::Radial360:
        radial = f;
        break;
    }
  }
  if (sprite.empty()) {
    if (radial < 1) {
      ctx.out.add(DrawRing{dst.center(), 0, std::min(dst.w, dst.h) / 2, radial, c});
    } else {
      ctx.out.add(DrawRect{dst, c, 0});
    }
    return;
  }
  DrawSprite s;
  s.sprite = state_sprite(sprite);
  s.dst = dst;
  s.uv = uv;
  s.color = c;
  s.sliced = type == Type::Sliced;
  s.slice_border = s.sliced ? slice_border * ctx.scale : 0;
  s.slice_source = s.sliced ? slice_source : 0;
  s.radial_fill = radial;
  ctx.out.add(std::move(s));
}

}  // namespace platform
