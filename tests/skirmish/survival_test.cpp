// Survival: the wave table, the countdown and its skip, the waves released and cleared, the
// mutants' values, and the end with its payout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "persistence/pref_keys.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/animator.h"
#include "skirmish_fixture.h"
#include "units/monster.h"
#include "units/warrior.h"

namespace karvell::testing {
namespace {

// The extra is added to the last field of want alone: wave 1 gives 15 there, and 24 with an extra
// of 9.
struct StepCase {
  int wave, extra;
  SurvivalWaveStep want;
};

TEST(SurvivalWaves, StepsHoldUntilTheNextListedWave) {
  constexpr int kinds = 13;
  // Waves between two listed ones repeat the lower row: 4 repeats 1, 7 repeats 5 and 19 repeats
  // 15. Values need not grow: the first field drops from 10 at wave 40 to 1 at wave 50.
  for (const StepCase& c : std::vector<StepCase>{
           {1, 0, {0, 3, 10, 15, 1, 15}},
           {1, 9, {0, 3, 10, 15, 1, 24}},
           {4, 0, {0, 3, 10, 15, 1, 15}},
           {5, 0, {1, 6, 17, 25, 2, 20}},
           {7, 0, {1, 6, 17, 25, 2, 20}},
           {10, 6, {2, 10, 25, 45, 3, 31}},
           {12, 0, {2, 10, 25, 45, 3, 25}},
           {15, 0, {2, 13, 25, 55, 4, 30}},
           {19, 0, {2, 13, 25, 55, 4, 30}},
           {20, 0, {2, kinds, 35, 65, 5, 35}},
           {25, 0, {5, kinds, 45, 90, 6, 40}},
           {30, 0, {7, kinds, 55, 105, 7, 40}},
           {40, 0, {10, kinds, 55, 150, 8, 45}},
           {50, 0, {1, kinds, 75, 200, 9, 45}},
           {80, 3, {1, kinds, 75, 200, 9, 48}},
       })
    EXPECT_EQ(survival_wave_step(c.wave, c.extra, kinds), c.want) << "wave " << c.wave;
  const SurvivalWaveStep before{4, 4, 4, 4, 4, 4};
  EXPECT_EQ(survival_wave_step(0, 0, kinds, before), before) << "nothing changes before wave 1";
}

// A survival skirmish of `players` rows (the player's group 1 at local 2), started by the widgets.
Survive_Scripts* start_survival(SkirmishSector& s, int players) {
  // Group and local of each row. The table limits players to three, and group 4 in the second row
  // is the ally that the end test kills.
  const std::array<std::pair<int, int>, 3> rows = {{{1, 2}, {4, 7}, {6, 9}}};
  for (int i = 0; i < players; ++i) s.set_row(i, rows[static_cast<size_t>(i)].first, rows[static_cast<size_t>(i)].second);
  s.press_start();
  s.take_panel_message();
  s.h.step_frames(1);
  return s.goal<Survive_Scripts>();
}

// The extra lifts the ceiling above 15, to 24 for three players, and the reward of 3000 is divided
// by the players, leaving 1000.
struct WaveOneCase {
  int players, extra, ceiling, reward;
};

class SurvivalWaveOne : public ::testing::TestWithParam<WaveOneCase> {};

TEST_P(SurvivalWaveOne, CeilingRewardAndTheFirstReleaseFollowThePlayers) {
  const WaveOneCase& c = GetParam();
  SkirmishSector s(3);
  Survive_Scripts* w = start_survival(s, c.players);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Wawe, 1);
  EXPECT_TRUE(w->Wait);
  EXPECT_EQ(w->added_for_count, c.extra);
  EXPECT_EQ(w->mt_MaxCount, c.ceiling);
  // The count is drawn below the ceiling, so it is bounded rather than fixed: 10 to 14 for a
  // ceiling of 15, 19 to 23 for 24.
  EXPECT_GE(w->mt_Count, c.ceiling - 5);
  EXPECT_LE(w->mt_Count, c.ceiling - 1);
  EXPECT_EQ(w->Reward4wave, c.reward);
  EXPECT_EQ(w->hp_addded, 10);
  EXPECT_EQ(w->t_reward_next->text, "НАГРАДА ЗА ВОЛНУ: " + platform::money(c.reward) + " RUB");
  EXPECT_EQ(w->t_wave_newxt->text, "ВОЛНА <color=#FFCB70>1</color>");

  // Read before the release, which takes the first group out of mt_Count.
  const int total = w->mt_Count;
  // Fewer than 12 mutants come all at once; otherwise half comes first, rounded down: of 23, 11
  // come and 12 wait.
  const int first = total < 12 ? total : total / 2;
  s.run("press GameUI/SurvivePanel/Body/btn_skip");
  EXPECT_FALSE(w->Wait);
  EXPECT_EQ(w->MonsterLive, 0) << "the first group comes 5 s after the countdown";
  s.h.step_seconds(5.1);
  EXPECT_EQ(w->MonsterLive, first);
  EXPECT_EQ(w->mt_Count, total - first);
}

INSTANTIATE_TEST_SUITE_P(Players, SurvivalWaveOne,
                         ::testing::Values(WaveOneCase{1, 0, 15, 3000}, WaveOneCase{3, 9, 24, 1000}),
                         [](const auto& info) { return std::to_string(info.param.players) + "Players"; });

TEST(SurvivalWaves, WaveCaptionNamesTheMutantLevelInTheInterfaceLanguage) {
  for (auto [lang, want] : {std::pair{0, std::string("Мутантов: ")}, std::pair{1, std::string("Mutants: ")}}) {
    SkirmishSector s(1, lang);
    Survive_Scripts* w = start_survival(s, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->t_monster_next->text, want + std::to_string(w->mt_Count) + (lang == 0 ? " (ур. 1)" : " (lv. 1)"));
  }
}

TEST(SurvivalWaves, DrawsCoverTheirWholeRanges) {
  SkirmishSector s(5);
  Survive_Scripts* w = start_survival(s, 1);
  ASSERT_NE(w, nullptr);
  std::set<int> counts;
  // Each call draws the count afresh. Only five values are possible, so 200 draws are ample to
  // meet both ends, which the ordered set gives as its first and last elements.
  for (int i = 0; i < 200; ++i) {
    w->Start_Wait_Wave();
    counts.insert(w->mt_Count);
  }
  EXPECT_EQ(*counts.begin(), 10);
  EXPECT_EQ(*counts.rbegin(), 14);

  std::set<int> kinds;
  for (int i = 0; i < 20; ++i) {
    // A count under 12 is released whole, so 20 calls give 220 mutants, plenty for each kind to
    // turn up. It is set again each time because a release uses it up.
    w->mt_Count = 11;
    w->CreatePartion();
  }
  for (auto* m : s.h.scene().FindObjectsOfType<Monster_Scripts>()) {
    kinds.insert(m->IdMonster);
    EXPECT_FLOAT_EQ(m->gameObject().position().y, 460) << "they come from the top edge";
    EXPECT_GE(m->gameObject().position().x, -450);
    EXPECT_LE(m->gameObject().position().x, 449);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST(SurvivalWaves, MutantsOfWaveTwelveAreTougherAndHuntWarriorsThenTheBase) {
  for (auto [perk, extra] : {std::pair{25, 0}, std::pair{26, 50}}) {
    SkirmishSector s;
    Survive_Scripts* w = start_survival(s, 1);
    ASSERT_NE(w, nullptr);
    s.msc().up_muthunt = perk;
    // The wave is set by hand, and the level must be raised before the mutant is created, since
    // the checks look for the raised values on the mutant itself.
    w->Wawe = 12;
    w->Increase_Mutant_Level();
    w->CreateMonster(4);
    auto mutants = s.h.scene().FindObjectsOfType<Monster_Scripts>();
    ASSERT_EQ(mutants.size(), 1u);
    const Monster& kind = Loader::itmc->array_all_mutant[4];
    // 120 is 12 times the 10 that wave 1 adds. The 25 for armour and 45 for damage are the third
    // and fourth numbers of the wave 12 row.
    EXPECT_EQ(mutants[0]->Health, 500 + 120 + extra);
    EXPECT_EQ(mutants[0]->full_health, 500 + 120 + extra);
    EXPECT_EQ(mutants[0]->Armore, kind.Armore + 25);
    EXPECT_EQ(mutants[0]->Damage, kind.Damage + 45);
    ASSERT_TRUE(mutants[0]->TargetMove);
    EXPECT_EQ(mutants[0]->TargetMove->tag, "warrior") << "it hunts a warrior present at the countdown";

    // With every warrior gone the player's base is the target.
    for (auto& ref : w->AllWarriors)
      if (ref) s.h.scene().Destroy(ref.get());
    w->CreateMonster(0);
    mutants = s.h.scene().FindObjectsOfType<Monster_Scripts>();
    ASSERT_EQ(mutants.size(), 2u);
    EXPECT_EQ(mutants[1]->TargetMove.get(), s.group(1).BaseLocal.get());
  }
}

TEST(SurvivalWaves, SkipWorksOnlyWithMoreThanTwoSecondsLeft) {
  SkirmishSector s;
  Survive_Scripts* w = start_survival(s, 1);
  ASSERT_NE(w, nullptr);
  // Exactly 2 s is refused and the clock stays; 2.5 s is accepted and the clock drops straight to
  // 0.
  w->TimeToRound = 2;
  w->Press_SkipTime();
  EXPECT_FLOAT_EQ(w->TimeToRound, 2);
  w->TimeToRound = 2.5f;
  w->Press_SkipTime();
  EXPECT_FLOAT_EQ(w->TimeToRound, 0);
}

TEST(SurvivalWaves, ClearingAWavePaysEveryGroupAndStartsTheNextCountdown) {
  SkirmishSector s;
  Survive_Scripts* w = start_survival(s, 1);
  ASSERT_NE(w, nullptr);
  // The shortened countdown and the 5 s before the first group both fit into the 6 s that follow.
  w->TimeToRound = 0.1f;
  s.h.step_seconds(6);
  ASSERT_GT(w->MonsterLive, 0);
  EXPECT_EQ(s.h.find("GameUI/SurvivePanel")->GetComponent<platform::Animator>()->current_state(), "folded");
  // Taken while the wave runs, so that the differences checked later come from clearing it.
  std::array<int, kGroupCount> money{}, exp{};
  for (int g = 0; g < kGroupCount; ++g) {
    money[static_cast<size_t>(g)] = s.group(g).money;
    exp[static_cast<size_t>(g)] = s.group(g).Exp;
  }
  for (auto* m : s.h.scene().FindObjectsOfType<Monster_Scripts>()) m->CheckHealth(100000, 1);
  s.h.step_frames(2);
  EXPECT_EQ(w->Wawe, 2);
  EXPECT_TRUE(w->Wait);
  EXPECT_NEAR(w->TimeToRound, 30, 0.1);
  for (int g = 0; g < kGroupCount; ++g) {
    EXPECT_EQ(s.group(g).money, money[static_cast<size_t>(g)] + 3000) << "group " << g;
    EXPECT_EQ(s.group(g).Exp, exp[static_cast<size_t>(g)] + 25) << "group " << g;
  }
  EXPECT_EQ(w->Reward4wave, 3500);
  s.h.step_seconds(0.5);
  EXPECT_EQ(s.h.find("GameUI/SurvivePanel")->GetComponent<platform::Animator>()->current_state(), "shown");
}

// The payout is 500 for each wave survived, divided by the players: at wave 5 four are survived,
// giving 2000 alone and 1000 with two; at wave 1 it is nothing.
struct EndCase {
  int players, wave, payout;
};

class SurvivalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SurvivalEnd, LosingTheLastWarriorPausesAndPaysTheWavesSurvived) {
  const EndCase& c = GetParam();
  SkirmishSector s;
  Survive_Scripts* w = start_survival(s, c.players);
  ASSERT_NE(w, nullptr);
  w->Wawe = c.wave;
  if (c.players > 1) {
    s.kill(*s.squads_of(4).front());
    EXPECT_FALSE(w->ended()) << "an ally's loss does not end it";
  }
  // Read after the ally's loss and just before the last kill, so the difference is the payout of
  // the end alone.
  const int credits = s.engine().prefs().GetInt(pref::pfmn);
  s.kill(*s.squads_of(1).front());
  EXPECT_TRUE(w->ended());
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  FastGame_EndPfb_Spripts* end = s.end_panel();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->t_title_endgame->text, "ВСЕ БОЙЦЫ ПОГИБЛИ");
  EXPECT_EQ(end->t_resinfo->text, "ПЕРЕЖИТО ВОЛН: " + std::to_string(c.wave - 1));
  EXPECT_FLOAT_EQ(end->AddBaks, static_cast<float>(c.payout));
  EXPECT_EQ(s.engine().prefs().GetInt(pref::pfmn), credits + c.payout);
}

INSTANTIATE_TEST_SUITE_P(Payouts, SurvivalEnd,
                         ::testing::Values(EndCase{1, 5, 2000}, EndCase{2, 5, 1000}, EndCase{1, 1, 0}),
                         [](const auto& info) {
                           // Both numbers go into the name because test names must differ, and two
                           // cases share one player while two share wave 5.
                           return std::to_string(info.param.players) + "PlayersAtWave" + std::to_string(info.param.wave);
                         });

}  // namespace
}  // namespace karvell::testing
