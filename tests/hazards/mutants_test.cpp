/*
 * Exercises mutants from the pack that leaves a lair to the corpse, reward and replacement that
 * follow a death. Packs come from CallMutant, and scripted random draws fix their kind, lair, goal
 * and size where a test needs exact results. Damage goes through CheckHealth, which is also told
 * the killer's group; fights begin with AttackStart. MonsterHave has to match the living mutants
 * and MonsterMax caps them, so tests adjust that limit to allow or block new packs. The final
 * scenario runs the same rules in a full campaign.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hazards_fixture.h"
#include "items/corpses.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/triggers.h"
#include "units/squade.h"
#include "units/unit_card.h"
#include "units/warrior.h"
#include "world/groups.h"

namespace karvell::testing {
namespace {

using platform::kCanvasPerGround;
using platform::Vec2;

// Map positions are in canvas units, while attack ranges and walking distances are in ground
// units.
float ground_distance(Vec2 map_a, Vec2 map_b) { return platform::distance(map_a, map_b) / kCanvasPerGround; }

// Starts each test without mutants, in a sector of six locals, and offers a way to place a single
// one.
struct Mutants : ::testing::Test {
  HazardSector s;
  void SetUp() override { s.open_quiet(6); }
  // The id indexes the catalogue directly, so it must be a valid kind.
  const Monster& kind(int id) { return Loader::itmc->array_all_mutant[static_cast<size_t>(id)]; }
  // One mutant of kind `id` standing at map position `at`, as a pack of one leaves it.
  Monster_Scripts* spawn_one(int id, Vec2 at) {
    // At the limit CallMutant adds nothing, so room is made for one more.
    s.msc().MonsterMax = std::max(s.msc().MonsterMax, s.msc().MonsterHave + 1);
    const size_t before = s.mutants().size();
    ScriptedRandom& r = s.script_random();
    // The draws are kind, lair, local and the wait before its first look; then four offsets of
    // none and a 0.0 that ends the pack at one.
    r.integers = {id, 0, 0, 1};
    r.values = {0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
    s.group(0).LevelGroup = 0;
    s.msc().CallMutant();
    // The engine owns the script, so r must not be used after this. The fixed seed keeps later
    // draws repeatable.
    s.engine().set_random(std::make_unique<platform::SeededRandom>(7));
    EXPECT_EQ(s.mutants().size(), before + 1);
    Monster_Scripts* m = s.mutants().back();
    // At level 0 packs bring kinds 0..2 only; a test may want any kind.
    m->IdMonster = id;
    // Loads the stats of the kind set above, in place of those drawn at spawning. With the player
    // at level 0 they carry no bonus.
    m->Activate();
    m->gameObject().set_position(at);
    // The goal is where it already stands, in ground units; otherwise it would walk off towards
    // the drawn local.
    m->MovePosition = {at.x / kCanvasPerGround, 0, at.y / kCanvasPerGround};
    return m;
  }
};

TEST_F(Mutants, APackLeavesARandomLairForAPointNearARandomLocal) {
  ScriptedRandom& r = s.script_random();
  // Kind 2, lair 1, local 3 and a wait of 4, each checked below.
  r.integers = {2, 1, 3, 4};
  // Offsets at the middle of their ranges are none; the pack ends after the first.
  r.values = {0.5f, 0.5f, 0.5f, 0.5f, 0.4f};
  s.group(0).LevelGroup = 0;
  s.msc().CallMutant();
  ASSERT_EQ(s.mutants().size(), 1u);
  Monster_Scripts* m = s.mutants()[0];
  EXPECT_EQ(m->gameObject().tag, "monster");
  EXPECT_EQ(m->gameObject().parent(), s.msc().m_mutant_cnt.get());
  EXPECT_EQ(m->IdMonster, 2);
  EXPECT_EQ(m->gameObject().position(), s.msc().Mutanylogovo[1]->position());
  const Vec2 local = platform::map_to_ground(s.local(3).gameObject().position());
  // A ground position's second coordinate is y in a Vec2 but z in MovePosition.
  EXPECT_FLOAT_EQ(m->MovePosition.x, local.x);
  EXPECT_FLOAT_EQ(m->MovePosition.z, local.y);
  EXPECT_EQ(m->time_ti_find, 4);
  EXPECT_EQ(m->Health, 500);
  EXPECT_EQ(m->Armore, kind(2).Armore);
  EXPECT_EQ(m->Damage, kind(2).Damage);
  EXPECT_FLOAT_EQ(m->AttackDistance, kind(2).Attackdistance);
  // The range is in ground units, but the trigger sphere on the map needs canvas units.
  EXPECT_FLOAT_EQ(m->my_sphere->radius, kind(2).Attackdistance * kCanvasPerGround);
  EXPECT_EQ(m->Name, kind(2).NameMonster);
  EXPECT_FALSE(m->inSurvive);
  EXPECT_EQ(s.msc().MonsterHave, 1);
  EXPECT_EQ(s.msc().MaxLvlMonster, 3);
}

TEST_F(Mutants, PacksGrowWithChanceAboveFourTenthsAndStopAtTheLimit) {
  ScriptedRandom& r = s.script_random();
  // Every fifth value decides whether the pack goes on: 0.9 and 0.41 add another mutant, 0.4 does
  // not, so three leave the lair.
  r.values = {0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.41f, 0.5f, 0.5f, 0.5f, 0.5f, 0.4f};
  s.msc().MonsterMax = 7;
  s.msc().CallMutant();
  EXPECT_EQ(s.mutants().size(), 3u);
  EXPECT_EQ(s.msc().MonsterHave, 3);

  // Every draw says "again": the limit ends the pack.
  r.values = {0.9f};
  s.msc().CallMutant();
  EXPECT_EQ(s.mutants().size(), 7u);
  EXPECT_EQ(s.msc().MonsterHave, 7);
  // Already at the limit of 7, a further call adds none.
  s.msc().CallMutant();
  EXPECT_EQ(s.mutants().size(), 7u);
}

TEST_F(Mutants, ThePlayersLevelUnlocksKindsAndToughensThem) {
  struct Case {
    int level, max_kind, armour, damage;
  };
  const int kinds = static_cast<int>(Loader::itmc->array_all_mutant.size());
  // Kinds unlock as 3 + level, up to the catalogue's size; armour grows by 5 and damage by 10 a
  // level. Level 3 thus gives 6 kinds, +15 and +30.
  for (const Case c : {Case{0, 3, 0, 0}, Case{3, 6, 15, 30}, Case{10, std::min(13, kinds), 50, 100}}) {
    s.remove_mutants();
    s.group(0).LevelGroup = c.level;
    s.msc().MonsterMax = 15;
    std::set<int> seen;
    // Forty packs give the highest unlocked kind ample chance to appear, which the last check of
    // the case needs.
    for (int i = 0; i < 40; ++i) {
      s.msc().CallMutant();
      for (Monster_Scripts* m : s.mutants()) {
        seen.insert(m->IdMonster);
        EXPECT_EQ(m->Armore, kind(m->IdMonster).Armore + c.armour);
        EXPECT_EQ(m->Damage, kind(m->IdMonster).Damage + c.damage);
      }
      // The list is taken before the killing starts, so mutants brought by these deaths wait for
      // the next round. With kNone no group earns experience.
      for (Monster_Scripts* m : s.mutants()) m->CheckHealth(100000, kNone);
      s.h.step_frames(1);
    }
    EXPECT_EQ(s.msc().MaxLvlMonster, c.max_kind);
    // Ids start at 0, so with 6 kinds unlocked the highest one seen must be 5.
    EXPECT_EQ(*seen.rbegin(), c.max_kind - 1) << "level " << c.level;
  }
}

TEST_F(Mutants, AHitLosesTheArmourShareAndThePlayerAddsTheHunterPerk) {
  struct Case {
    int group, want;
  };
  s.msc().up_muthunt = 5;
  // Armour 25 takes a quarter of 60 and leaves 45. The player's perk of 5 comes on top afterwards,
  // giving 50; reduced along with the hit it would give less.
  for (const Case c : {Case{0, 50}, Case{1, 45}, Case{kNone, 45}}) {
    Monster_Scripts* m = spawn_one(0, {0, -300});
    m->Armore = 25;
    m->CheckHealth(60, c.group);
    EXPECT_EQ(m->Health, 500 - c.want) << "group " << c.group;
    s.remove_mutants();
  }
}

TEST_F(Mutants, ADeathRewardsTheKillersGroupOnly) {
  struct Case {
    int group, exp;
  };
  // Kind 4 is worth 2 + 2 * 4 = 10 experience, to whichever group killed it. A death without a
  // killer pays nobody.
  for (const Case c : {Case{1, 2 + 2 * 4}, Case{0, 2 + 2 * 4}, Case{kNone, 0}}) {
    Monster_Scripts* m = spawn_one(4, {0, -300});
    m->Armore = 0;
    platform::Ref<platform::GameObject> ref = &m->gameObject();
    const int have = s.msc().MonsterHave;
    // After the death the count equals this limit. The next spawn_one raises it again.
    s.msc().MonsterMax = have - 1;  // no new pack, whatever the death rolls
    const int before[2] = {s.group(0).Exp, s.group(1).Exp};
    // Leaves 1 of 500 health, so the test sees that only the next hit kills.
    m->CheckHealth(499, c.group);
    EXPECT_TRUE(ref);
    m->CheckHealth(1, c.group);
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.msc().MonsterHave, have - 1);
    for (int g = 0; g < 2; ++g)
      EXPECT_EQ(s.group(g).Exp - before[g], g == c.group ? c.exp : 0) << "killer " << c.group << ", group " << g;
  }
}

TEST_F(Mutants, ADeathMayLeaveACorpseAndBringsANewPackWhenFewAreLeft) {
  Monster_Scripts* m = spawn_one(3, {40, -300});
  s.msc().MonsterMax = 5;
  ScriptedRandom& r = s.script_random();
  // The coin toss fails, but one mutant is left: corpse (0.8 > 0.7), then a pack of one.
  r.integers = {0};
  // After the corpse draw come four offsets and the 0.0 that keeps the new pack to one.
  r.values = {0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
  m->CheckHealth(100000, 0);
  s.h.step_frames(1);
  ASSERT_EQ(s.mutants().size(), 1u);
  EXPECT_EQ(s.msc().MonsterHave, 1);
  std::vector<DeathWarrior_Scripts*> corpses = s.scene().FindObjectsOfType<DeathWarrior_Scripts>();
  ASSERT_EQ(corpses.size(), 1u);
  EXPECT_EQ(corpses[0]->gameObject().name, "death_mutant");
  EXPECT_EQ(corpses[0]->gameObject().position(), (Vec2{40, -300}));
  ASSERT_EQ(corpses[0]->ArrayInvent.size(), 1u);
  EXPECT_EQ(corpses[0]->ArrayInvent[0].TagItem, "Equip");
  // The loot is the equipment item listed for the dead mutant's kind.
  EXPECT_EQ(corpses[0]->ArrayInvent[0].Id, kind(3).IdEquip);

  // With more than two left a failed toss brings nothing.
  s.engine().set_random(std::make_unique<platform::SeededRandom>(3));
  for (int i = 0; i < 3; ++i) spawn_one(0, {0, -200});
  // One from the pack that the death brought, plus the three just placed.
  ASSERT_EQ(s.msc().MonsterHave, 4);
  ScriptedRandom& r2 = s.script_random();
  r2.integers = {0};
  // This death leaves three mutants, so with the toss failed the count just drops from 4 to 3.
  r2.values = {0.9f};
  s.mutants()[0]->CheckHealth(100000, 0);
  s.h.step_frames(1);
  EXPECT_EQ(s.msc().MonsterHave, 3);
  EXPECT_EQ(s.mutants().size(), 3u);
  EXPECT_EQ(s.scene().FindObjectsOfType<DeathWarrior_Scripts>().size(), 1u);
}

TEST_F(Mutants, TheFirstLivingWarriorToEngageIsBittenUntilItIsGone) {
  const Vec2 at{0, -300};
  Squade_Scripts* first = s.squad(0, at + Vec2{5, 0});
  Squade_Scripts* second = s.squad(0, at + Vec2{-5, 0});
  first->warrior(0)->MutantArmore = 25;
  Monster_Scripts* m = spawn_one(1, at);
  m->Damage = 20;
  m->AttackSpeed = 1;
  // The first to engage becomes the target; the second call must not take its place.
  m->AttackStart(*first->warrior(0));
  m->AttackStart(*second->warrior(0));
  EXPECT_EQ(m->TargetAttack.get(), &first->warrior(0)->gameObject());
  EXPECT_TRUE(m->Fight);

  // A bite at once, then one a second: 20 less a quarter.
  s.h.step_frames(1);
  // MutantArmore 25 turns damage 20 into 15, so health goes 500, 485, 470 with one bite a second.
  EXPECT_EQ(first->warrior(0)->Health, 485);
  s.h.step_seconds(1.05);
  EXPECT_EQ(first->warrior(0)->Health, 470);
  EXPECT_EQ(second->warrior(0)->Health, 500);

  // Less than one bite of 15, so the next one kills.
  first->warrior(0)->Health = 10;
  platform::Ref<Squade_Scripts> first_ref = first;
  s.h.step_seconds(1);
  EXPECT_FALSE(first_ref) << "a squad goes with its last warrior";
  // Time for the mutant to find its target gone and stop fighting. The second warrior has to
  // engage it again to become the target.
  s.h.step_seconds(1.1);
  EXPECT_FALSE(m->Fight);
  m->AttackStart(*second->warrior(0));
  EXPECT_EQ(m->TargetAttack.get(), &second->warrior(0)->gameObject());
}

TEST_F(Mutants, AMutantWalksUpToTheWarriorItFightsBeforeItBites) {
  Squade_Scripts* squad = s.squad(0, {0, -300});
  Monster_Scripts* m = spawn_one(0, {130, -300});  // two ground units away
  m->AttackStart(*squad->warrior(0));
  s.h.step_frames(1);
  EXPECT_EQ(squad->warrior(0)->Health, 500);
  const float speed = kind(0).SpeedMove;
  // Time to cover the full two units at its own speed, then two seconds in which to bite.
  s.h.step_seconds(2.0 / speed + 2);
  EXPECT_LT(ground_distance(m->gameObject().position(), squad->warrior(0)->gameObject().position()), m->AttackDistance);
  EXPECT_LT(squad->warrior(0)->Health, 500);
}

TEST_F(Mutants, PressingAMutantShowsItsCardAndReleasingHidesIt) {
  Monster_Scripts* m = spawn_one(2, {0, -100});
  s.h.step_frames(1);
  const Vec2 px = s.engine().camera().world_to_screen(m->gameObject().position());
  // Down and up are pushed separately, because the card shows only while the mutant is held; a tap
  // would have released it already.
  s.engine().input().push(platform::PointerDown{0, px});
  s.h.step_frames(1);
  SquadeInformerPanelScripts& card = SquadeInformerPanelScripts::of(s.engine());
  EXPECT_EQ(card.Informer.get(), &m->gameObject());
  EXPECT_EQ(card.NowTag, "Monster");
  // The circle spans the attack range on both sides, converted to canvas units.
  EXPECT_FLOAT_EQ(card.diameter, 2 * m->AttackDistance * kCanvasPerGround);
  EXPECT_EQ(card.ic_squade->sprite, kind(2).Icon[0]);
  EXPECT_TRUE(s.msc().m_circle_distane_attack->activeSelf());
  s.engine().input().push(platform::PointerUp{0, px});
  s.h.step_frames(1);
  EXPECT_FALSE(card.shown());
  EXPECT_FALSE(s.msc().m_circle_distane_attack->activeSelf());
}

TEST_F(Mutants, ASurvivalMutantHuntsOnItsOwnRewardsNobodyAndIsNotReplaced) {
  // Switches to survival before spawning, since the mutant takes its mode from here.
  s.loader().IdGame = 2;
  Squade_Scripts* squad = s.squad(0, {0, -300});
  Monster_Scripts* m = spawn_one(0, {200, 200});
  EXPECT_TRUE(m->inSurvive);
  EXPECT_FALSE(m->TargetMove);
  // Just over the longest wait, so the first look has happened whatever was drawn.
  s.h.step_seconds(4.1);  // the first look comes within 1..4 s
  ASSERT_TRUE(m->TargetMove);
  EXPECT_EQ(m->TargetMove->tag, "wrc");
  // It walks to whoever it hunts.
  const platform::Vec2 hunted = platform::map_to_ground(m->TargetMove->position());
  EXPECT_FLOAT_EQ(m->MovePosition.x, hunted.x);
  EXPECT_FLOAT_EQ(m->MovePosition.z, hunted.y);

  const int exp = s.group(0).Exp;
  const int have = s.msc().MonsterHave;
  // Credited to the player's group, yet its experience must stay as it was.
  m->CheckHealth(100000, 0);
  s.h.step_frames(1);
  EXPECT_EQ(s.group(0).Exp, exp);
  EXPECT_EQ(s.msc().MonsterHave, have - 1);
  // None are left, which in a campaign would bring a new pack; here none comes.
  EXPECT_TRUE(s.mutants().empty());
  EXPECT_EQ(squad->warrior_count(), 1);
}

TEST(MutantScenario, ACampaignKeepsItsMutantsOutOfTheLairsAndRefillsThemUpToTheLimit) {
  HazardSector s(11);
  s.open_campaign();
  MainScript& msc = s.msc();
  ASSERT_GE(s.mutants().size(), 1u);
  EXPECT_EQ(static_cast<int>(s.mutants().size()), msc.MonsterHave);
  // Keeps each mutant with its distance to its goal at the start. Refs are used because some may
  // die during the twenty seconds that follow.
  std::vector<std::pair<platform::Ref<Monster_Scripts>, float>> leaving;
  for (Monster_Scripts* m : s.mutants()) {
    const Vec2 lair = msc.Mutanylogovo[static_cast<size_t>(m->from_lair)]->position();
    EXPECT_LE(ground_distance(m->gameObject().position(), lair), 0.75f);
    const Vec2 to = platform::ground_to_map(m->MovePosition.x, m->MovePosition.z);
    leaving.emplace_back(m, ground_distance(m->gameObject().position(), to));
  }
  s.h.step_seconds(20);
  for (auto& [ref, was] : leaving) {
    // A dead mutant has no position to check, and a fighting one may have left its path.
    if (!ref || ref->Fight) continue;
    const Vec2 to = platform::ground_to_map(ref->MovePosition.x, ref->MovePosition.z);
    // Those still walking must be more than one ground unit closer to their goal.
    EXPECT_LT(ground_distance(ref->gameObject().position(), to), was - 1.0f);
  }

  int most = 0;
  for (int kill = 0; kill < 40; ++kill) {
    std::vector<Monster_Scripts*> live = s.mutants();
    // Deaths have to keep bringing new packs, or the sector would run out before the fortieth
    // kill.
    ASSERT_FALSE(live.empty()) << "kill " << kill;
    live.front()->CheckHealth(100000, kNone);
    s.h.step_frames(1);
    const int count = static_cast<int>(s.mutants().size());
    EXPECT_EQ(count, msc.MonsterHave);
    EXPECT_LE(count, msc.MonsterMax);
    most = std::max(most, count);
  }
  // The loop shows the limit is not exceeded; this shows that refilling does reach it.
  EXPECT_EQ(most, msc.MonsterMax);
}

}  // namespace
}  // namespace karvell::testing
