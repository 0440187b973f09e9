/*
 * Checks combat from the arithmetic of one hit to the bookkeeping after a fight. Each test builds
 * its own sector, places squads or a mutant in it, advances the simulation by frames or seconds
 * and then reads the units' fields directly. The tests pin down a sequence: contact locks a target
 * in one frame, the first shot lands in the next, later shots follow at the weapon's interval, and
 * a lost target is noticed when a shot comes due. A death then feeds back into the squad, the
 * group totals and the player's record. Perks and weapon figures are set before the squads that
 * use them are created.
 */
#include <gtest/gtest.h>

#include "platform/nav.h"
#include "platform/triggers.h"
#include "units/monster.h"
#include "units/tracer.h"
#include "units_fixture.h"
#include "world/groups.h"

namespace karvell::testing {
namespace {

// A lone computer warrior of group 3 (at peace with everyone by default) to hit.
Warrior_Scripts& target(UnitsSector& u, int armour_rank = 0) {
  // Each call adds a fresh one-man squad at the same spot, so damage from an earlier case never
  // carries over into the next.
  return *u.squad(3, {armour_rank, kNone, kNone, kNone}, {300, 300})->warrior(0);
}

TEST(Damage, ArmourInPercentWithIntegerTruncation) {
  // The absorbed share is hit * armour / 100, cut towards zero before it is subtracted. For armour
  // -20 and hit 37 that is -7.4, cut to -7, so 44 health is lost; rounding down would give 45. At
  // 120 the share of a 50 hit is 60, so health rises to 510, which shows that the starting 500 is
  // not a ceiling.
  struct Case {
    int armour, hit, health_after;
  };
  // 40 takes 37 - 14; 100 is immune; above 100 a hit heals; below 0 it hurts more.
  const Case cases[] = {{40, 37, 500 - 23}, {100, 80, 500}, {120, 50, 510}, {-20, 37, 500 - 44}, {33, 10, 500 - 7}};
  UnitsSector u;
  for (const Case& c : cases) {
    Warrior_Scripts& w = target(u);
    w.Armore = c.armour;
    w.GetDamage_zelker(c.hit, 3, nullptr);
    EXPECT_EQ(w.Health, c.health_after) << "armour " << c.armour;
  }
  Warrior_Scripts& bitten = target(u);
  // Bites are reduced by their own armour field with the same truncation: 30 * 25 / 100 is 7.5,
  // cut to 7, which leaves 23 damage.
  bitten.MutantArmore = 25;
  bitten.GetDamage_mutant(30);
  EXPECT_EQ(bitten.Health, 500 - 23);
}

TEST(Damage, ExactlyZeroHealthDiesAndOneLives) {
  UnitsSector u;
  Warrior_Scripts& survivor = target(u);
  survivor.Health = 11;
  survivor.GetDamage_zelker(10, 3, nullptr);
  EXPECT_EQ(survivor.Health, 1);
  EXPECT_FALSE(survivor.die);
  Warrior_Scripts& fallen = target(u);
  // Taken before the hit because a plain reference cannot report that its object is gone, while
  // this one turns false.
  platform::Ref<Warrior_Scripts> ref = &fallen;
  fallen.Health = 10;
  fallen.GetDamage_zelker(10, 3, nullptr);
  EXPECT_FALSE(ref) << "the dead warrior is removed by its squad";
}

TEST(DerivedValues, ThePlayersWarriorsGetThePerks) {
  UnitsSector u;
  // Must precede the squads: the derived values are read below without a frame being run in
  // between.
  u.items.all_weapon[4].Damage = 35;
  u.msc().up_attacking = 10;
  u.msc().up_defence_tactic = 7;
  Squade_Scripts* own = u.squad(0, {4, 4, kNone, kNone}, {0, 0});
  Squade_Scripts* other = u.squad(3, {4, kNone, kNone, kNone}, {0, 0});
  EXPECT_EQ(own->warrior(0)->Damage_Weapon, 38) << "35 + trunc(3.5)";
  EXPECT_EQ(other->warrior(0)->Damage_Weapon, 35);
  // The defence perk adds flat points to the armour. Taken as a percentage, 7 of 40 would add only
  // 2 and give 42.
  EXPECT_EQ(own->warrior(0)->Armore, 40 + 7);
  EXPECT_EQ(other->warrior(0)->Armore, 40);
  // The four of a squad fire slightly out of step; the range is the weapon's and the sphere's.
  EXPECT_FLOAT_EQ(own->warrior(0)->Speed_Weapon, 1.0f);
  EXPECT_FLOAT_EQ(own->warrior(1)->Speed_Weapon, 1.01f);
  EXPECT_FLOAT_EQ(own->warrior(1)->RangeWeapon, 150);
  EXPECT_FLOAT_EQ(own->warrior(1)->my_collider->radius, 150);
  EXPECT_EQ(own->warrior(1)->ShootAudio, "sfx/shot_4");
}

TEST(Contacts, TwoEnemiesLockOnEachOtherAndAShooterIgnoresTheChaseOrder) {
  UnitsSector u;
  Squade_Scripts* own = u.squad(0, {0, 0, kNone, kNone}, {0, 0});
  Warrior_Scripts* a = own->warrior(0);
  Warrior_Scripts* busy = own->warrior(1);
  // The second of the player's warriors is already shooting at someone far away.
  Squade_Scripts* far = u.squad(1, {0, kNone, kNone, kNone}, {-400, -400});
  // Brings him about 141 map units from his target at (-400, -400) and far from the spot where the
  // second enemy squad will appear, so his fight stays separate from the one around the origin.
  busy->gameObject().localPosition = {-300, -300};
  u.frames(2);
  ASSERT_TRUE(busy->Attack);
  ASSERT_EQ(busy->AttackTarget.get(), &far->warrior(0)->gameObject());
  // Saved before the new enemies exist, so the comparison at the end shows that the squad's chase
  // order did not overwrite a shooter's aim.
  const platform::Vec3 busy_aim = busy->AttackPosition;

  Squade_Scripts* enemy = u.squad(1, {0, 0, kNone, kNone}, {100, 0});
  Warrior_Scripts* b = enemy->warrior(0);
  Warrior_Scripts* b_mate = enemy->warrior(1);
  // Too far off to make contact himself, so whatever he does next comes from his squad mate's
  // fight.
  b_mate->gameObject().localPosition = {400, 400};
  u.frames(1);
  EXPECT_TRUE(a->Attack);
  EXPECT_TRUE(b->Attack);
  EXPECT_EQ(a->AttackTarget.get(), &b->gameObject());
  EXPECT_EQ(b->AttackTarget.get(), &a->gameObject());
  EXPECT_FALSE(a->my_collider->enabled) << "no further contacts while shooting";
  EXPECT_FLOAT_EQ(a->my_agent->speed, 0);
  // The enemy's squad mate runs at the player's warrior; the player's shooter keeps its aim.
  EXPECT_TRUE(b_mate->Biting);
  EXPECT_NEAR(b_mate->AttackPosition.x, a->ground_position().x, 0.2f);
  EXPECT_EQ(busy->AttackPosition, busy_aim);
  EXPECT_EQ(busy->AttackTarget.get(), &far->warrior(0)->gameObject());
}

TEST(Contacts, FriendsAndNeutralsAreLeftAlone) {
  UnitsSector u;
  Squade_Scripts* own = u.squad(0, {0, 0, kNone, kNone}, {0, 0});
  // Both neighbours stand 50 units away, half the distance at which enemies with the same loadout
  // lock on, so the lack of an attack comes from the groups' relations and not from range.
  u.squad(3, {0, kNone, kNone, kNone}, {50, 0});
  u.squad(0, {0, kNone, kNone, kNone}, {-50, 0});
  u.frames(3);
  for (Warrior_Scripts* w : own->living_warriors()) EXPECT_FALSE(w->Attack);
}

// A mutant of armour `armour` standing at map position `at`; it neither walks nor hurts.
Monster_Scripts& mutant(UnitsSector& u, platform::Vec2 at, int armour) {
  register_monster_template();
  Monster kind;
  kind.NameMonster = "dog";
  kind.Armore = armour;
  kind.Attackdistance = 0.3f;
  kind.SpeedAttack = 1;
  // Replaces the whole list, so index 0 is the only kind there is, and a second call would also
  // replace the kind used by an earlier mutant.
  u.items.array_all_mutant = {kind};
  platform::GameObject* o = u.scene().Instantiate(u.msc().mutant_template, u.scene().Find("Map"));
  auto* m = o->GetComponent<Monster_Scripts>();
  o->set_position(at);
  m->IdMonster = 0;
  m->Activate();
  const platform::Vec2 g = platform::map_to_ground(at);
  // Its goal is the place where it already stands. Map y becomes ground z, and the height stays 0.
  m->MovePosition = {g.x, 0, g.y};
  return *m;
}

TEST(Contacts, AMutantInRangeIsShotAndKeepsTheFirstWarriorThatEngagedIt) {
  UnitsSector u;
  u.msc().up_attacking = 0;
  u.msc().up_muthunt = 3;
  Squade_Scripts* own = u.squad(0, {0, 0, kNone, kNone}, {0, 0});  // damage 10 each
  Monster_Scripts& m = mutant(u, {100, 0}, 50);
  u.frames(1);
  for (Warrior_Scripts* w : own->living_warriors()) {
    EXPECT_TRUE(w->Attack);
    EXPECT_EQ(w->AttackTarget.get(), &m.gameObject());
    EXPECT_FALSE(w->my_collider->enabled);
  }
  EXPECT_TRUE(m.Fight);
  EXPECT_EQ(m.TargetAttack.get(), &own->warrior(0)->gameObject()) << "the second warrior's contact changes nothing";
  u.frames(1);
  // The hunter perk is added after armour: 10 - 5 + 3 is 8 per hit, so two hits leave 484. Added
  // before armour, 13 would lose 6 and only 7 would land.
  EXPECT_EQ(m.Health, 500 - 2 * (10 - 5 + 3)) << "each hit loses half to armour and gains the hunter perk";
  EXPECT_EQ(m.TargetAttack.get(), &own->warrior(0)->gameObject());
}

TEST(FireLoop, AFallenTargetIsDroppedForAHostileStillInRangeAndTheStoppedWalkResumesAfterTheFight) {
  UnitsSector u;
  Squade_Scripts* own = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  Warrior_Scripts* shooter = own->warrior(0);
  shooter->Health = 100000;
  const platform::Vec3 far_goal{3, 0, 2};
  shooter->MovePosition = far_goal;
  // Halts the squad with its goal still ahead, so reaching the goal at the end of the test shows
  // that the fight's end restarted the walk.
  own->SquadeMoveStop();
  Warrior_Scripts* first = u.squad(1, {0, kNone, kNone, kNone}, {100, 0})->warrior(0);
  Warrior_Scripts* second = u.squad(1, {0, kNone, kNone, kNone}, {-100, 0})->warrior(0);
  u.frames(1);
  ASSERT_TRUE(shooter->Attack);
  // Both enemies are 100 units away on opposite sides, so the test asks which one was locked
  // instead of relying on an order.
  Warrior_Scripts* locked = shooter->AttackTarget.get() == &first->gameObject() ? first : second;
  Warrior_Scripts* other = locked == first ? second : first;

  // Killed by someone else: noticed at the next shot, and the sphere's reset finds the other.
  locked->Death();
  u.step(1.2);
  EXPECT_TRUE(shooter->Attack);
  EXPECT_EQ(shooter->AttackTarget.get(), &other->gameObject());

  other->Death();
  u.step(1.2);
  EXPECT_FALSE(shooter->Attack);
  EXPECT_FLOAT_EQ(shooter->my_agent->speed, shooter->mspeed_def) << "the fight's end gives the speed back";
  EXPECT_EQ(shooter->MovePosition, far_goal);
  u.step(40);
  const platform::Vec3 at = shooter->ground_position();
  // Only x and z are compared, so the height of the ground does not matter.
  EXPECT_LT(platform::distance({at.x, at.z}, {far_goal.x, far_goal.z}), 0.05f);
}

TEST(FireLoop, ShotsComeEverySpeedSecondsAndStopOutOfRange) {
  UnitsSector u;
  u.msc().up_attacking = 0;
  Squade_Scripts* own = u.squad(0, {3, kNone, kNone, kNone}, {0, 0});  // damage 40
  Squade_Scripts* enemy = u.squad(1, {0, kNone, kNone, kNone}, {100, 0});
  Warrior_Scripts* shooter = own->warrior(0);
  Warrior_Scripts* victim = enemy->warrior(0);
  victim->Armore = 0;
  victim->Health = 100000;  // lives through the test
  shooter->Health = 100000;
  u.frames(1);  // contact
  ASSERT_TRUE(shooter->Attack);
  u.frames(1);  // the first shot on the first frame after the lock
  EXPECT_EQ(victim->Health, 100000 - 40);
  // The first shot has already landed, and shots at one and two seconds bring the total to three,
  // or 120 damage. The extra 0.05 seconds keeps the last one from falling just past the end of the
  // step.
  u.step(2.05);
  EXPECT_EQ(victim->Health, 100000 - 3 * 40);
  EXPECT_FALSE(u.scene().FindObjectsOfType<BulletScripts>().empty()) << "each shot shows a tracer";

  // Out of range: the next shot fails and the shooter walks on to its move target.
  victim->my_agent->Warp(platform::map_to_ground({400, 0}));
  victim->gameObject().localPosition = {400, 0};
  victim->MovePosition = victim->ground_position();
  // Slightly longer than one firing interval, so that a shot comes due and finds the target out of
  // range.
  u.step(1.1);
  EXPECT_FALSE(shooter->Attack);
  EXPECT_TRUE(shooter->my_collider->enabled);
  EXPECT_FLOAT_EQ(shooter->my_agent->speed, shooter->mspeed_def);
}

TEST(FireLoop, AFightEndsWithTheLosersSquadRemovedAndTheWinnerRewarded) {
  UnitsSector u;
  u.msc().group(0)->Exp = 0;
  u.msc().SectorInfluence = 0;
  u.record().current_warriors_count = 2;
  Squade_Scripts* own = u.squad(0, {4, 4, kNone, kNone}, {0, 0});    // damage 50, armour 40
  Squade_Scripts* enemy = u.squad(1, {0, 0, kNone, kNone}, {120, 0});  // damage 10, armour 0
  platform::Ref<platform::GameObject> enemy_object = &enemy->gameObject();
  // Read after the enemy squad was created, so the drop of two checked later comes from its two
  // deaths alone.
  const int enemy_in_sector = u.msc().group(1)->WarriorInSector;
  // Ample time: at 50 a hit against no armour, 500 health takes ten hits, or about ten seconds for
  // one shooter.
  u.step(30);
  EXPECT_FALSE(enemy_object);
  EXPECT_EQ(own->warrior_count(), 2);
  EXPECT_EQ(u.msc().group(1)->WarriorInSector, enemy_in_sector - 2);
  // Rewards are checked as bounds, 3 to 7 experience and 10 to 24 influence per kill, doubled for
  // two kills. Both totals were zeroed above, so they hold only what this fight earned.
  EXPECT_GE(u.msc().group(0)->Exp, 2 * 3);
  EXPECT_LE(u.msc().group(0)->Exp, 2 * 7);
  EXPECT_GE(u.msc().SectorInfluence, 2 * 10);
  EXPECT_LE(u.msc().SectorInfluence, 2 * 24);
  EXPECT_EQ(u.record().current_warriors_count, 2) << "only the player's losses count";
  EXPECT_LT(own->warrior(0)->Health + own->warrior(1)->Health, 2 * kFullHealth) << "the loser fired back";
  for (Warrior_Scripts* w : own->living_warriors()) EXPECT_FALSE(w->Attack);
}

TEST(Death, ThePlayersLossesAreToldAndCounted) {
  UnitsSector u;
  u.record().current_warriors_count = 10;
  u.record().IsCommanderLive = 1;
  Squade_Scripts* legend = u.squad(0, {4, 0, kNone, kNone}, {0, 0});
  legend->commander_tag = 1;
  legend->warrior(0)->NameWarrior = "Leader";
  Squade_Scripts* plain = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  plain->warrior(0)->NameWarrior = "Private";
  Squade_Scripts* merc = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  merc->merc_tag = 2;

  // He dies while the leader still lives, so the squad carries its tag at that moment. His death
  // stays out of the history but still lowers the count from 10 to 9; the leader and the private
  // bring it to 7.
  legend->warrior(1)->Death();
  EXPECT_TRUE(u.msc().history().empty()) << "another of the legend squad dies unmentioned";
  legend->warrior(0)->Death();
  EXPECT_EQ(legend->commander_tag, 0);
  EXPECT_EQ(u.record().IsCommanderLive, 0);
  plain->warrior(0)->Death();
  const auto history = u.msc().history();
  // Stops the test on a wrong size, since the lines below index both entries.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].Message, "Leader " + SimSector::ev(254));
  EXPECT_EQ(history[1].Message, "Private " + SimSector::ev(211));
  EXPECT_EQ(u.record().current_warriors_count, 7);
  merc->warrior(0)->Death();
  EXPECT_EQ(u.record().current_warriors_count, 7) << "mercenaries are not in the population";
}

TEST(Death, ACalledTwiceDeathCountsOnce) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(1, {0, 0, kNone, kNone}, {0, 0});
  const int before = u.msc().group(1)->WarriorInSector;
  Warrior_Scripts* w = sq->warrior(0);
  w->Death();
  w->Death();  // a blowout's kill step on a warrior that the frame already lost
  // The count is taken once per warrior, not once per call, so the second call must leave the
  // group's total alone.
  EXPECT_EQ(u.msc().group(1)->WarriorInSector, before - 1);
}

}  // namespace
}  // namespace karvell::testing
