// The skirmish set-up panel: opening, the rows' claims, the refusals, the teams of each variant,
// and what start puts on the map.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/bot_gc_scripts.h"
#include "items/trader.h"
#include "persistence/game_start.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/query.h"
#include "skirmish_fixture.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

// Returns the option texts in list order, so an index here is also the value `choose` takes.
// Rich-text colour tags stay in the strings, which is how the tests below tell a greyed entry from
// a free one.
std::vector<std::string> entries(const platform::Dropdown& dd) {
  std::vector<std::string> out;
  for (const auto& o : dd.options) out.push_back(o.text);
  return out;
}

TEST(SkirmishSetup, OpensPausedWithItsCaptionsAndOnlyNoneInEveryRow) {
  SkirmishSector s;
  FG_Config_Panel* p = s.setup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  EXPECT_EQ(p->t_player_label->text, "УЧАСТНИКИ");
  EXPECT_EQ(p->t_exit->text, "В МЕНЮ");
  EXPECT_EQ(p->t_start->text, "НАЧАТЬ");
  EXPECT_EQ(entries(*p->dd_game_variable),
            (std::vector<std::string>{"ВЫЖИВАНИЕ", "ОПЕРАЦИЯ", "КОМАНДНЫЙ БОЙ", "ГОСПОДСТВО"}));
  ASSERT_EQ(p->dpdns.size(), 10u);
  // The lists hold only the "none" entry because none has been opened yet; opening one is what
  // fills it.
  for (const auto& dd : p->dpdns) EXPECT_EQ(entries(*dd), std::vector<std::string>{"НЕТ"});
  for (const auto& ref : s.loader().LocalsArray) EXPECT_FALSE(ref->GetComponent<Local_Scripts>()->Way) << "no exits in a skirmish";
  // Nothing runs behind the panel, whoever sets the speed.
  s.engine().time.timeScale = 1;
  // The speed was just forced to 1, so reading 0 after a second shows that the open panel puts the
  // pause back while frames run, not merely once when it opens.
  s.h.step_seconds(1);
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
}

TEST(SkirmishSetup, ArrivingThroughTheLoadingScreenStaysPausedUntilStart) {
  SkirmishSector s;
  // As the menu (or the end panel's restart) arrives: the loading screen sets the speed to 1 when
  // it is made and again as it fades out over the new sector.
  open_loading_screen(s.engine(), sector_scene_index(kTestSector));
  // Two seconds must outlast both the scene change and the fade. The check below that the loading
  // screen object is gone proves that its last write of the speed has already happened when the
  // pause is tested.
  s.h.step_seconds(2);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(s.h.scene().FindObjectOfType<SceneReloader_Scripts>(), nullptr) << "the loading screen is gone";
  EXPECT_NE(s.setup(), nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
}

TEST(SkirmishSetup, GroupAndLocalListsGreyWhatOtherRowsHold) {
  SkirmishSector s;
  // Entry 0 is "none", so id n sits at entry n + 1: row 0 holding group 1 and local 2 greys entry
  // 2 of row 1's group list and entry 3 of its local list.
  s.set_row(0, 1, 2);
  // Choosing entry 0 claims nothing but still opens the list, and that fills it. Without this tap
  // row 1 would still show the single "none" entry.
  s.run("choose GameUI/FG_Config_Panel/Box/Rows/Row1/dd_group 0");
  const auto groups = entries(*s.setup()->PlayersArray[1]->dd_group);
  ASSERT_EQ(groups.size(), 11u) << "none, then groups 0..9; no custom group without its name";
  EXPECT_EQ(groups[1], "<color=Silver>" + s.group(0).Name_Groups + "</color>");
  EXPECT_EQ(groups[2], "<color=Grey>" + s.group(1).Name_Groups + "</color>");
  const auto locals = entries(*s.setup()->PlayersArray[1]->dd_local);
  EXPECT_EQ(locals.size(), 1u) << "filled only when opened";
  s.run("choose GameUI/FG_Config_Panel/Box/Rows/Row1/dd_local 0");
  const auto opened = entries(*s.setup()->PlayersArray[1]->dd_local);
  ASSERT_EQ(static_cast<int>(opened.size()), s.locals() + 1);
  EXPECT_EQ(opened[3], "<color=Grey>" + s.local(2).NameLocal + "</color>");

  // The name has to be stored before the tap, since the list is rebuilt on opening. It adds one
  // entry behind the eleven already there (0 to 10), so the custom group is entry 11 and the row
  // then holds `kCustomGroup`.
  s.engine().prefs().SetString(pref::mgp_name, "Волки");
  s.run("choose GameUI/FG_Config_Panel/Box/Rows/Row1/dd_group 11");
  EXPECT_EQ(entries(*s.setup()->PlayersArray[1]->dd_group).back(), "ВОЛКИ");
  EXPECT_EQ(s.setup()->PlayersArray[1]->GroupId, kCustomGroup);
}

TEST(SkirmishSetup, ARowCannotClaimWhatAnotherRowHoldsAndKeepsNothingThen) {
  SkirmishSector s;
  s.set_row(1, 3, 4);
  s.set_row(2, 5, 6);
  FG_Config_Panel& p = *s.setup();
  // Row 2 reaches for row 1's group and local: it ends up without either, and what it held is free.
  EXPECT_EQ(s.choose("Rows/Row2/dd_group", 3 + 1), 0);
  EXPECT_EQ(s.choose("Rows/Row2/dd_local", 4 + 1), 0);
  EXPECT_EQ(p.PlayersArray[2]->GroupId, kNone);
  EXPECT_EQ(p.PlayersArray[2]->LocalId, kNone);
  EXPECT_TRUE(p.CheckToFreeGroup(5));
  EXPECT_TRUE(p.CheckToFreeLocal(6));
  EXPECT_FALSE(p.CheckToFreeGroup(3));
  EXPECT_FALSE(p.CheckToFreeLocal(4));
  // Back to "none" releases a claim; the freed group can be taken by another row.
  s.choose("Rows/Row1/dd_group", 0);
  EXPECT_TRUE(p.CheckToFreeGroup(3));
  EXPECT_EQ(s.choose("Rows/Row2/dd_group", 3 + 1), 3 + 1);
  EXPECT_EQ(p.PlayersArray[2]->GroupId, 3);
  // The group changed hands from row 1 to row 2, so exactly one claim may remain. A count of 2
  // would mean that releasing it left the old claim behind.
  EXPECT_EQ(std::count(p.ArrayClosetGroup.begin(), p.ArrayClosetGroup.end(), 3), 1);
}

// One set-up and the answer start must give. The index in `rows` is the panel row, and row 0 is
// the player's; `kNone` as group or local leaves that drop-down on "none".
struct RefusalCase {
  const char* name;
  int variant;
  std::vector<std::array<int, 3>> rows;  // group, local, team (-1: the variant's)
  int refusal;                           // event text, 0: the game starts
};

class SkirmishRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SkirmishRefusal, StartIsRefusedWithItsMessageOrStarts) {
  const RefusalCase& c = GetParam();
  SkirmishSector s;
  // The variant goes first because choosing one resets the teams of the rows, which would undo a
  // team picked earlier. Teams are given only in the team fight cases, as the other variants lock
  // that drop-down.
  s.set_variant(c.variant);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    s.set_row(static_cast<int>(i), c.rows[i][0], c.rows[i][1]);
    if (c.rows[i][2] >= 0) s.set_team(static_cast<int>(i), c.rows[i][2]);
  }
  // Closes any message already on screen, so the text read after start can only come from start
  // itself.
  s.take_panel_message();
  s.press_start();
  if (c.refusal == 0) {
    EXPECT_EQ(s.setup(), nullptr);
    EXPECT_EQ(s.engine().time.timeScale, 1.0f);
    return;
  }
  ASSERT_NE(s.setup(), nullptr) << "a refusal leaves the panel open";
  EXPECT_EQ(s.setup()->last_refusal(), c.refusal);
  EXPECT_EQ(s.take_panel_message(), platform::upper(s.msc().event_text(c.refusal), "ru"));
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  // `kNone` is no valid index, so id 0 stands in for a missing group or local. PlayerWithoutLocal,
  // for example, checks local 0 and group 1.
  EXPECT_EQ(s.local(c.rows[0][1] == kNone ? 0 : c.rows[0][1]).Base, 0) << "nothing was handed out";
  EXPECT_TRUE(s.squads_of(c.rows[0][0] == kNone ? 0 : c.rows[0][0]).empty());
}

// 111 answers an incomplete player row, 112 an incomplete computer row and 113 a game without an
// opponent. The two team fight cases differ only in the second row's team: 0 gives 113, 1 starts
// the game. Survival needs no enemy, so one row is enough there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkirmishRefusal,
    ::testing::Values(RefusalCase{"PlayerWithoutGroup", kVariantSurvival, {{kNone, 2, -1}}, 111},
                      RefusalCase{"PlayerWithoutLocal", kVariantSurvival, {{1, kNone, -1}}, 111},
                      RefusalCase{"ComputerRowWithoutLocal", kVariantSurvival, {{1, 2, -1}, {3, kNone, -1}}, 112},
                      RefusalCase{"TeamFightAllOnTheFirstTeam", kVariantTeamFight, {{1, 2, 0}, {3, 4, 0}}, 113},
                      RefusalCase{"OperationAlone", kVariantOperation, {{1, 2, -1}}, 113},
                      RefusalCase{"SurvivalAlone", kVariantSurvival, {{1, 2, -1}}, 0},
                      RefusalCase{"TeamFightWithAnEnemy", kVariantTeamFight, {{1, 2, 0}, {3, 4, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkirmishSetup, EachVariantSetsTheTeamsAndWhetherTheyCanBeChanged) {
  SkirmishSector s;
  FG_Config_Panel& p = *s.setup();
  struct Expect {
    int variant;
    std::array<int, 5> teams;
    bool free;
    bool enemy;
    int charbot;
  };
  // The panel opens in survival, so that variant comes last: every step is then a real change, and
  // the final one also shows the teams going back from 0 to 4 down to all 0.
  for (const Expect& e : {Expect{kVariantOperation, {0, 1, 1, 1, 1}, false, true, 0},
                          Expect{kVariantTeamFight, {0, 1, 2, 3, 4}, true, true, 0},
                          Expect{kVariantBestGroup, {0, 1, 2, 3, 4}, false, true, 0},
                          Expect{kVariantSurvival, {0, 0, 0, 0, 0}, false, false, 1}}) {
    s.set_variant(e.variant);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(p.PlayersArray[static_cast<size_t>(r)]->TeamId, e.teams[static_cast<size_t>(r)]) << e.variant << " row " << r;
      // The stored team and the drop-down are compared separately, since a variant has to update
      // both; otherwise the player would see a team other than the one the game uses.
      EXPECT_EQ(p.PlayersArray[static_cast<size_t>(r)]->dd_team->value(), e.teams[static_cast<size_t>(r)]);
      EXPECT_EQ(p.PlayersArray[static_cast<size_t>(r)]->dd_team->interactable, e.free);
    }
    EXPECT_EQ(p.NeedEnemy, e.enemy);
    EXPECT_EQ(p.CharBot, e.charbot);
  }
}

TEST(SkirmishSetup, StartWritesRelationsGivesBasesTradersLegendsAndCommanders) {
  SkirmishSector s(7);
  s.set_variant(kVariantTeamFight);
  s.set_row(0, 1, 2);
  s.set_row(1, 4, 5);
  // A team fight puts row 1 on team 1 by default; moving it to 0 makes groups 1 and 4 mates. Row 2
  // keeps its default team 2, so team 1 stays empty and group 6 is looked up in `TeamsGroups[2]`
  // below.
  s.set_team(1, 0);
  s.set_row(2, 6, 8);
  s.take_panel_message();
  s.press_start();

  ASSERT_EQ(s.setup(), nullptr);
  EXPECT_EQ(s.loader().IdGroup, 1);
  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
  EXPECT_EQ(s.msc().HourToBlow, 900);
  EXPECT_EQ(s.msc().Y_fast_mes_pos, -50);
  EXPECT_EQ(ensure_savefile_controller(s.h.scene()).savedata.current_warriors_count, 1) << "the player's legend";
  EXPECT_EQ(s.take_panel_message(), platform::upper(s.msc().event_text(138), "ru"));
  ASSERT_NE(s.goal<TeamfightPanel_Scripts>(), nullptr);
  // Members stand in row order from the front, and the unused places are filled with `kNone`.
  EXPECT_EQ(s.goal<TeamfightPanel_Scripts>()->TeamsGroups[0].TEAM, (std::array<int, 5>{1, 4, kNone, kNone, kNone}));
  EXPECT_EQ(s.goal<TeamfightPanel_Scripts>()->TeamsGroups[2].TEAM, (std::array<int, 5>{6, kNone, kNone, kNone, kNone}));

  // Team mates at peace, everyone else at war, groups nobody chose too.
  EXPECT_FALSE(s.msc().checkFight(1, 4));
  EXPECT_FALSE(s.msc().checkFight(4, 1));
  EXPECT_TRUE(s.msc().checkFight(1, 6));
  EXPECT_TRUE(s.msc().checkFight(6, 4));
  EXPECT_TRUE(s.msc().checkFight(2, 3));
  // War with everyone else must not include the group itself: its relation to its own id stays 0.
  EXPECT_EQ(s.group(3).Relative[3], 0);

  // The same group and local pairs as chosen above. Player and computer groups get the same base,
  // trader and squad; only the commander component differs.
  for (auto [g, l] : {std::pair{1, 2}, std::pair{4, 5}, std::pair{6, 8}}) {
    const Local_Scripts& base = s.local(l);
    EXPECT_EQ(base.IdGpCapture, g);
    EXPECT_EQ(base.Base, 1);
    EXPECT_EQ(base.Status, 1);
    EXPECT_EQ(base.ProtectId, 2) << "a base shelters from blowouts";
    EXPECT_EQ(s.group(g).BaseLocal.get(), &base.gameObject());
    EXPECT_EQ(s.group(g).LocalCapture, 1);
    // A base has two places for people: the trader takes the first and the second stays empty.
    ASSERT_EQ(base.Npc_on_local.size(), 2u);
    platform::GameObject* trader = base.Npc_on_local[0].get();
    ASSERT_NE(trader, nullptr);
    EXPECT_FALSE(base.Npc_on_local[1]);
    EXPECT_EQ(trader->tag, "trader");
    EXPECT_EQ(trader->GetComponent<Trader_Scripts>()->Id_Npc, 0);
    EXPECT_FALSE(trader->GetComponent<Trader_Scripts>()->ArrayItems.empty());
    EXPECT_TRUE(trader->activeInHierarchy());
    // The trader stands at a fixed 23 to the left of the base, while its height may vary by up to
    // 10 either way, hence an exact check for x and a range for y.
    const platform::Vec2 offset = trader->position() - base.gameObject().position();
    EXPECT_FLOAT_EQ(offset.x, -23);
    EXPECT_LE(std::abs(offset.y), 10);
    const auto squads = s.squads_of(g);
    ASSERT_EQ(squads.size(), 1u);
    EXPECT_EQ(squads[0]->commander_tag, 1);
    const bool commanded = s.group(g).gameObject().GetComponent<Bot_gc_Scripts>() != nullptr;
    EXPECT_EQ(commanded, g != 1) << "commanders for the computer groups only";
  }
  // The character matches the variant's `CharBot`: 0 here, 1 in the survival test below.
  EXPECT_EQ(s.group(4).gameObject().GetComponent<Bot_gc_Scripts>()->Idcharacter, 0);
}

// No variant is chosen because survival is the panel's initial one. Groups 2 and 5 are at peace in
// both directions, while group 0, which nobody chose, remains an enemy.
TEST(SkirmishSetup, SurvivalMakesEveryChosenGroupAnAllyWithSurvivalCommanders) {
  SkirmishSector s;
  s.set_row(0, 2, 1);
  s.set_row(1, 5, 7);
  s.press_start();
  EXPECT_FALSE(s.msc().checkFight(2, 5));
  EXPECT_FALSE(s.msc().checkFight(5, 2));
  EXPECT_TRUE(s.msc().checkFight(2, 0));
  EXPECT_EQ(s.group(5).gameObject().GetComponent<Bot_gc_Scripts>()->Idcharacter, 1);
  ASSERT_NE(s.goal<Survive_Scripts>(), nullptr);
  EXPECT_EQ(s.goal<Survive_Scripts>()->CountPlayers, 2);
}

TEST(SkirmishSetup, TheWayBackLoadsSceneZeroThroughTheLoadingScreen) {
  SkirmishSector s;
  s.run("press GameUI/FG_Config_Panel/Box/btn_exit");
  auto* reloader = s.h.scene().FindObjectOfType<SceneReloader_Scripts>();
  ASSERT_NE(reloader, nullptr);
  EXPECT_EQ(reloader->IdSceneLoad, kLanguageSceneIndex);
  s.h.step_seconds(1);
  EXPECT_FALSE(Loader::lngc) << "the sector is gone";
}

TEST(SkirmishSetup, ConsoleRefusesWhatItCannotChoose) {
  SkirmishSector s;
  std::ostringstream out, err;
  // `run_line` is called directly because the fixture's `run` would fail the test on a refused
  // command. The button is no drop-down, and entry 40 lies far beyond the eleven entries of the
  // group list.
  EXPECT_FALSE(s.console.run_line("choose GameUI/FG_Config_Panel/Box/btn_start 1", out, err));
  EXPECT_FALSE(s.console.run_line("choose GameUI/FG_Config_Panel/Box/Rows/Row0/dd_group 40", out, err));
  EXPECT_FALSE(s.console.run_line("choose GameUI/FG_Config_Panel/Box/Rows/Row0/dd_team 1", out, err)) << "locked in survival";
  EXPECT_FALSE(s.console.run_line("open skirmish_setup", out, err)) << "already open";
  // The refused commands must also leave no trace: the row still has no group and its team is
  // still 0.
  EXPECT_EQ(s.setup()->PlayersArray[0]->GroupId, kNone);
  EXPECT_EQ(s.setup()->PlayersArray[0]->TeamId, 0);
}

}  // namespace
}  // namespace karvell::testing
