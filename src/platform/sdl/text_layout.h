// Places rich-text runs inside a box: lines broken as the widget layout breaks them (word wrap
// at spaces, "\n"), runs of different sizes on one line sharing a baseline, horizontal and
// vertical alignment. Free of SDL so that any font can drive it.
#pragma once

#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/text_layout.h"

namespace platform::sdl {

struct FontMetrics {
  float ascent = 0;     // baseline below the top of a rendered line
  float height = 0;     // of a rendered line
  float line_skip = 0;  // baseline to baseline
};

class TextMetrics : public TextMeasurer {
 public:
  virtual FontMetrics metrics(float size, bool bold) const = 0;
  float line_height(float pixel_size) const override { return metrics(pixel_size, false).line_skip; }
};

// A run's part on one line, placed relative to the box's top-left corner (alignment applied).
// `y` is the top of the rendered piece.
struct TextPiece {
  std::string utf8;
  Color color;
  float size = 11;
  bool bold = false;
  float x = 0, y = 0, width = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int lines = 0;
  float width = 0;   // of the widest line
  float height = 0;  // the sum of the line heights
};

TextLayout layout_text(const DrawText& text, const TextMetrics& metrics);

}  // namespace platform::sdl
