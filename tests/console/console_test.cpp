/*
 * Tests the console from the bottom up: first the splitting of a command into words, which needs
 * no engine, then whole lines and scripts run against a live one. What a command did is read from
 * the engine's time scale and preferences, and what it said from two string streams that keep
 * growing from call to call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "game/game.h"
#include "harness/harness.h"
#include "persistence/pref_keys.h"
#include "platform/prefs.h"

namespace karvell::testing {
namespace {

TEST(ConsoleWords, QuotesGroupAndBackslashesKeepTheNextCharacter) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  };
  // In the last case the escaped quotes stay as part of the word and do not open a group, and the
  // escaped space joins z and w, so three words come out. Empty quotes still make a word, an empty
  // one.
  const Case cases[] = {
      {"save  \"new game Бродяги\" ", {"save", "new game Бродяги"}},
      {"a \"\" b", {"a", "", "b"}},
      {R"(x \"y\" z\ w)", {"x", "\"y\"", "z w"}},
  };
  for (const Case& c : cases) {
    Console::Args words;
    std::string error;
    ASSERT_TRUE(Console::split_words(c.command, words, error)) << c.command;
    EXPECT_EQ(words, c.words) << c.command;
  }
  Console::Args words;
  std::string error;
  EXPECT_FALSE(Console::split_words("save \"open", words, error));
  EXPECT_FALSE(error.empty());
}

// Each failing command says why on one line, the others still run, and the line fails.
TEST(Console, ABadCommandIsRefusedAloneAndTheLineReportsIt) {
  Harness h(1, /*with_game_scenes=*/true);
  Console c(h.engine());
  std::ostringstream out, err;
  EXPECT_FALSE(c.run_line("speed fast; speed 3; nothing 1; step -2", out, err));
  EXPECT_EQ(h.engine().time.timeScale, 3.0f);
  std::string line;
  std::istringstream lines(err.str());
  int count = 0;
  while (std::getline(lines, line)) ++count;
  // Three of the four commands are bad: "speed fast", "nothing 1" and "step -2". Only "speed 3"
  // takes effect.
  EXPECT_EQ(count, 3) << err.str();
  // The comment and the blank line are skipped, and of the two speeds the later one stays.
  EXPECT_TRUE(c.run_script("# a comment\nspeed 1 ; speed 2\n\n", out, err));
  EXPECT_EQ(h.engine().time.timeScale, 2.0f);
}

TEST(Console, PressTapsAShownWidgetAndRefusesHiddenOnes) {
  Harness h(1, /*with_game_scenes=*/true);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  Console c(h.engine());
  std::ostringstream out, err;
  // The buttons appear once the screen's intro has played.
  EXPECT_FALSE(c.run_line("press LoadScripts/buttons/btn_eng", out, err));
  EXPECT_NE(err.str().find("not shown"), std::string::npos) << err.str();
  ASSERT_TRUE(c.run_line("step 2", out, err));
  ASSERT_TRUE(c.run_line("texts LoadScripts", out, err));
  // A listed widget is its path, its kind with its state, and its quoted text, parted by tabs.
  EXPECT_NE(out.str().find("LoadScripts/buttons/btn_eng\tbutton enabled\t\"ENGLISH\""), std::string::npos) << out.str();
  ASSERT_TRUE(c.run_line("press LoadScripts/buttons/btn_eng", out, err)) << err.str();
  EXPECT_EQ(h.engine().prefs().GetInt(pref::lang_id), pref::kLangEnglish);
}

}  // namespace
}  // namespace karvell::testing
