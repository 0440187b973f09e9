// The goal panels of team fight, best group and operation, at the moments they look, and the end
// panel they share: its payout into the credits (once), its counter, restart and the way back.
#include <gtest/gtest.h>

#include <sstream>

#include <set>

#include "ads/ads_script.h"
#include "items/corpses.h"
#include "items/loot_panel.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "skirmish_fixture.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

constexpr int kPlayer = 1, kRival = 4;
constexpr int kPlayerBase = 2, kRivalBase = 8;

// The variant and both rows are chosen before start is pressed, and the opening panel message is
// taken before a test looks at its goal panel.
void start(SkirmishSector& s, int variant) {
  s.set_variant(variant);
  s.set_row(0, kPlayer, kPlayerBase);
  s.set_row(1, kRival, kRivalBase);
  s.press_start();
  s.take_panel_message();
}

// Reads the stored credits, not the figure on the end panel, so it shows what was really paid out.
int credits(SkirmishSector& s) { return s.engine().prefs().GetInt(pref::pfmn); }

// ---- Team fight ----------------------------------------------------------------------------

struct StandingCase {
  // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  int player_locals, rival_locals;
  int title;  // 0: no end
};

class TeamFightStandings : public ::testing::TestWithParam<StandingCase> {};

TEST_P(TeamFightStandings, UnfoldingTheStandingsDecidesTheWinFirst) {
  const StandingCase& c = GetParam();
  SkirmishSector s;
  start(s, kVariantTeamFight);
  auto* panel = s.goal<TeamfightPanel_Scripts>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->t_label_team[0]->text, "Команда 1: 1");
  EXPECT_EQ(panel->t_label_team[1]->text, "Команда 2: 1");
  EXPECT_FALSE(panel->t_label_team[2]->gameObject().activeSelf()) << "a team without groups shows no line";
  s.group(kPlayer).LevelGroup = 4;
  // Writing the counts directly bypasses the capture call that would tell the panel, so the panel
  // learns of them only when it is unfolded.
  s.group(kPlayer).LocalCapture = c.player_locals;
  s.group(kRival).LocalCapture = c.rival_locals;
  s.run("press GameUI/TeamfightPanel/Header");  // fold: nothing is counted
  EXPECT_FALSE(panel->ended());
  // Leaves time for the folding to finish before the header is pressed again.
  s.h.step_seconds(0.3);
  s.run("press GameUI/TeamfightPanel/Header");  // unfold: the standings are counted
  EXPECT_EQ(panel->TeamsLocals[0], c.player_locals);
  EXPECT_EQ(panel->TeamsLocals[1], c.rival_locals);
  FastGame_EndPfb_Spripts* end = s.end_panel();
  if (c.title == 0) {
    EXPECT_EQ(end, nullptr);
    return;
  }
  ASSERT_NE(end, nullptr);
  // The title is compared through its event number: 109 when the player wins and 110 when the
  // player loses.
  EXPECT_EQ(end->t_title_endgame->text, platform::upper(s.msc().event_text(c.title), "ru"));
  EXPECT_EQ(end->t_resinfo->text, "ИТОГ: 3.000");
  EXPECT_FLOAT_EQ(end->AddBaks, 3000) << "level 4 pays 3000, on a loss too";
}

// The rivals' count is looked at first, so 0 to 0 is a win with title 109, just like 2 to 0, while
// 0 to 1 is a loss with 110.
INSTANTIATE_TEST_SUITE_P(Cases, TeamFightStandings,
                         ::testing::Values(StandingCase{"RivalsHoldNothing", 2, 0, 109},
                                           StandingCase{"NobodyHoldsAnything", 0, 0, 109},
                                           StandingCase{"PlayerHoldsNothing", 0, 1, 110},
                                           StandingCase{"BothHoldLocals", 1, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TeamFight, ATeamLosingItsLastLocalEndsTheGameAtOnceAndOnlyOnce) {
  SkirmishSector s;
  start(s, kVariantTeamFight);
  auto* panel = s.goal<TeamfightPanel_Scripts>();
  ASSERT_NE(panel, nullptr);
  // A capture that leaves every team something shows in the standings and ends nothing.
  s.msc().Local_Captured(3, kPlayer, kNone);
  EXPECT_EQ(panel->t_label_team[0]->text, "Команда 1: 2");
  EXPECT_EQ(s.end_panel(), nullptr);

  const int before = credits(s);
  // This takes the rival's only local: the player goes from 2 to 3 and the rival from 1 to 0.
  // Unlike in the standings test, the capture call itself ends the game, without the panel being
  // unfolded.
  s.msc().Local_Captured(kRivalBase, kPlayer, kRival);
  ASSERT_NE(s.end_panel(), nullptr);
  EXPECT_EQ(s.end_panel()->t_title_endgame->text, "ПОБЕДА");
  EXPECT_EQ(panel->t_label_team[0]->text, "Команда 1: 3");
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  EXPECT_EQ(credits(s), before + 750);
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);

  // The end panel covers the goal panel's header now; its handler run again (fold and unfold,
  // the moments it counts the standings), or another loss, changes nothing: one end panel,
  // credits once.
  std::ostringstream out, err;
  EXPECT_FALSE(s.console.run_line("press GameUI/TeamfightPanel/Header", out, err)) << "the end panel is modal";
  // Calls the handler directly, since the modal end panel keeps a press from reaching the header.
  panel->PressHideShow();
  s.h.step_seconds(0.3);
  panel->PressHideShow();
  s.msc().Local_Captured(kPlayerBase, kRival, kPlayer);
  EXPECT_EQ(s.h.scene().FindObjectsOfType<FastGame_EndPfb_Spripts>().size(), 1u);
  EXPECT_EQ(credits(s), before + 750);
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);
}

// The player's last warrior falls: with the price of a novice left, or an advertisement on offer
// for money, the fight goes on (a squad can be hired); without either nothing the player could do
// would change the standings, and it is lost.
TEST(TeamFight, IsLostWhenThePlayerHasNoWarriorAndNoWayToPayForOne) {
  SkirmishSector s;
  start(s, kVariantTeamFight);
  auto* panel = s.goal<TeamfightPanel_Scripts>();
  ASSERT_NE(panel, nullptr);
  Ads_Script& ads = ensure_ads_service(s.h.scene());
  // Switched off before the kill, so that at first the money alone keeps the fight going.
  ads.RewardIngame5kIsReady = false;
  const int novice = s.group(kPlayer).ArrayWarrior.front().PriceWarrior;
  // Exactly the price is the smallest sum that still counts as being able to hire.
  s.group(kPlayer).money = novice;
  s.kill(*s.squads_of(kPlayer).front());
  s.h.step_frames(2);
  EXPECT_FALSE(panel->ended()) << "a novice can still be hired";
  // Both values change before the next frame runs. The money falls one short just as the
  // advertisement becomes ready, so no frame sees the player without either way to pay.
  s.group(kPlayer).money = novice - 1;
  ads.RewardIngame5kIsReady = true;
  s.h.step_frames(2);
  EXPECT_FALSE(panel->ended()) << "the advertisement pays for one";
  ads.RewardIngame5kIsReady = false;
  s.h.step_frames(2);
  ASSERT_NE(s.end_panel(), nullptr);
  EXPECT_EQ(s.end_panel()->t_title_endgame->text, platform::upper(s.msc().event_text(110), "ru"));
}

// ---- Best group ----------------------------------------------------------------------------

TEST(BestGroup, MoreThanHalfTheLocalsWinsWithThePlayersLevelInTheResult) {
  // Each winner gets a fresh sector, because a game that has ended cannot be decided again.
  for (bool player_wins : {false, true}) {
    SkirmishSector s;
    start(s, kVariantBestGroup);
    auto* panel = s.goal<BestGroup_Scripts>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(s.locals(), 12);
    // One local of twelve is 8.33 percent, shown as 8%. Six give 50% and seven give 58%, the first
    // share above half.
    EXPECT_EQ(panel->arrayGroups[0]->t_percent->text, "8%");
    EXPECT_FALSE(panel->arrayGroups[2]->gameObject().activeSelf()) << "rows without a group have no entry";
    s.group(kPlayer).LevelGroup = 6;
    const int winner = player_wins ? kPlayer : kRival;
    // Free locals, one after the other: six of twelve is half, not more.
    int taken = 1;
    // The count starts at 1 for the base the winner already holds, so six more captures bring it
    // to seven and end the loop.
    for (int l = 0; l < s.locals() && taken < 7; ++l) {
      if (s.local(l).IdGpCapture != kNone) continue;
      s.msc().Local_Captured(l, winner, kNone);
      ++taken;
      if (taken == 6) {
        EXPECT_EQ(s.end_panel(), nullptr) << "50% is not enough";
        EXPECT_EQ(panel->arrayGroups[player_wins ? 0 : 1]->t_percent->text, "50%");
      }
    }
    FastGame_EndPfb_Spripts* end = s.end_panel();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(panel->arrayGroups[player_wins ? 0 : 1]->t_percent->text, "58%");
    EXPECT_EQ(end->t_resinfo->text, "ИТОГ: 6") << "the level, not the payout";
    if (player_wins) {
      EXPECT_EQ(end->t_title_endgame->text, "ПОБЕДА");
      // At level 6 a win pays 6000 and a loss a quarter of that, 1500, while the result line shows
      // the level 6 in both cases.
      EXPECT_FLOAT_EQ(end->AddBaks, 6000);
    } else {
      EXPECT_EQ(end->t_title_endgame->text, platform::upper("Победитель: " + s.group(kRival).Name_Groups, "ru"));
      EXPECT_FLOAT_EQ(end->AddBaks, 1500);
    }
  }
}

// ---- Operation -----------------------------------------------------------------------------

// A corpse beside the squad carrying `items`, looted into the loot panel and taken with "take all".
void loot(SkirmishSector& s, Squade_Scripts& squad, std::vector<InventItem_Class> items) {
  platform::GameObject* corpse = s.h.scene().Create("death_zelker", s.loader().m_corpse_cnt.get());
  corpse->tag = std::string(kTagCorpse);
  corpse->AddComponent<DeathWarrior_Scripts>()->ArrayInvent = std::move(items);
  platform::GameObject* corpses[] = {corpse};
  // An ASSERT leaves only this helper, so after a failure here the calling test still runs on to
  // its own checks.
  ASSERT_NE(open_loot_panel(squad.gameObject(), corpses), nullptr);
  s.h.step_seconds(0.3);
  s.run("press GameUI/PanelLoot/Box/btn_takeall");
}

TEST(Operation, WantedItemsObtainedByThePlayersSquadsCountUntilTheGoalIsReached) {
  SkirmishSector s(11);
  start(s, kVariantOperation);
  auto* panel = s.goal<Operation_Scripts>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tagitem, "Equip");
  EXPECT_EQ(panel->iditem, 29);
  ASSERT_GE(panel->needitem, 2);
  ASSERT_LE(panel->needitem, 4);
  // The wanted number is drawn from 2 to 4. Fixing it at 4 makes the steps below, 2, then 3, then
  // the goal, the same for any draw.
  panel->needitem = 4;
  EXPECT_EQ(panel->t_item_name->text, platform::upper(Loader::itmc->all_equip[29].Name, "ru"));
  s.group(kPlayer).LevelGroup = 3;
  Squade_Scripts& mine = *s.squads_of(kPlayer).front();
  Squade_Scripts& theirs = *s.squads_of(kRival).front();

  // An item counts only if both tag and number match: the second stack has the wrong number and
  // the third the wrong tag, so just the 2 of the first are added.
  loot(s, mine, {{"Equip", 29, 2}, {"Equip", 3, 1}, {"Art", 29, 1}});
  EXPECT_EQ(panel->haveitem, 2) << "each one found counts; other items do not";
  EXPECT_EQ(panel->t_titleoperation->text, "НАЙДЕНО: 2 / 4");
  loot(s, theirs, {{"Equip", 29, 1}});
  EXPECT_EQ(panel->haveitem, 2) << "a rival's find is not the player's";
  report_item_obtained(kPlayer, "Equip", 29, 1);  // as a purchase from a trader reports it
  EXPECT_EQ(panel->haveitem, 3);
  EXPECT_EQ(s.end_panel(), nullptr);

  // 3 found plus 3 more would make 6, but the count is held at the wanted 4.
  loot(s, mine, {{"Equip", 29, 3}});
  EXPECT_EQ(panel->haveitem, 4) << "counting stops at the goal";
  FastGame_EndPfb_Spripts* end = s.end_panel();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->t_title_endgame->text, "ПОБЕДА");
  EXPECT_EQ(end->t_resinfo->text, platform::upper(s.msc().event_text(279), "ru"));
  EXPECT_FLOAT_EQ(end->AddBaks, 4500);
  // The loot panel closing after the last find does not set the game going behind the end panel.
  s.h.step_frames(2);
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
}

TEST(Operation, TheNumberOfWantedItemsCoversTwoToFour) {
  SkirmishSector s;
  start(s, kVariantOperation);
  auto* panel = s.goal<Operation_Scripts>();
  ASSERT_NE(panel, nullptr);
  std::set<int> seen;
  // Rstart draws the number anew each time. If the three values are equally likely, 60 draws miss
  // one of them with a chance of about 3 × (2/3)^60, less than one in a billion.
  for (int i = 0; i < 60; ++i) {
    panel->Rstart();
    seen.insert(panel->needitem);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(Operation, IsLostTheMomentThePopulationReachesZero) {
  SkirmishSector s;
  start(s, kVariantOperation);
  auto* panel = s.goal<Operation_Scripts>();
  ASSERT_NE(panel, nullptr);
  const int before = credits(s);
  s.kill(*s.squads_of(kRival).front());
  EXPECT_FALSE(panel->ended()) << "a rival's loss is not the player's";
  // The test steps no frame between this loss and the checks, so the end has to come from the
  // death itself and not from a later poll.
  s.kill(*s.squads_of(kPlayer).front());
  EXPECT_EQ(ensure_savefile_controller(s.h.scene()).savedata.current_warriors_count, 0);
  ASSERT_NE(s.end_panel(), nullptr);
  EXPECT_EQ(s.end_panel()->t_title_endgame->text, "ВСЕ БОЙЦЫ ПОГИБЛИ");
  EXPECT_EQ(s.end_panel()->t_resinfo->text, platform::upper(s.msc().event_text(280), "ru"));
  EXPECT_FLOAT_EQ(s.end_panel()->AddBaks, 0);
  EXPECT_EQ(credits(s), before);
  // A game that pays nothing still raises the counter of finished games.
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);
}

// ---- End panel -----------------------------------------------------------------------------

// A survival lost after four waves alone: 2000 credits.
FastGame_EndPfb_Spripts* lose_survival_after_four_waves(SkirmishSector& s) {
  s.set_row(0, kPlayer, kPlayerBase);
  s.press_start();
  s.take_panel_message();
  s.h.step_frames(1);
  s.goal<Survive_Scripts>()->Wawe = 5;
  s.kill(*s.squads_of(kPlayer).front());
  return s.end_panel();
}

TEST(EndPanel, PaysOnceCountsUpAndKeepsAHigherBest) {
  SkirmishSector s;
  platform::Prefs& prefs = s.engine().prefs();
  // Credits and best result are set before the loss because the end panel settles both as it
  // appears: 100 + 2000 = 2100 credits, while the best stays at 3000 because 2000 does not beat
  // it.
  prefs.SetInt(pref::pfmn, 100);
  prefs.SetInt(pref::fgbs, 3000);
  FastGame_EndPfb_Spripts* end = lose_survival_after_four_waves(s);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(prefs.GetInt(pref::pfmn), 2100);
  EXPECT_EQ(prefs.GetInt(pref::fgag), 1);
  EXPECT_EQ(prefs.GetInt(pref::fgbs), 3000);
  EXPECT_EQ(prefs.GetInt(pref::fgnbs), 0);
  EXPECT_FALSE(end->new_best());
  EXPECT_EQ(end->t_best->text, "ЛУЧШИЙ РЕЗУЛЬТАТ: 3.000 CRDT");
  EXPECT_EQ(end->t_exit->text, "В МЕНЮ");
  EXPECT_EQ(end->t_restart->text, "ЗАНОВО");
  EXPECT_EQ(end->NowMapId, kTestSector);

  // About a hundred frames from 0 to the payout, while the game stays paused.
  s.h.step_frames(50);
  // Halfway through the count the value should be near 1000; the wide bounds leave room for the
  // exact pace. The next 60 frames carry it past the hundredth, where it must stop at the payout.
  EXPECT_GT(end->StartBask, 500);
  EXPECT_LT(end->StartBask, 2000);
  s.h.step_frames(60);
  EXPECT_FLOAT_EQ(end->StartBask, 2000);
  EXPECT_EQ(end->t_addcoin->text, "2.000 CRDT");
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);

  // Running the start-up a second time must find the payout already made and leave credits and
  // counter alone.
  end->Rstart();
  EXPECT_EQ(prefs.GetInt(pref::pfmn), 2100) << "credits are added once";
  EXPECT_EQ(prefs.GetInt(pref::fgag), 1);
}

TEST(EndPanel, ABetterResultBecomesTheBestToAnnounce) {
  SkirmishSector s;
  platform::Prefs& prefs = s.engine().prefs();
  // One credit below the coming 2000, the narrowest margin by which a result can be better.
  prefs.SetInt(pref::fgbs, 1999);
  FastGame_EndPfb_Spripts* end = lose_survival_after_four_waves(s);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(prefs.GetInt(pref::fgbs), 2000);
  EXPECT_EQ(prefs.GetInt(pref::fgnbs), 1);
  EXPECT_TRUE(end->new_best());
}

TEST(EndPanel, RestartOpensTheSameSectorsSetUpAgain) {
  SkirmishSector s;
  ASSERT_NE(lose_survival_after_four_waves(s), nullptr);
  s.run("press GameUI/FastGameEndPanel/Box/btn_restart");
  auto* reloader = s.h.scene().FindObjectOfType<SceneReloader_Scripts>();
  ASSERT_NE(reloader, nullptr);
  EXPECT_EQ(reloader->IdSceneLoad, sector_scene_index(kTestSector));
  // Gives the reload time to finish. What is checked afterwards belongs to the new scene, so
  // `Loader::lngc` must refer to its loader and the set-up must be open again with the game
  // paused.
  s.h.step_seconds(2);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(Loader::lngc->IdSector, kTestSector);
  EXPECT_NE(s.setup(), nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  // The restart itself adds nothing to the counter, which still holds the one finished game.
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);
}

TEST(EndPanel, TheWayBackGoesThroughSceneZeroOnce) {
  SkirmishSector s;
  FastGame_EndPfb_Spripts* end = lose_survival_after_four_waves(s);
  ASSERT_NE(end, nullptr);
  s.run("press GameUI/FastGameEndPanel/Box/btn_exit");
  EXPECT_FALSE(end->btn_restart->interactable) << "one way out only";
  auto reloaders = s.h.scene().FindObjectsOfType<SceneReloader_Scripts>();
  // A second reloader would mean that two scene changes had been asked for.
  ASSERT_EQ(reloaders.size(), 1u);
  EXPECT_EQ(reloaders[0]->IdSceneLoad, kLanguageSceneIndex);
  // The end panel had paused the game, so leaving has to set time running again.
  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
}

}  // namespace
}  // namespace karvell::testing
