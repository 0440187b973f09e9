// Each variant set up by the runner's commands through the panel's widgets, played headless to its
// end, paid, and left again by restart or the way back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "skirmish_fixture.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

constexpr float kStep = 1.0f / 30;

struct Playthrough {
  const char* name;
  std::string script;                  // after the panel stands
  std::vector<std::string> titles;     // one of these ends it
  std::string result;                  // the result line, when it is known in advance
  bool restart;                        // leave by restart (else by the way back)
};

const std::string kRows = "GameUI/FG_Config_Panel/Box/Rows/";
const std::string kStart = "press GameUI/FG_Config_Panel/Box/btn_start; step 0.5; press GameUI/PanelMessage/Box/btn_close; speed 4";

std::string row(int r, int group, int local, int team = -1) {
  std::string s = "choose " + kRows + "Row" + std::to_string(r) + "/dd_group " + std::to_string(group + 1) + "; choose " +
                  kRows + "Row" + std::to_string(r) + "/dd_local " + std::to_string(local + 1) + "; ";
  if (team >= 0) s += "choose " + kRows + "Row" + std::to_string(r) + "/dd_team " + std::to_string(team) + "; ";
  return s;
}

std::string variant(int v) { return "choose GameUI/FG_Config_Panel/Box/dd_game_variable " + std::to_string(v) + "; "; }

// Runs until the end panel shows; `move` is the player's turn every ten seconds.
FastGame_EndPfb_Spripts* play_to_the_end(SkirmishSector& s, const std::function<void()>& move = {}) {
  for (int i = 0; i < 200 && !s.end_panel(); ++i) {
    if (move) move();
    s.engine().run_for(10, kStep);
  }
  return s.end_panel();
}

// The end: paused, one of `titles`, the payout in the credits; then out by restart or back.
void check_end_and_leave(SkirmishSector& s, const std::vector<std::string>& titles, const std::string& result, bool restart) {
  FastGame_EndPfb_Spripts* end = s.end_panel();
  ASSERT_NE(end, nullptr) << "the game did not end";
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  const std::string title = end->t_title_endgame->text;
  EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
  if (!result.empty()) {
    EXPECT_EQ(end->t_resinfo->text, result);
  }
  EXPECT_EQ(s.engine().prefs().GetInt(pref::pfmn), static_cast<int>(end->AddBaks));
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);

  s.run(std::string("press GameUI/FastGameEndPanel/Box/") + (restart ? "btn_restart" : "btn_exit"));
  auto* reloader = s.h.scene().FindObjectOfType<SceneReloader_Scripts>();
  ASSERT_NE(reloader, nullptr);
  EXPECT_EQ(reloader->IdSceneLoad, restart ? sector_scene_index(kTestSector) : kLanguageSceneIndex);
  s.h.step_seconds(1.5);
  if (restart) {
    EXPECT_NE(s.setup(), nullptr) << "the same sector's set-up again";
    EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  } else {
    EXPECT_NE(s.engine().scene_index(), sector_scene_index(kTestSector));
  }
}

class SkirmishPlaythrough : public ::testing::TestWithParam<Playthrough> {};

TEST_P(SkirmishPlaythrough, EndsPaysAndLeaves) {
  const Playthrough& p = GetParam();
  SkirmishSector s(2);
  s.console.frame_step = kStep;
  std::ostringstream out, err;
  ASSERT_TRUE(s.console.run_line(p.script, out, err)) << err.str();
  ASSERT_EQ(s.setup(), nullptr) << "started";
  play_to_the_end(s);
  check_end_and_leave(s, p.titles, p.result, p.restart);
}

// The player hires three warriors into the commander's squad and, with two allies, takes the
// rival's sites one after the other until its last one falls.
TEST(SkirmishPlaythroughTeamFight, ThePlayerTakesTheRivalsLastSite) {
  SkirmishSector s(2);
  s.console.frame_step = kStep;
  s.run("step 0.5; " + variant(kVariantTeamFight) + row(0, 1, 2) + row(1, 4, 1, 0) + row(2, 6, 6, 0) + row(3, 7, 8, 1) +
        kStart);
  for (int slot = 1; slot <= 3; ++slot)
    s.run("open inventory \"Отряд командира\"; step 0.3; press GameUI/Inventory/Box/warrior_" + std::to_string(slot) +
          "; step 0.3; press GameUI/Inventory/Box/Panel_added_warrior/rank_0/btn_buy; step 0.3");
  ASSERT_EQ(s.squads_of(1).front()->warrior_count(), 4);
  const std::string squad = std::to_string(s.squads_of(1).front()->gameObject().id());
  play_to_the_end(s, [&] {
    if (s.squads_of(1).empty()) return;
    for (int l = 0; l < s.locals(); ++l)
      if (s.local(l).IdGpCapture == 7) {
        s.run("order " + squad + " " + std::to_string(l));
        return;
      }
  });
  check_end_and_leave(s, {"ПОБЕДА", "ЗОНА СДЕЛАЛА ВЫБОР"}, "", false);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SkirmishPlaythrough,
    ::testing::Values(
        // Alone against the waves until the commander's squad falls.
        Playthrough{"Survival", "step 0.5; " + row(0, 1, 2) + kStart, {"ВСЕ БОЙЦЫ ПОГИБЛИ"}, "", true},
        // The commander's squad walks into the rival's base and falls there: the operation fails.
        Playthrough{"Operation",
                    "step 0.5; " + variant(kVariantOperation) + row(0, 1, 2) + row(1, 4, 8) + kStart +
                        "; step 40; order \"Отряд командира\" 8",
                    {"ВСЕ БОЙЦЫ ПОГИБЛИ"},
                    "ЗОНА ОШИБОК НЕ ПРОЩАЕТ.",
                    false},
        // Three groups each for themselves until one holds more than half.
        Playthrough{"BestGroup", "step 0.5; " + variant(kVariantBestGroup) + row(0, 1, 2) + row(1, 4, 1) + row(2, 6, 8) + kStart,
                    {"ПОБЕДА", "ПОБЕДИТЕЛЬ: ОРДЕН ЧАСА", "ПОБЕДИТЕЛЬ: ВОЛЬНЫЙ СОЮЗ"},
                    "",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvell::testing
