/*
 * Checks squad radiation by setting Radiation, calling checkToRad to bring the effect into line
 * with it, and stepping simulated time to read health. A positive dose starts a repeating effect
 * that also kills, and zero removes it. The field alone is not enough in these tests: checkToRad
 * follows each change.
 */
#include <gtest/gtest.h>

#include "hazards/radiation.h"
#include "sim/sim_fixture.h"
#include "units/squade.h"
#include "units/warrior.h"

namespace karvell::testing {
namespace {

std::vector<int> healths(const Squade_Scripts& squad) {
  std::vector<int> out;
  for (const Warrior_Scripts* w : squad.living_warriors()) out.push_back(w->Health);
  return out;
}

TEST(Radiation, EveryFiveSecondsEachWarriorTakesTheDoseLessItsResistance) {
  SimSector s;
  Squade_Scripts* squad = s.make_squad(0, {0, 0}, 3);
  // Each tick costs dose × (100 − resistance) / 100, so a dose of 20 takes 20, then 10, then −4:
  // from 500 health, 480, 490 and 504.
  const int resist[] = {0, 50, 120};
  for (int i = 0; i < 3; ++i) squad->warrior(i)->RadResist = resist[i];
  squad->Radiation = 20;
  squad->checkToRad();
  ASSERT_NE(radiation_effect(*squad), nullptr);

  // The first tick falls on the first frame; 120 % resistance turns the dose into healing.
  s.h.step_frames(1);
  EXPECT_EQ(healths(*squad), (std::vector<int>{480, 490, 504}));
  s.h.step_seconds(4.9);
  EXPECT_EQ(healths(*squad), (std::vector<int>{480, 490, 504}));
  s.h.step_seconds(0.2);
  EXPECT_EQ(healths(*squad), (std::vector<int>{460, 480, 508}));
  // The dose never wears off by itself.
  EXPECT_EQ(squad->Radiation, 20);
}

TEST(Radiation, ACleanSquadStopsTakingDamageAtOnce) {
  SimSector s;
  Squade_Scripts* squad = s.make_squad(0, {0, 0}, 1);
  squad->Radiation = 30;
  squad->checkToRad();
  s.h.step_frames(1);
  ASSERT_EQ(squad->warrior(0)->Health, 470);

  squad->Radiation = 0;
  squad->checkToRad();
  EXPECT_EQ(radiation_effect(*squad), nullptr);
  s.h.step_seconds(12);
  EXPECT_EQ(squad->warrior(0)->Health, 470);

  // Switching twice gives one effect, not two ticking side by side.
  squad->Radiation = 10;
  // The second call must find the running effect and leave just one; two would take 20 here and
  // give 450 instead of 460.
  squad->checkToRad();
  squad->checkToRad();
  s.h.step_seconds(0.1);
  EXPECT_EQ(squad->warrior(0)->Health, 460);
  EXPECT_EQ(squad->gameObject().GetComponents<Rdiation_effect_scripts>().size(), 1u);
}

TEST(Radiation, ATickThatKillsTheWholeSquadEndsWithIt) {
  SimSector s;
  Squade_Scripts* squad = s.make_squad(0, {0, 0}, 2);
  squad->warrior(0)->Health = 15;
  squad->warrior(1)->Health = 40;
  platform::Ref<Squade_Scripts> ref = squad;
  const int exp_before = s.player().Exp;
  squad->Radiation = 20;
  squad->checkToRad();

  s.h.step_frames(1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->warrior_count(), 1);
  EXPECT_EQ(ref->warrior(1)->Health, 20);
  // The survivor has 20 health left, so the second tick of 20 kills him and the squad object goes
  // too.
  s.h.step_seconds(5.1);
  EXPECT_FALSE(ref);
  // Runs past the time of a further tick, now that the squad is gone.
  s.h.step_seconds(6);
  // Radiation rewards nobody.
  EXPECT_EQ(s.player().Exp, exp_before);
}

}  // namespace
}  // namespace karvell::testing
