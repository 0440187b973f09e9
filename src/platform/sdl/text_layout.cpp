#include "platform/sdl/text_layout.h"

#include <algorithm>

#include "platform/ui/utf8.h"

namespace platform::sdl {
namespace {

struct Fragment {
  int run;
  std::string text;
  float width = 0;
};

struct Line {
  std::vector<TextPiece> items;
  int style_run = 0;  // gives an empty line its height
};

class Builder {
 public:
  Builder(const DrawText& text, TextMetrics& metrics)
      : text_(text), metrics_(metrics), wrap_(text.wrap && text.box.w > 0), box_w_(text.box.w) {
    lines_.emplace_back();
  }

  void add_run(int run) {
    const std::string& s = text_.runs[static_cast<size_t>(run)].utf8;
    for (size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (c == '\n') {
        flush_word();
        spaces_.clear();
        new_line(run);
        ++i;
      } else if (c == '\r') {
        ++i;
      } else if (c == ' ') {
        flush_word();
        size_t end = s.find_first_not_of(' ', i);
        if (end == std::string::npos) end = s.size();
        spaces_.push_back(Fragment{run, s.substr(i, end - i)});
        i = end;
      } else {
        const size_t n = utf8::sequence_length(s, i);
        if (word_.empty() || word_.back().run != run) word_.push_back(Fragment{run, {}});
        word_.back().text.append(s, i, n);
        i += n;
      }
    }
  }

  TextLayout finish() {
    flush_word();
    TextLayout out;
    float top = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
      Line& line = lines_[li];
      merge(line.items);
      float ascent = 0, skip = 0;
      if (line.items.empty()) {
        const FontMetrics fm = font(line.style_run);
        ascent = fm.ascent;
        skip = fm.line_skip;
      }
      for (const TextPiece& p : line.items) {
        const FontMetrics fm = font(p.run);
        ascent = std::max(ascent, fm.ascent);
        skip = std::max(skip, fm.line_skip);
      }
      const float width = line.items.empty() ? 0.0f : line.items.back().x + line.items.back().width;
      float dx = 0;
      if (text_.halign == HAlign::Center) dx = (text_.box.w - width) / 2;
      if (text_.halign == HAlign::Right) dx = text_.box.w - width;
      for (TextPiece& p : line.items) {
        p.x += dx;
        p.y = top + ascent - font(p.run).ascent;
        out.pieces.push_back(std::move(p));
      }
      out.width = std::max(out.width, width);
      top += skip * text_.line_spacing;
    }
    // Every line counts its full line height, as the widget layout measures a label.
    out.height = top;
    out.lines = static_cast<int>(lines_.size());
    float dy = 0;
    if (text_.valign == VAlign::Middle) dy = (text_.box.h - out.height) / 2;
    if (text_.valign == VAlign::Bottom) dy = text_.box.h - out.height;
    for (TextPiece& p : out.pieces) p.y += dy;
    return out;
  }

 private:
  const TextRun& style(int run) const { return text_.runs[static_cast<size_t>(run)]; }
  FontMetrics font(int run) { return metrics_.metrics(style(run).size, style(run).bold); }
  float measure(int run, std::string_view s) { return metrics_.advance(s, style(run).size, style(run).bold); }

  void new_line(int style_run) {
    lines_.emplace_back();
    lines_.back().style_run = style_run;
    x_ = 0;
  }

  void place(int run, std::string s, float width) {
    lines_.back().items.push_back(TextPiece{run, std::move(s), x_, 0, width});
    x_ += width;
  }

  void flush_word() {
    if (word_.empty()) return;
    float width = 0, space = 0;
    for (Fragment& f : word_) width += (f.width = measure(f.run, f.text));
    for (Fragment& f : spaces_) space += (f.width = measure(f.run, f.text));
    if (wrap_ && !lines_.back().items.empty() && x_ + space + width > box_w_) {
      new_line(word_.front().run);
    } else {
      for (Fragment& f : spaces_) place(f.run, std::move(f.text), f.width);
    }
    spaces_.clear();
    if (wrap_ && x_ + width > box_w_) {
      break_word();
    } else {
      for (Fragment& f : word_) place(f.run, std::move(f.text), f.width);
    }
    word_.clear();
  }

  // Only for a word wider than a whole line: as many characters per line as fit, at least one.
  void break_word() {
    for (Fragment& f : word_) {
      std::string piece;
      float piece_width = 0;
      for (size_t i = 0; i < f.text.size();) {
        const size_t n = utf8::sequence_length(f.text, i);
        std::string candidate = piece + f.text.substr(i, n);
        const float w = measure(f.run, candidate);
        if (x_ + w > box_w_ && (!piece.empty() || !lines_.back().items.empty())) {
          if (!piece.empty()) place(f.run, std::move(piece), piece_width);
          new_line(f.run);
          piece = f.text.substr(i, n);
          piece_width = measure(f.run, piece);
        } else {
          piece = std::move(candidate);
          piece_width = w;
        }
        i += n;
      }
      if (!piece.empty()) place(f.run, std::move(piece), piece_width);
    }
  }

  // Neighbouring pieces of one run become one, so a line of one colour is drawn as one texture.
  static void merge(std::vector<TextPiece>& items) {
    std::vector<TextPiece> merged;
    for (TextPiece& p : items) {
      if (!merged.empty() && merged.back().run == p.run) {
        merged.back().utf8 += p.utf8;
        merged.back().width = p.x + p.width - merged.back().x;
      } else {
        merged.push_back(std::move(p));
      }
    }
    items = std::move(merged);
  }

  const DrawText& text_;
  TextMetrics& metrics_;
  const bool wrap_;
  const float box_w_;
  std::vector<Line> lines_;
  std::vector<Fragment> word_;
  std::vector<Fragment> spaces_;
  float x_ = 0;
};

}  // namespace

TextLayout layout_text(const DrawText& text, TextMetrics& metrics) {
  if (text.runs.empty()) return {};
  Builder b(text, metrics);
  for (size_t r = 0; r < text.runs.size(); ++r) b.add_run(static_cast<int>(r));
  return b.finish();
}

}  // namespace platform::sdl
