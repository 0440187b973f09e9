/*
 * Turns a DrawText into pieces placed relative to its box. Each broken line is set on a common
 * baseline and aligned sideways; the whole block is shifted vertically at the end, once its height
 * is known.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>

namespace platform::sdl {

TextLayout layout_text(const DrawText& text, const TextMetrics& metrics) {
  TextLayout out;
  const float wrap_width = text.wrap && text.box.w > 0 ? text.box.w : 0;
  const std::vector<TextLine> lines = platform::layout_text(text.runs, wrap_width, metrics, text.line_spacing);
  out.lines = static_cast<int>(lines.size());
  float top = 0;
  for (const TextLine& line : lines) {
    float ascent = 0;
    for (const TextRun& r : line.runs) ascent = std::max(ascent, metrics.metrics(r.size, r.bold).ascent);
    const size_t first = out.pieces.size();
    float x = 0;
    for (const TextRun& r : line.runs) {
      if (r.utf8.empty()) continue;
      const float w = metrics.width(r.utf8, r.size, r.bold);
      // With ascents 16 and 8 on one line, the smaller run starts 8 lower, so the baselines meet.
      out.pieces.push_back(TextPiece{r.utf8, r.color, r.size, r.bold, x, top + ascent - metrics.metrics(r.size, r.bold).ascent, w});
      x += w;
    }
    float dx = 0;
    // A line wider than the box gets a negative shift: 120 in 100 gives -10, overhanging equally
    // on both sides.
    if (text.halign == HAlign::Center) dx = (text.box.w - x) / 2;
    if (text.halign == HAlign::Right) dx = text.box.w - x;
    for (size_t i = first; i < out.pieces.size(); ++i) out.pieces[i].x += dx;
    out.width = std::max(out.width, x);
    top += line.height;
  }
  out.height = top;
  float dy = 0;
  if (text.valign == VAlign::Middle) dy = (text.box.h - out.height) / 2;
  if (text.valign == VAlign::Bottom) dy = text.box.h - out.height;
  for (TextPiece& p : out.pieces) p.y += dy;
  return out;
}

}  // namespace platform::sdl
