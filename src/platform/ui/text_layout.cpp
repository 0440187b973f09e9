/*
 * Breaks styled runs into lines in one greedy pass. Breaker holds back the current word and the
 * spaces before it until a space, a newline or the end shows how wide the word is, then puts both
 * on the line or starts a new one. A word may span several runs, so a change of style inside it is
 * no place to break. layout_text feeds the runs in order and calls finish once, which moves the
 * lines out.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <string>

#include "platform/ui/utf8.h"

namespace platform {

float ApproxTextMeasurer::width(std::string_view utf8, float pixel_size, bool bold) const {
  // Counts code points, not bytes: four of them at 10 px give 22 px, or 24 px in bold.
  return static_cast<float>(utf8::length(utf8)) * pixel_size * (bold ? 0.6f : 0.55f);
}

float ApproxTextMeasurer::line_height(float pixel_size) const { return pixel_size * 1.2f; }

namespace {

// Points into the caller's runs, which must therefore stay in place until finish has returned.
struct Frag {
  const TextRun* style;
  std::string text;
};

class Breaker {
 public:
  Breaker(float max_width, const TextMeasurer& m, float spacing) : max_(max_width), m_(m), spacing_(spacing) {
    lines_.emplace_back();
  }

  void feed(const TextRun& run) {
    fed_ = true;
    last_size_ = run.size;
    const std::string_view s = run.utf8;
    size_t pos = 0;
    while (pos < s.size()) {
      const size_t n = utf8::sequence_length(s, pos);
      const char c = s[pos];
      if (c == '\n') {
        // The word goes out first, with the spaces before it. Spaces still pending after that
        // trail the line and are dropped, so they add nothing to its width.
        flush_word();
        spaces_.clear();
        spaces_w_ = 0;
        break_line(run.size);
      } else if (c == ' ') {
        flush_word();
        add_to(spaces_, spaces_w_, run, s.substr(pos, n));
      } else {
        add_to(word_, word_w_, run, s.substr(pos, n));
      }
      pos += n;
    }
  }

  std::vector<TextLine> finish() {
    // No runs give no lines, while a single empty run gives one empty line with a height.
    if (!fed_) return {};
    flush_word();
    // A text ending in a newline still gets its last, empty line, with the height of the font size
    // in force there.
    if (line_empty_) lines_.back().height = m_.line_height(line_size_ > 0 ? line_size_ : last_size_) * spacing_;
    return std::move(lines_);
  }

 private:
  float measure(const Frag& f) const { return m_.width(f.text, f.style->size, f.style->bold); }

  void add_to(std::vector<Frag>& list, float& total, const TextRun& run, std::string_view text) {
    if (list.empty() || list.back().style != &run) list.push_back(Frag{&run, ""});
    // Widths are measured per fragment when it is placed; the running total here is per code point.
    list.back().text += text;
    total += m_.width(text, run.size, run.bold);
  }

  void place(const Frag& f, float w) {
    TextLine& line = lines_.back();
    // Neighbouring fragments of equal style are merged, so a word split into code points does not
    // become one run per character.
    if (!line.runs.empty() && line.runs.back().color == f.style->color && line.runs.back().size == f.style->size &&
        line.runs.back().bold == f.style->bold) {
      line.runs.back().utf8 += f.text;
    } else {
      line.runs.push_back(TextRun{f.text, f.style->color, f.style->size, f.style->bold});
    }
    line.width += w;
    // The largest font on a line decides its height.
    line.height = std::max(line.height, m_.line_height(f.style->size) * spacing_);
    line_empty_ = false;
  }

  void break_line(float size_hint) {
    if (line_empty_) lines_.back().height = m_.line_height(line_size_ > 0 ? line_size_ : size_hint) * spacing_;
    lines_.emplace_back();
    line_empty_ = true;
    line_size_ = size_hint;
  }

  void flush_word() {
    if (word_.empty()) return;
    const bool wrapping = max_ > 0;
    // With max_ 100, a line of 60, a space of 5 and a word of 40 make 105, so the word moves down
    // and the space is dropped. An empty line is never broken, which would leave a blank line
    // above the word.
    if (wrapping && !line_empty_ && lines_.back().width + spaces_w_ + word_w_ > max_) {
      break_line(word_.front().style->size);
    } else {
      for (const Frag& f : spaces_) place(f, measure(f));
    }
    spaces_.clear();
    spaces_w_ = 0;
    if (wrapping && word_w_ > max_) {
      for (const Frag& f : word_) {
        const std::string_view s = f.text;
        for (size_t pos = 0; pos < s.size();) {
          const size_t n = utf8::sequence_length(s, pos);
          Frag one{f.style, std::string(s.substr(pos, n))};
          const float w = measure(one);
          // The check for an empty line lets a code point wider than max_ have a line of its own.
          // With max_ 20 and code points of 5.5, three fit on a line (16.5) and the fourth (22)
          // starts the next.
          if (!line_empty_ && lines_.back().width + w > max_) break_line(f.style->size);
          place(one, w);
          pos += n;
        }
      }
    } else {
      for (const Frag& f : word_) place(f, measure(f));
    }
    word_.clear();
    word_w_ = 0;
  }

  float max_;
  const TextMeasurer& m_;
  float spacing_;
  std::vector<TextLine> lines_;
  std::vector<Frag> word_, spaces_;
  float word_w_ = 0, spaces_w_ = 0;
  bool line_empty_ = true;
  float line_size_ = 0;
  float last_size_ = 11;
  bool fed_ = false;
};

}  // namespace

std::vector<TextLine> layout_text(const std::vector<TextRun>& runs, float max_width, const TextMeasurer& measurer,
                                  float line_spacing) {
  Breaker b(max_width, measurer, line_spacing);
  for (const TextRun& r : runs) b.feed(r);
  return b.finish();
}

Vec2 text_extent(const std::vector<TextLine>& lines) {
  Vec2 e;
  for (const TextLine& l : lines) {
    e.x = std::max(e.x, l.width);
    e.y += l.height;
  }
  return e;
}

}  // namespace platform
