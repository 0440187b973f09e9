#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "console/console.h"
#include "harness/harness.h"
#include "kit/world_dump.h"
#include "persistence/game_start.h"
#include "persistence/savefile_controller.h"
#include "sim/main_script.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {
namespace {

struct WorldCommands : ::testing::Test {
  Harness h{4, /*with_game_scenes=*/true};
  std::ostringstream out, err;
  std::unique_ptr<Console> console;

  void SetUp() override {
    const SectorStart start = prepare_new_campaign(h.engine(), NewCampaign{});
    ASSERT_TRUE(start.ok()) << start.error;
    ASSERT_TRUE(h.load_scene(start.scene));
    h.step_frames(1);
    ASSERT_TRUE(Loader::msc);
    console = std::make_unique<Console>(h.engine());
  }
  bool run(const std::string& line) { return console->run_line(line, out, err); }
  // The play state that a refused command must leave alone (not the clocks of the run).
  nlohmann::json state() {
    nlohmann::json d = dump_world(h.engine());
    for (const char* k : {"clock", "objects", "camera"}) d.erase(k);
    return d;
  }
};

TEST_F(WorldCommands, ARefusedCommandChangesNothing) {
  const nlohmann::json before = state();
  const char* refused[] = {"money 11 5",      "money 0 lots",        "war 0",          "capture 99 1",
                           "squad 1 0,7 at 2", "squad 1 0,0 near 2", "give 1 Gun 0 1", "clock 24 0",
                           "order nobody 1",  "use 1 0",             "spawn 2 0",      "inf"};
  for (const char* line : refused) {
    err.str("");
    EXPECT_FALSE(run(line)) << line;
    const std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << line << ": " << said;
  }
  EXPECT_EQ(state(), before);
}

TEST_F(WorldCommands, CommandsGoThroughTheRules) {
  MainScript& msc = *Loader::msc;
  Loader& loader = *Loader::lngc;
  const int money = msc.group(loader.IdGroup)->money;
  int free_local = -1;
  for (const auto& ref : loader.LocalsArray)
    if (auto* l = ref->GetComponent<Local_Scripts>(); l->IdGpCapture == kNone && free_local < 0) free_local = l->LocalId;
  ASSERT_GE(free_local, 0);

  ASSERT_TRUE(run("money 0 5000; capture " + std::to_string(free_local) + " 0; clock 23 0")) << err.str();
  // The capture paid the player as a capture by a squad would.
  EXPECT_GT(msc.group(0)->money, money + 5000);
  EXPECT_EQ(loader.local(free_local)->IdGpCapture, 0);
  EXPECT_EQ(msc.DayStatus, kDayStatusNight);

  out.str("");
  ASSERT_TRUE(run("squad 1 0,0,1 at " + std::to_string(free_local))) << err.str();
  EXPECT_NE(out.str().find("squad "), std::string::npos);

  // The player's own squads join the population (a rival's do not), so losing them later
  // cannot take the counter below what the player has.
  int& population = ensure_savefile_controller(h.engine().scene()).savedata.current_warriors_count;
  const int before = population;
  ASSERT_TRUE(run("squad 0 0,1 at " + std::to_string(free_local) + "; spawn 1 2")) << err.str();
  EXPECT_EQ(population, before + 2);
}

}  // namespace
}  // namespace karvell::testing
