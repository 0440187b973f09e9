// A text label: rich text (see rich_text.h) laid out in its rect with alignment and word wrap.
// Sizes are canvas units; the draw list gets pixel sizes at the window's scale and the lines
// already broken, so what is drawn is what the layout measured.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace platform {

class Text : public Graphic, public LayoutClient {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 11;
  bool bold = false;
  HAlign alignment = HAlign::Left;
  VAlign verticalAlignment = VAlign::Top;
  bool wrap = true;
  bool richText = true;  // false: tags are shown as typed (input fields)
  float lineSpacing = 1;
  // The layout pass sets the rect's height (width) to what the text needs.
  bool fit_height = false;
  bool fit_width = false;

  // Runs in canvas units, tags applied.
  std::vector<TextRun> runs() const;
  // Size in canvas units when laid out `width` wide (0: no wrapping).
  Vec2 preferred_size(const Ui& ui, float width) const;
  // Lines as drawn into a rect `width_px` pixels wide.
  std::vector<TextLine> lines_in_pixels(const Ui& ui, float width_px) const;

  void draw(const WidgetDrawContext& ctx) const override;
  void layout_before_children(Ui& ui) override;
  // Resizes the rect to the text when fitting; the layout pass and layout groups call it.
  void fit(Ui& ui);
};

}  // namespace platform
