// Every character the texts of either language use must have a glyph in the shipped font, or the
// player sees empty boxes in its place.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace karvell::asset_tests {
namespace {

// Decodes UTF-8; a malformed sequence is reported as code point -1 at its byte offset.
std::vector<std::pair<int32_t, size_t>> code_points(const std::vector<uint8_t>& s) {
  std::vector<std::pair<int32_t, size_t>> out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back({-1, i});
      ++i;
      continue;
    }
    int32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    out.push_back({ok ? cp : -1, i});
    i += ok ? len : 1;
  }
  return out;
}

class Font {
 public:
  explicit Font(const fs::path& p) : data_(read_bytes(p)) {
    ok_ = !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  }
  bool ok() const { return ok_; }
  bool has(int32_t cp) const { return stbtt_FindGlyphIndex(&info_, cp) != 0; }

 private:
  std::vector<uint8_t> data_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

TEST(Font, EveryCharacterOfBothLanguagesHasAGlyph) {
  for (const char* face : {"fonts/main.ttf", "fonts/bold.ttf"}) {
    Font font(asset_dir() / face);
    ASSERT_TRUE(font.ok()) << asset_dir() / face << " is missing or not a font; the build makes it";
    std::map<int32_t, std::string> missing;  // code point -> first place it is used
    size_t checked = 0;
    for (const char* lang : {"ru", "en"}) {
      fs::path dir = content_dir() / "text" / lang;
      ASSERT_TRUE(fs::is_directory(dir)) << dir;
      for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        for (auto [cp, at] : code_points(read_bytes(e.path()))) {
          ASSERT_GE(cp, 0) << e.path() << " is not valid UTF-8 at byte " << at;
          if (cp == '\n' || cp == '\r' || cp == '\t') continue;
          ++checked;
          if (!font.has(cp) && !missing.count(cp)) missing[cp] = e.path().string() + " byte " + std::to_string(at);
        }
      }
    }
    EXPECT_GT(checked, 1000u) << "the texts look empty";
    for (const auto& [cp, where] : missing) ADD_FAILURE() << face << " has no glyph for U+" << std::hex << cp << " (" << where << ")";
  }
}

TEST(Font, CoversTheWholeRussianAndLatinAlphabets) {
  // Texts change; the alphabets do not. Both cases, plus the letters texts tend to need later.
  Font font(asset_dir() / "fonts/main.ttf");
  ASSERT_TRUE(font.ok());
  std::vector<int32_t> want;
  for (int32_t c = 0x20; c < 0x7F; ++c) want.push_back(c);
  for (int32_t c = 0x410; c <= 0x44F; ++c) want.push_back(c);
  for (int32_t c : {0x401, 0x451, 0xAB, 0xBB, 0x2014, 0x2013, 0x2026, 0x2116, 0x20BD}) want.push_back(c);
  for (int32_t c : want) EXPECT_TRUE(font.has(c)) << "U+" << std::hex << c;
  EXPECT_TRUE(fs::exists(asset_dir() / "fonts/LICENSE.txt")) << "the font ships with its licence";
}

}  // namespace
}  // namespace karvell::asset_tests
