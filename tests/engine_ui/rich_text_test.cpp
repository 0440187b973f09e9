/*
 * Checks the path of marked-up text from string to lines: parse_rich_text turns tags into styled
 * runs, and layout_text breaks such runs into lines using a measurer. The UTF-8 helpers are tested
 * alongside, since counting and cutting must go by code point and not by byte. The functions are
 * called directly, with no engine or window. A tag the parser does not accept stays in the output
 * as ordinary text, so malformed input loses nothing the user typed.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/utf8.h"

namespace {

using platform::Color;
using platform::TextRun;

const Color kBase{0.9f, 0.9f, 0.9f, 1};
constexpr float kSize = 11;

// One run the parser should return; neighbouring text of the same style is expected as a single
// run.
struct Expected {
  std::string text;
  uint32_t rgb;  // 0xFFFFFFFF: the base colour
  float size;
  bool bold;
};

struct Case {
  const char* name;
  const char* input;
  std::vector<Expected> runs;
};

// Marks a run that keeps the base colour. It cannot clash with a real entry, since a six-digit
// colour goes no higher than 0xFFFFFF.
constexpr uint32_t B = 0xFFFFFFFF;

TEST(RichText, ParsesTagsIntoRuns) {
  // Styles nest like a stack: in the nesting case the green "g" keeps size 8 from the enclosing
  // tag, and each closing tag brings back the style outside it. A refused opening tag has nothing
  // to close, so in the bad size case its closing tag is kept as text too.
  const std::vector<Case> cases = {
      {"plain", "hello", {{"hello", B, kSize, false}}},
      {"hex colour", "a <color=#FFCB70>b</color> c", {{"a ", B, kSize, false}, {"b", 0xFFCB70, kSize, false}, {" c", B, kSize, false}}},
      {"upper-cased tags", "<COLOR=#ffcb70>ВРЕМЯ</COLOR> <SIZE=9>X</SIZE>",
       {{"ВРЕМЯ", 0xFFCB70, kSize, false}, {" ", B, kSize, false}, {"X", B, 9, false}}},
      {"named colours any case", "<color=silver>s</color><color=GREEN>g</color><color=Orange>o</color><color=grey>y</color>",
       {{"s", 0xC0C0C0, kSize, false}, {"g", 0x008000, kSize, false}, {"o", 0xFFA500, kSize, false}, {"y", 0x808080, kSize, false}}},
      {"nesting restores the outer style", "<color=red>r<size=8>R<color=#99FF9C>g</color>R</size>r</color>",
       {{"r", 0xFF0000, kSize, false}, {"R", 0xFF0000, 8, false}, {"g", 0x99FF9C, 8, false}, {"R", 0xFF0000, 8, false}, {"r", 0xFF0000, kSize, false}}},
      {"bold", "<b>B</b>n", {{"B", B, kSize, true}, {"n", B, kSize, false}}},
      {"unknown tag is text", "<i>x</i>", {{"<i>x</i>", B, kSize, false}}},
      {"bad colour is text", "<color=#GGHHII>x</color>", {{"<color=#GGHHII>x</color>", B, kSize, false}}},
      {"short hex is text", "<color=#FFF>x", {{"<color=#FFF>x", B, kSize, false}}},
      {"unknown name is text", "<color=chartreuse>x", {{"<color=chartreuse>x", B, kSize, false}}},
      {"bad size is text", "<size=big>x</size><size=-3>y", {{"<size=big>x</size><size=-3>y", B, kSize, false}}},
      {"closing without opening is text", "a</color>b", {{"a</color>b", B, kSize, false}}},
      {"unclosed tag runs to the end", "<color=red>x\ny", {{"x\ny", 0xFF0000, kSize, false}}},
      {"lone angle brackets", "1 < 2 > 0", {{"1 < 2 > 0", B, kSize, false}}},
      {"unterminated tag", "<color=red", {{"<color=red", B, kSize, false}}},
      {"quoted value", "<color=\"blue\">x</color>", {{"x", 0x0000FF, kSize, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto runs = platform::parse_rich_text(c.input, {kBase, kSize, false});
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].utf8, c.runs[i].text);
      const Color want = c.runs[i].rgb == B ? kBase : Color::rgb(c.runs[i].rgb);
      EXPECT_EQ(runs[i].color, want) << "run " << i;
      EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
  }
}

TEST(RichText, AlphaOfTagAndBaseMultiply) {
  const auto runs = platform::parse_rich_text("<color=#FF000080>x</color>y", {kBase.with_alpha(0.5f), kSize, false});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].color.a, 0.5f * 128.0f / 255.0f, 1e-5);
  EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
}

// Stripping follows the parser's rule: accepted tags vanish, while the unknown one remains because
// it would be shown.
TEST(RichText, StripKeepsWhatIsShown) {
  EXPECT_EQ(platform::strip_rich_text("<COLOR=#FFCB70>12:00</COLOR> <i>x</i>"), "12:00 <i>x</i>");
}

TEST(Utf8Editing, CountsAndCutsByCodePoint) {
  const std::string s = "Привет, мир";
  EXPECT_EQ(platform::utf8::length(s), 11u);
  EXPECT_EQ(platform::utf8::prefix(s, 6), "Привет");
  // The first Cyrillic letter takes two bytes, so code point 1 starts at byte 2.
  EXPECT_EQ(platform::utf8::offset_of(s, 1), 2u);
  // Malformed bytes, an overlong slash and control characters are dropped; text stays.
  EXPECT_EQ(platform::utf8::sanitize("a\xC0\xAF" "b\x01\tц\xE2\x82"), "abц");
  // A line feed survives when the second argument is true.
  EXPECT_EQ(platform::utf8::sanitize("a\nb", true), "a\nb");
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
  platform::ApproxTextMeasurer m;  // 0.55 em per code point: 10 px text -> 5.5 px per character
  const std::vector<TextRun> runs = {{"aaaa bbbb ", kBase, 10, false}, {"cc", Color::rgb(0xFF0000), 10, false}};
  // 9 characters fit in 50 px: "aaaa bbbb" then "cc".
  auto lines = platform::layout_text(runs, 50, m);
  ASSERT_EQ(lines.size(), 2u);
  // The space at the break is dropped, so the first line measures 9 * 5.5 = 49.5 px and fits in
  // 50. The style change falls on the next line, leaving one run here.
  EXPECT_EQ(lines[0].runs.size(), 1u);
  EXPECT_EQ(lines[0].runs[0].utf8, "aaaa bbbb");
  EXPECT_EQ(lines[1].runs[0].utf8, "cc");
  // Line height is 1.2 times the text size: 12 px for 10 px text.
  EXPECT_FLOAT_EQ(lines[1].height, 12.0f);

  // A word longer than the line is cut between code points (two bytes each here).
  lines = platform::layout_text({{"ЖЖЖЖЖЖЖЖЖЖ", kBase, 10, false}}, 30, m);
  // Five characters take 27.5 px and a sixth would need 33, so the ten letters split evenly.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].runs[0].utf8, "ЖЖЖЖЖ");
  EXPECT_EQ(lines[1].runs[0].utf8, "ЖЖЖЖЖ");

  // Explicit breaks, including an empty line, keep their height; no width: no wrapping.
  lines = platform::layout_text({{"a b c\n\nd", kBase, 10, false}}, 0, m);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].runs[0].utf8, "a b c");
  // The blank line has no runs but still counts in the total: 3 * 12 = 36.
  EXPECT_TRUE(lines[1].runs.empty());
  EXPECT_FLOAT_EQ(platform::text_extent(lines).y, 36.0f);
}

}  // namespace
