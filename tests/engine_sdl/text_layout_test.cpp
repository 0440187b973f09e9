/*
 * Checks how text is broken into lines and placed in a box by calling layout_text directly,
 * without drawing anything. Tests pass their runs to lay(), which fills a DrawText and returns the
 * TextLayout, and then compare piece positions and line counts with measurements from the same
 * Fonts object. Expectations therefore follow whichever font was found instead of fixed pixel
 * values. Where none loads, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/assets.h"
#include "platform/sdl/text.h"
#include "platform/sdl/text_layout.h"

namespace {

using platform::DrawText;
using platform::HAlign;
using platform::TextRun;
using platform::VAlign;
using platform::sdl::TextLayout;

constexpr platform::Color kWhite{1, 1, 1, 1};

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the engine is built, so the temporary folder is in force whenever the engine
    // first reads the variable. Nothing is put into that folder, so it supplies no font.
    setenv("KARVELL_ASSET_DIR", assets_.path().c_str(), 1);
    harness_ = std::make_unique<karvell::testing::Harness>();
    fonts_ = std::make_unique<platform::sdl::Fonts>(platform::sdl::choose_fonts(harness_->engine().assets()));
    // A skip in SetUp keeps the test body from running, so the bodies use fonts_ without checking
    // it.
    if (!fonts_->get(16, false)) GTEST_SKIP() << "no font installed";
  }

  TextLayout lay(std::vector<TextRun> runs, float w, float h = 100, HAlign ha = HAlign::Left, VAlign va = VAlign::Top,
                 bool wrap = true) {
    DrawText t;
    t.wrap = wrap;
    t.runs = std::move(runs);
    t.box = {0, 0, w, h};
    t.halign = ha;
    t.valign = va;
    return platform::sdl::layout_text(t, *fonts_);
  }
  // The text of each line, pieces joined.
  static std::vector<std::string> lines(const TextLayout& l) {
    // A piece opens a new entry when it lies more than one pixel below the piece that opened the
    // current one. This suits runs of one size: mixed sizes share a baseline, so their y differs
    // within a line. An empty line has no piece and gives no entry.
    std::vector<std::string> out;
    float y = -1e9f;
    for (const auto& p : l.pieces) {
      if (out.empty() || p.y > y + 1) {
        out.emplace_back();
        y = p.y;
      }
      out.back() += p.utf8;
    }
    return out;
  }

  karvell::testing::TempDir assets_;
  std::unique_ptr<karvell::testing::Harness> harness_;
  std::unique_ptr<platform::sdl::Fonts> fonts_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWordsWithinTheBox) {
  // A line is measured as a whole when drawn but in parts when broken, and a font's hinting
  // rounds each part: a pixel of slack. Words longer than a line are broken summing single
  // characters, which kerning and hinting can exceed by a few pixels more.
  struct Case {
    std::string text;
    float width;
    float slack;
  };
  const Case cases[] = {
      {"the quick brown fox jumps over the lazy dog", 120, 1.5f},
      {"Supercalifragilisticexpialidocious", 60, 4},
      {"Электроэнцефалография и ещё немного слов", 70, 4},
      {"a  b   c", 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayout l = lay({{c.text, kWhite, 16}}, c.width);
    std::string joined;
    for (const auto& p : l.pieces) {
      EXPECT_LE(p.x + p.width, c.width + c.slack) << p.utf8;
      EXPECT_GE(p.x, 0);
      joined += p.utf8;
    }
    // Nothing is lost but the spaces where a line was broken.
    auto without_spaces = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    EXPECT_EQ(without_spaces(joined), without_spaces(c.text));
    // The width of the unbroken text decides which outcome is expected, so the cases hold for
    // fonts of different widths.
    const float full = fonts_->width(c.text, 16, false);
    if (full > c.width) {
      EXPECT_GT(l.lines, 1);
    } else {
      EXPECT_EQ(l.lines, 1);
      EXPECT_EQ(joined, c.text);  // inner spaces kept as typed
    }
  }
}

TEST_F(TextLayoutTest, LineBreaksAndEmptyLinesCount) {
  // The empty middle line counts in lines and height but makes no piece, so pieces[1] is "three",
  // two line skips below "one".
  const TextLayout l = lay({{"one\n\nthree", kWhite, 16}}, 0);
  EXPECT_EQ(l.lines, 3);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"one", "three"}));
  const float skip = fonts_->metrics(16, false).line_skip;
  EXPECT_NEAR(l.pieces[1].y - l.pieces[0].y, 2 * skip, 0.01);
  EXPECT_NEAR(l.height, 3 * skip, 0.01);
  // No width, or wrapping off: one line however long.
  EXPECT_EQ(lay({{"a very long line that would wrap in any box", kWhite, 16}}, 0).lines, 1);
  EXPECT_EQ(lay({{"a very long line that would wrap in any box", kWhite, 16}}, 50, 100, HAlign::Left, VAlign::Top, false).lines, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
  const float w = fonts_->width("hello", 16, false);
  const float skip = fonts_->metrics(16, false).line_skip;
  struct Case {
    HAlign h;
    VAlign v;
    float x, y;
  };
  // With a line skip of 20, for example, the middle line starts at (100 - 20) / 2 = 40 and the
  // bottom one at 80.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 0},
      {HAlign::Center, VAlign::Middle, (200 - w) / 2, (100 - skip) / 2},
      {HAlign::Right, VAlign::Bottom, 200 - w, 100 - skip},
  };
  for (const Case& c : cases) {
    const TextLayout l = lay({{"hello", kWhite, 16}}, 200, 100, c.h, c.v);
    ASSERT_EQ(l.pieces.size(), 1u);
    EXPECT_NEAR(l.pieces[0].x, c.x, 0.01);
    EXPECT_NEAR(l.pieces[0].y, c.y, 0.01);
  }
}

TEST_F(TextLayoutTest, RunsOfDifferentSizesShareABaselineAndAWordAcrossRunsStaysWhole) {
  const TextLayout l = lay({{"Big", kWhite, 32}, {"small words", {1, 0, 0, 1}, 12}}, 1000);
  ASSERT_EQ(l.pieces.size(), 2u);
  // A piece's y is its top, so adding the ascent of its own size gives the baseline.
  const float big_base = l.pieces[0].y + fonts_->metrics(32, false).ascent;
  const float small_base = l.pieces[1].y + fonts_->metrics(12, false).ascent;
  EXPECT_NEAR(big_base, small_base, 0.01);
  EXPECT_NEAR(l.pieces[1].x, l.pieces[0].width, 0.01);

}

}  // namespace
