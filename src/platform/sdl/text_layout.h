// Lays rich-text runs out on lines inside a box: word wrap at spaces (a word longer than the box
// is broken between characters), "\n" breaks, mixed sizes on one line sharing a baseline,
// horizontal and vertical alignment. Free of SDL so that any font measurer can drive it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/draw_list.h"

namespace platform::sdl {

struct FontMetrics {
  float ascent = 0;     // baseline below the top of a rendered line
  float height = 0;     // of a rendered line
  float line_skip = 0;  // baseline to baseline
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float advance(std::string_view utf8, float size, bool bold) = 0;
  virtual FontMetrics metrics(float size, bool bold) = 0;
};

// A piece of one run on one line, placed relative to the box's top-left corner (alignment
// applied). `y` is the top of the rendered piece.
struct TextPiece {
  int run = 0;
  std::string utf8;
  float x = 0, y = 0, width = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int lines = 0;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
};

TextLayout layout_text(const DrawText& text, TextMetrics& metrics);

}  // namespace platform::sdl
