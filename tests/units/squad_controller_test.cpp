/*
 * Checks what a squad does to its warriors as a whole: walking speed, stop and resume, healing,
 * hostility colours, artifact bonuses, radiation, slot markers and removal. Most changes take two
 * steps: a value is set on the squad, then a refresh or check call carries it to the warriors,
 * their agents or an effect component. The tests follow that order and look at both ends.
 */
#include <gtest/gtest.h>

#include "hazards/artifact_effect.h"
#include "hazards/radiation.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "units/units.h"
#include "units_fixture.h"

namespace karvell::testing {
namespace {

TEST(SquadSpeed, HungerStepsTheWalkingSpeed) {
  // The pairs stand on both sides of each step: 50 is still full speed and 51 is slower, 75 keeps
  // that speed and 76 drops again.
  const std::pair<int, float> cases[] = {{0, 0.15f}, {50, 0.15f}, {51, 0.12f}, {75, 0.12f}, {76, 0.10f}, {100, 0.10f}};
  for (auto [hunger, speed] : cases) EXPECT_FLOAT_EQ(Squade_Scripts::move_speed_for_hunger(hunger), speed) << hunger;

  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, 0, kNone, kNone}, {0, 0});
  sq->Hunger = 60;
  sq->sq_refresh_movespeed();
  for (Warrior_Scripts* w : sq->living_warriors()) {
    EXPECT_FLOAT_EQ(w->mspeed_def, 0.12f);
    EXPECT_FLOAT_EQ(w->my_agent->speed, 0.15f) << "the agents take it at their next squade_move";
    w->squade_move();
    EXPECT_FLOAT_EQ(w->my_agent->speed, 0.12f);
  }
}

TEST(SquadMovement, AStopKeepsTheTargetsAndTheNextMoveResumesTheWalk) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, 0, kNone, kNone}, {0, 0});
  sq->SquadeMoveStart({3, 0, 1});
  for (Warrior_Scripts* w : sq->living_warriors()) {
    EXPECT_NEAR(w->MovePosition.x, 3, 0.15f);
    EXPECT_NEAR(w->MovePosition.z, 1, 0.15f);
  }
  u.step(2);
  // Taken just before the stop, so the two seconds that follow must add no distance.
  const platform::Vec3 before = sq->warrior(0)->ground_position();
  const platform::Vec3 target = sq->warrior(0)->MovePosition;
  sq->SquadeMoveStop();
  u.step(2);
  EXPECT_NEAR(sq->warrior(0)->ground_position().x, before.x, 1e-4f);
  EXPECT_EQ(sq->warrior(0)->MovePosition, target);

  // A warrior being dragged keeps standing through a speed restore.
  sq->warrior(1)->moveblock = true;
  // squade_move gives no new target. It only hands the agent its speed back, and the kept
  // MovePosition does the rest; with moveblock set the speed stays 0.
  for (Warrior_Scripts* w : sq->living_warriors()) w->squade_move();
  EXPECT_FLOAT_EQ(sq->warrior(0)->my_agent->speed, 0.15f);
  EXPECT_FLOAT_EQ(sq->warrior(1)->my_agent->speed, 0.0f);
  u.step(30);
  EXPECT_NEAR(sq->warrior(0)->ground_position().x, target.x, 0.01f);
}

TEST(Healing, MedicineLiftsUpTo550) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, 0, 0, kNone}, {0, 0});
  sq->warrior(0)->Health = 500;
  sq->warrior(1)->Health = 540;
  sq->warrior(2)->Health = 100;
  // An argument of 20 adds 100 points. 100 becomes 200, while 500 and 540 would reach 600 and 640
  // and are cut to 550.
  sq->HealSquade(20);
  EXPECT_EQ(sq->warrior(0)->Health, 550);
  EXPECT_EQ(sq->warrior(1)->Health, 550);
  EXPECT_EQ(sq->warrior(2)->Health, 200);
}

TEST(Hostility, ASquadWhoseGroupGoesToWarTakesTheEnemyColour) {
  UnitsSector u;
  Squade_Scripts* friendly = u.squad(3, {0, 0, kNone, kNone}, {0, 0});
  EXPECT_EQ(friendly->RelSq, 1);
  EXPECT_EQ(friendly->warrior(1)->my_sq_icon->color, u.msc().cl_Neutral);
  // The squad already stands on the map, so the change of relation has to reach existing squads
  // and repaint their icons.
  u.msc().go_to_war(3);
  EXPECT_EQ(friendly->RelSq, 2);
  for (Warrior_Scripts* w : friendly->living_warriors()) EXPECT_EQ(w->my_sq_icon->color, u.msc().cl_Enemy);
}

TEST(ArtifactBonuses, ReachTheWarriorsDerivedValuesAndTheSquadsEffect) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(3, {1, 2, kNone, kNone}, {0, 0});
  // The first four values go to the warriors' armour, radiation resistance, weapon damage and
  // mutant armour. The last three go to the effect component on the squad object.
  sq->AddedArtEffectToWarriors(5, -10, 7, 3, 2, 4, -1);
  Warrior_Scripts* w = sq->warrior(1);
  EXPECT_EQ(w->Armore, 20 + 5);
  EXPECT_EQ(w->RadResist, 40 - 10);
  EXPECT_EQ(w->Damage_Weapon, 30 + 7);
  EXPECT_EQ(w->MutantArmore, 10 + 3);
  auto* effect = sq->gameObject().GetComponent<Artifact_EffectSquade_Scripts>();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Rad_added_removed, 2);
  EXPECT_EQ(effect->Hel_added, 4);
  EXPECT_EQ(effect->Hun_added_removed, -1);
  sq->AddedArtEffectToWarriors(0, 0, 0, 0, 1, 1, 1);
  EXPECT_EQ(sq->gameObject().GetComponents<Artifact_EffectSquade_Scripts>().size(), 1u) << "one effect per squad";
  // Bonuses replace the earlier ones and do not add up: 20 + 5 before, 20 + 0 now.
  EXPECT_EQ(w->Armore, 20);
}

TEST(Radiation, TheSwitchFollowsTheDose) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  sq->Radiation = 10;
  sq->checkToRad();
  EXPECT_TRUE(radiation_effect(*sq));
  sq->Radiation = 0;
  sq->checkToRad();
  // The effect is looked for one frame after the dose falls to zero, so its removal need not be
  // immediate.
  u.frames(1);
  EXPECT_FALSE(radiation_effect(*sq));
}

TEST(Markers, RefreshedBySlotAfterAnExchange) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {kNone, 0, 0, kNone}, {0, 0});
  Warrior_Scripts* moved = sq->warrior(1);
  // The old slot is cleared first; otherwise the same warrior could be found in both places.
  sq->clear_slot(1);
  sq->set_warrior(0, moved);
  sq->refresh_icons();
  EXPECT_EQ(moved->my_sq_icon->sprite, u.msc().Ic_sq_commander_warrior);
  EXPECT_EQ(sq->warrior(2)->my_sq_icon->sprite, u.msc().Ic_sq_default_warrior);
}

TEST(Removal, TheInterfaceHearsOfALostWarriorAndOfTheSquadsEnd) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, 0, kNone, kNone}, {0, 0});
  std::vector<std::string> heard;
  u.ui->on_CheckToRefresh = [&](Squade_Scripts&) { heard.push_back("refresh"); };
  u.ui->on_CheckToDeath = [&](Squade_Scripts&) { heard.push_back("death"); };
  // The Ref turns false when the object is destroyed, where a raw pointer would be left dangling.
  platform::Ref<platform::GameObject> squad_object = &sq->gameObject();

  Warrior_Scripts* first = sq->warrior(0);
  sq->DestroyMe(*first);
  EXPECT_FALSE(sq->warrior(0));
  EXPECT_EQ(heard, std::vector<std::string>{"refresh"});
  EXPECT_TRUE(squad_object);

  // The last warrior's loss reports only "death", with no second "refresh".
  sq->DestroyMe(*sq->warrior(1));
  EXPECT_EQ(heard, (std::vector<std::string>{"refresh", "death"}));
  EXPECT_FALSE(squad_object) << "a squad goes with its last warrior";
}

}  // namespace
}  // namespace karvell::testing
