// Measuring and line-breaking of text runs. Headless runs use an approximate measurer; the SDL
// backend installs one that asks the real font, so wrapped labels and scroll contents get the
// sizes the player sees.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/draw_list.h"

namespace platform {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width in pixels of `utf8` (no line breaks) at `pixel_size`.
  virtual float width(std::string_view utf8, float pixel_size, bool bold) const = 0;
  // Distance between baselines of two lines at `pixel_size`.
  virtual float line_height(float pixel_size) const = 0;
};

// Every code point 0.55 em wide (0.6 em bold), lines 1.2 em: close enough to a sans font for layout.
class ApproxTextMeasurer final : public TextMeasurer {
 public:
  float width(std::string_view utf8, float pixel_size, bool bold) const override;
  float line_height(float pixel_size) const override;
};

struct TextLine {
  std::vector<TextRun> runs;  // no "\n" inside
  float width = 0;
  float height = 0;           // line height times line spacing
};

// Splits runs into lines at "\n" and, when max_width > 0, between words so that no line is wider
// than max_width; a word wider than a whole line is broken between code points. Spaces where a
// line was broken are dropped.
std::vector<TextLine> layout_text(const std::vector<TextRun>& runs, float max_width, const TextMeasurer& measurer,
                                  float line_spacing = 1.0f);

// Width of the widest line and the sum of line heights.
Vec2 text_extent(const std::vector<TextLine>& lines);

}  // namespace platform
