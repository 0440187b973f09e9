/*
 * Drives the console's encounter commands in a new campaign, as a player's session would: squads
 * are placed, panels opened for them, and buttons pressed to close them again. Squad ids are cut
 * out of the console's own output and put into the next commands. Whether a panel is open is
 * judged by the engine's time scale, 0 while it pauses the game and 1 once it runs again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "console/console.h"
#include "harness/harness.h"
#include "persistence/game_start.h"
#include "platform/ui/query.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// The console is declared after the harness whose engine it uses, so it is destroyed first. Both
// streams collect the output of all commands until a test clears them.
struct EncounterCommands : ::testing::Test {
  Harness h{4, /*with_game_scenes=*/true};
  std::ostringstream out, err;
  std::unique_ptr<Console> console;

  void SetUp() override {
    const SectorStart start = prepare_new_campaign(h.engine(), NewCampaign{});
    ASSERT_TRUE(start.ok()) << start.error;
    ASSERT_TRUE(h.load_scene(start.scene));
    // A frame is run before Loader::msc is looked at and the console is made.
    h.step_frames(1);
    ASSERT_TRUE(Loader::msc);
    console = std::make_unique<Console>(h.engine());
  }
  bool run(const std::string& line) { return console->run_line(line, out, err); }
  // The id of the squad a "squad" command just made.
  std::string made() {
    // Takes the last "squad " in the output and returns what follows up to the next space, so
    // "squad 17 ..." gives "17". Call it right after the squad command, before a later command
    // prints that word or the stream is cleared.
    const std::string said = out.str();
    const size_t at = said.rfind("squad ");
    return said.substr(at + 6, said.find(' ', at + 6) - at - 6);
  }
};

TEST_F(EncounterCommands, EachPanelOpensForAPlayersSquadAndItsWidgetsArePressed) {
  ASSERT_TRUE(run("squad 0 0,0 at 0")) << err.str();
  const std::string a = made();
  ASSERT_TRUE(run("squad 0 0 at 0")) << err.str();
  const std::string b = made();
  // Lets the game run for a moment before the first panel opens, since each open panel stops it.
  ASSERT_TRUE(run("step 0.5"));
  for (const std::string& line : {"open interaction " + a, "open inventory " + a, "open trade " + a, "open quest " + a,
                                  "open exchange " + a + " " + b, std::string("open journal")}) {
    // Cleared for each panel, so the search for the closing button sees only this panel's listing
    // and not an earlier one.
    out.str("");
    ASSERT_TRUE(run(line)) << line << ": " << err.str();
    ASSERT_TRUE(run("texts")) << line;
    EXPECT_EQ(h.engine().time.timeScale, 0) << line << ": the panel pauses the game";
    // Each panel closes through a button a finger can press.
    const std::string closer = line.find("exchange") != std::string::npos ? "GameUI/exchange_panel/Box/btn_exit"
                               : line.find("interaction") != std::string::npos ? "GameUI/IteractionPanel/Box/btn_close"
                               : line.find("inventory") != std::string::npos   ? "GameUI/Inventory/Box/btn_close"
                               : line.find("trade") != std::string::npos       ? "GameUI/Tradeanel/Box/btn_close"
                               : line.find("quest") != std::string::npos       ? "GameUI/QuesterPanel/Box/btn_close"
                                                                               : "GameUI/JournalPanel/Box/btn_close";
    EXPECT_NE(out.str().find(closer), std::string::npos) << line << " lists " << closer;
    // The button is pressed by the same path that the listing gave, then the game steps on so that
    // the closing can take effect before the time scale is read.
    ASSERT_TRUE(run("press " + closer + "; step 0.3")) << line << ": " << err.str();
    EXPECT_EQ(h.engine().time.timeScale, 1) << line << ": closed, the game runs again";
  }
}

TEST_F(EncounterCommands, RefusalsSayWhyInOneLine) {
  // Both squads are made in one line, so the output names two: the enemy's first, then the
  // player's.
  ASSERT_TRUE(run("squad 1 0 at 2; squad 0 0 at 3"));
  const std::string said = out.str();
  // Reads the first id, starting after the six characters of "squad ", while made() reads the last
  // one.
  const std::string enemy = said.substr(6, said.find(' ', 6) - 6);
  const std::string mine = made();
  // Covers a missing id, another group's squad, an unknown name, a word too many, and an exchange
  // with no partner or with itself. Trade and quest are refused for a squad placed at 3, though
  // they open in the test above for one placed at 0.
  const std::vector<std::string> refused{"open inventory",      "open inventory " + enemy, "open trade " + mine,
                                         "open quest " + mine,  "open exchange " + mine,   "open exchange " + mine + " " + mine,
                                         "open journal extra",  "open interaction nobody"};
  for (const std::string& line : refused) {
    // Cleared each time, so the newlines counted below belong to this one refusal.
    err.str("");
    EXPECT_FALSE(run(line)) << line;
    const std::string why = err.str();
    EXPECT_EQ(std::count(why.begin(), why.end(), '\n'), 1) << line << ": " << why;
  }
  EXPECT_EQ(h.engine().time.timeScale, 1) << "nothing opened";
}

}  // namespace
}  // namespace karvell::testing
