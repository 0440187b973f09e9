#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness.h"
#include "platform/format.h"
#include "world/content_store.h"
#include "world/text_tables.h"

namespace fs = std::filesystem;

TEST(TextFiles, AFileCutInsideACharacterReadsWithAReplacementCharacter) {
  karvell::testing::TempDir dir;
  fs::create_directories(dir.path() / "text" / "ru");
  // "Привет" cut after the first byte of its last letter, and a stray byte in the next line.
  { std::ofstream(dir.path() / "text" / "ru" / "events.txt", std::ios::binary) << "Приве\xD1\n\xFFок\nПривет"; }
  const std::string text = karvell::read_text_file(dir.path(), "ru", "events.txt");
  EXPECT_TRUE(platform::utf8_valid(text));
  const auto lines = karvell::split_lines(text);
  ASSERT_EQ(lines.size(), 3u) << "the line structure is kept";
  EXPECT_EQ(lines[0], "Приве\xEF\xBF\xBD");
  EXPECT_EQ(lines[1], "\xEF\xBF\xBDок");
  EXPECT_EQ(lines[2], "Привет");
}
