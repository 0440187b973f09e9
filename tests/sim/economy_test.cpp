/*
 * Checks how experience, levels, influence and money change, and how the money display follows.
 * AddExp turns experience into levels, and every level also lets the rival groups roll for a free
 * one, so most tests replace the engine's random source with a scripted one to fix the rolls and
 * the perk points. The tests change the groups directly before each call, and the counter tests
 * step real time even with the game paused.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/money_counter.h"
#include "sim/seams.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

// No rival ever wins the roll.
std::unique_ptr<ScriptedRandom> quiet_rivals(int perk_points = 5) {
  // A roll must be above 0.4 to win, so 0 loses for each rival. The integer is what the player's
  // level-up draws as perk points.
  auto r = std::make_unique<ScriptedRandom>();
  r->values = {0.0f};
  r->integers = {perk_points};
  return r;
}

// A level costs 1000 but is given only while Exp is above 1000. So 2000 yields one level and keeps
// 1000, whereas 2300 yields two and keeps 300.
TEST(Levels, MoreThanAThousandIsNeededAndTheRestCarriesOver) {
  const struct {
    int exp_before, gain, levels, exp_after;
  } cases[] = {{0, 1001, 1, 1}, {0, 1000, 0, 1000}, {0, 1250, 1, 250}, {0, 2300, 2, 300},
               {0, 2000, 1, 1000}, {500, 600, 1, 100}, {1000, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.exp_before << " + " << c.gain);
    SimSector s;
    s.engine().set_random(quiet_rivals());
    Groups_Scripts& g = s.group(4);
    g.Exp = c.exp_before;
    g.LevelGroup = 3;
    s.msc->AddExp(c.gain, 4);
    EXPECT_EQ(g.LevelGroup, 3 + c.levels);
    EXPECT_EQ(g.Exp, c.exp_after);
  }
}

TEST(Levels, ThePlayersLevelIsAnnouncedWithPerkPoints) {
  SimSector s;
  s.engine().set_random(quiet_rivals(6));
  s.player().Exp = 900;
  s.player().LevelGroup = 2;
  s.msc->AddExp(250, 0);
  EXPECT_EQ(s.player().LevelGroup, 3);
  EXPECT_EQ(s.player().Exp, 150);
  EXPECT_EQ(s.msc->upPoint, 6);
  ASSERT_EQ(s.msc->history().size(), 1u);
  EXPECT_EQ(s.msc->history()[0].Message, "ev207");
  ASSERT_EQ(s.fast_texts().size(), 1u);
  EXPECT_EQ(s.fast_texts()[0], "<color=#FFCB70>00:00 ev9</color>\nEV100: 3");
  const auto tops = s.objects_named("TopMessage");
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(platform::ui::text_of(tops[0]), "EV100\n<SIZE=8>+6 EV142</SIZE>");
}

// Uses the fixture's own random source and repeats the draw, as a single level would say little
// about the range. Exactly 1000 plus 1 gives one level each time.
TEST(Levels, PerkPointsAreFourToSeven) {
  SimSector s;
  for (int i = 0; i < 40; ++i) {
    const int before = s.msc->upPoint;
    s.player().Exp = 1000;
    s.msc->AddExp(1, 0);
    EXPECT_GE(s.msc->upPoint - before, 4);
    EXPECT_LE(s.msc->upPoint - before, 7);
  }
}

// 2000 gives one level and stops at exactly 1000. The level counts, but perk points, history and
// messages stay away in this case.
TEST(Levels, AChainEndingAtExactlyAThousandAnnouncesNothing) {
  SimSector s;
  s.engine().set_random(quiet_rivals());
  s.msc->AddExp(2000, 0);
  EXPECT_EQ(s.player().LevelGroup, 1);
  EXPECT_EQ(s.player().Exp, 1000);
  EXPECT_EQ(s.msc->upPoint, 0);
  EXPECT_TRUE(s.msc->history().empty());
  EXPECT_TRUE(s.fast_texts().empty());
  EXPECT_TRUE(s.objects_named("TopMessage").empty());
}

TEST(Levels, EveryLevelGivesEachRivalASixtyPercentChanceOfAFreeLevel) {
  SimSector s;
  auto r = std::make_unique<ScriptedRandom>();
  // Rivals 1..10 in order: above 0.4 wins, 0.4 itself does not.
  r->values = {0.41f, 0.4f, 0.9f, 0.1f, 1.0f, 0.0f, 0.5f, 0.2f, 0.6f, 0.3f};
  r->integers = {4};
  s.engine().set_random(std::move(r));
  for (int g = 1; g <= 10; ++g) {
    s.group(g).Exp = 300;
    s.group(g).money = 100;
  }
  // 1500 is worth one level, so there is a single round of ten rolls. A winner gains a level and
  // 10000 money but loses its collected experience, here the 300.
  s.msc->AddExp(1500, 0);
  const int winners[] = {1, 3, 5, 7, 9};
  for (int g = 1; g <= 10; ++g) {
    const bool won = std::find(std::begin(winners), std::end(winners), g) != std::end(winners);
    EXPECT_EQ(s.group(g).LevelGroup, won ? 1 : 0) << g;
    EXPECT_EQ(s.group(g).Exp, won ? 0 : 300) << g;
    EXPECT_EQ(s.group(g).money, won ? 10100 : 100) << g;
  }
  EXPECT_EQ(s.group(0).LevelGroup, 1);
}

// Group 1 first buys a level with 1000 of its 1100, then wins the roll that this level sets off.
// The win clears the remaining 100 and pays the 10000.
TEST(Levels, ARivalThatLevelsCanWinItsOwnRollToo) {
  SimSector s;
  auto r = std::make_unique<ScriptedRandom>();
  r->values = {0.9f, 0.0f};  // group 1 wins, everyone after loses
  s.engine().set_random(std::move(r));
  s.group(1).Exp = 1100;
  s.msc->CheckToNewLevel(1);
  EXPECT_EQ(s.group(1).LevelGroup, 2);
  EXPECT_EQ(s.group(1).Exp, 0);
  EXPECT_EQ(s.group(1).money, 10000);
  EXPECT_EQ(s.group(0).LevelGroup, 0);  // the player never takes part in the roll
}

// Both ends are clamped. Mode 2 reaches the same 3000, but the sector is not marked as captured
// and no panel opens.
TEST(Influence, IsKeptWithinZeroAndThreeThousandAndCompletesOnlyTheCampaign) {
  SimSector s;
  s.msc->AddInf(-5000);
  EXPECT_EQ(s.msc->SectorInfluence, 0);
  s.msc->AddInf(5000);
  EXPECT_EQ(s.msc->SectorInfluence, 3000);
  EXPECT_EQ(s.msc->ThisSectorCaptured, 1);

  SectorSetup skirmish;
  skirmish.game_mode = 2;
  SimSector k(skirmish);
  k.msc->AddInf(5000);
  EXPECT_EQ(k.msc->SectorInfluence, 3000);
  EXPECT_EQ(k.msc->ThisSectorCaptured, 0);
  EXPECT_TRUE(k.objects_named("Sector_Capture_panel").empty());
}

// The sum may go below zero: 100 - 500 leaves -400. The commander is told about the change even
// though it is a loss.
TEST(Money, ArrivesUnclampedAndWakesAComputerGroupsCommander) {
  SimSector s;
  auto* commander = s.msc->AllGC[3]->AddComponent<CountingCommander>();
  s.group(3).money = 100;
  s.msc->AddMoney(-500, 3);
  EXPECT_EQ(s.group(3).money, -400);
  EXPECT_EQ(commander->checks, 1);
  s.msc->AddMoney(50, 4);  // no commander: nothing else happens
  EXPECT_EQ(s.group(4).money, 50);
}

// The speed equals the size of the change, 3000 a second here, so any larger sum takes about one
// second. Halfway the display stands near 11000, and after 1.1 seconds it rests exactly on 9500.
TEST(MoneyCounter, CountsToTheNewSumInAboutARealSecondEvenWhilePaused) {
  SimSector s;
  s.player().money = 12500;
  ui_moneycounter* counter = make_money_counter(s.engine().ui().canvas());
  s.msc->ui_money_counter = counter;
  s.h.step_frames(1);
  EXPECT_EQ(counter->t_money->text, "12.500<color=silver> RUB</color>");

  s.engine().time.timeScale = 0;
  s.msc->AddMoney(-3000, 0);
  EXPECT_EQ(counter->spdmoneych, 3000);
  s.h.step_seconds(0.5);
  EXPECT_LT(counter->moneynow, 12500);
  EXPECT_GT(counter->moneynow, 9500);
  s.h.step_seconds(0.6);
  EXPECT_FLOAT_EQ(counter->moneynow, 9500);
  EXPECT_FALSE(counter->moneywork);
  EXPECT_EQ(counter->t_money->text, "9.500<color=silver> RUB</color>");

  // Small changes count at 250 a second at least.
  s.msc->AddMoney(10, 0);
  // At its own size a change of 10 would crawl for a second; at 250 it takes 0.04 seconds, well
  // within the 0.1 stepped next.
  EXPECT_EQ(counter->spdmoneych, 250);
  s.h.step_seconds(0.1);
  EXPECT_FLOAT_EQ(counter->moneynow, 9510);
}

// The sign is kept apart from the grouping, so -1500 does not gain a stray dot.
TEST(MoneyCounter, TextGroupsThousandsWithDots) {
  EXPECT_EQ(money_counter_text(0), "0<color=silver> RUB</color>");
  EXPECT_EQ(money_counter_text(1234567), "1.234.567<color=silver> RUB</color>");
  EXPECT_EQ(money_counter_text(-1500), "-1.500<color=silver> RUB</color>");
}

}  // namespace
}  // namespace karvell::testing
