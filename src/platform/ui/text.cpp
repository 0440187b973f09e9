/*
 * Turns a label's string into styled runs in pixels, breaks them into lines with layout_text, and
 * then either measures the lines or joins them with newlines for the draw list. Measuring and
 * drawing both start from styled_runs, so they break at the same places when given the same width
 * and scale. During the layout pass, fit writes the measured size back into the RectTransform
 * before the children are laid out.
 */
#include "platform/ui/text.h"

#include "platform/ui/rich_text.h"

namespace platform {

namespace {

// <size=N> is in canvas units like fontSize, so sizes are scaled to pixels after parsing.
std::vector<TextRun> styled_runs(const Text& t, Color base, float scale) {
  if (!t.richText) return {TextRun{t.text, base, t.fontSize * scale, t.bold}};
  auto runs = parse_rich_text(t.text, TextStyle{base, t.fontSize, t.bold});
  for (TextRun& r : runs) r.size *= scale;
  return runs;
}

}  // namespace

std::vector<TextRun> Text::runs() const { return styled_runs(*this, color, 1.0f); }

std::vector<TextLine> Text::lines_in_pixels(const Ui& ui, float width_px) const {
  return layout_text(styled_runs(*this, color, ui.scale()), wrap ? width_px : 0, ui.measurer(), lineSpacing);
}

Vec2 Text::preferred_size(const Ui& ui, float width) const {
  // Measures at the pixel size that is drawn, then converts back. A width of 0 stays 0 and still
  // means no wrapping.
  const float s = ui.scale();
  return text_extent(lines_in_pixels(ui, width * s)) / s;
}

void Text::draw(const WidgetDrawContext& ctx) const {
  if (text.empty()) return;
  const Color base = tinted(ctx.alpha);
  if (base.a <= 0) return;
  const auto lines = layout_text(styled_runs(*this, base, ctx.scale), wrap ? ctx.pixels.w : 0,
                                 ctx.ui.measurer(), lineSpacing);
  DrawText out;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const TextRun& run : lines[i].runs) out.runs.push_back(run);
    if (i + 1 < lines.size()) {
      // A text that starts with a blank line has no run yet to carry the newline, so an empty one
      // is made.
      if (out.runs.empty()) out.runs.push_back(TextRun{"", base, fontSize * ctx.scale, bold});
      out.runs.back().utf8 += '\n';
    }
  }
  out.box = ctx.pixels;
  out.halign = alignment;
  out.valign = verticalAlignment;
  out.wrap = false;  // broken here already, with the measurer the layout used
  out.line_spacing = lineSpacing;
  ctx.out.add(std::move(out));
}

void Text::fit(Ui& ui) {
  if (!fit_height && !fit_width) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  auto p = ui.placement(&gameObject());
  if (!rt || !p) return;
  if (fit_width) {
    const Vec2 want = preferred_size(ui, 0);
    // Adds the difference and does not assign the size, because anchors may supply part of it:
    // placed at 100 and needing 130, sizeDelta.x grows by 30.
    rt->sizeDelta.x += want.x - p->size.x;
    // The height below must be measured at the new width, and this local placement still holds the
    // old one.
    p->size.x = want.x;
  }
  if (fit_height) {
    const Vec2 want = preferred_size(ui, p->size.x);
    rt->sizeDelta.y += want.y - p->size.y;
  }
}

void Text::layout_before_children(Ui& ui) { fit(ui); }

}  // namespace platform
