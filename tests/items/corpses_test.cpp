/*
 * Checks what a dead warrior or mutant leaves behind: where the corpse lies, which items are
 * rolled into it and when it disappears. Scripted random values feed the creation calls, so a
 * fixed list of items can be compared exactly, while one test uses many unscripted rolls to check
 * the odds. The order of the draws is part of what is tested, so adding or moving a roll in the
 * creation code shifts the later results. Ageing is tested both by changing create_time and by
 * running the clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "kit/world_dump.h"
#include "items/corpses.h"
#include "items_fixture.h"
#include "platform/render/scene_renderers.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

struct Corpses : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* squad = nullptr;
  void SetUp() override { squad = s.squad(1, {120, -40}); }

  // The rolled items; the corpse itself goes again.
  Inv corpse_of(int weapon, int armour, int loot_chance) {
    // The perk level is written before the call because the rolls read it during creation. The
    // items are copied out before the corpse is destroyed, and a creation that yields no corpse
    // gives an empty list.
    s.msc().up_loot_chance = loot_chance;
    platform::GameObject* c = s.msc().Create_DeathCorpse(weapon, armour, squad->warrior(0)->gameObject());
    if (!c) return {};
    Inv loot = c->GetComponent<DeathWarrior_Scripts>()->ArrayInvent;
    s.h.scene().Destroy(c);
    return loot;
  }
};

TEST_F(Corpses, AFallenWarriorsCorpseLiesWhereHeFellInTheCorpseContainer) {
  platform::GameObject* c = s.msc().Create_DeathCorpse(5, 3, squad->warrior(0)->gameObject());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "death_zelker");
  EXPECT_EQ(c->tag, "corpse");
  EXPECT_EQ(c->parent(), s.loader().m_corpse_cnt.get());
  EXPECT_EQ(c->position(), (platform::Vec2{120, -40}));
  EXPECT_EQ(c->localScale, 1);
  EXPECT_EQ(c->rotation, 0);
  EXPECT_EQ(c->GetComponent<platform::SpriteRenderer>()->sprite, "markers/corpse_warrior");
  // The creation stamp is in game time, and the age at which a corpse is removed counts from it.
  EXPECT_DOUBLE_EQ(c->GetComponent<DeathWarrior_Scripts>()->create_time, s.engine().time.time);
}

TEST_F(Corpses, RollsFollowTheLootChanceInTheirFixedOrder) {
  struct Case {
    const char* what;
    int loot_chance;
    float draw;
    Inv want;
  };
  // With no integers scripted every id is its range's lowest and every count 1.
  const Case cases[] = {
      {"low draw, no perk: armour, the three supplies", 0, 0.1f,
       {{"Weapon", 5, 1}, {"Armore", 3, 1}, {"Equip", 0, 1}, {"Equip", 3, 1}, {"Equip", 0, 1}}},
      {"low draw, perk 30: every loot-chance roll too", 30, 0.1f,
       {{"Weapon", 5, 1}, {"Armore", 3, 1}, {"Equip", 0, 1}, {"Equip", 3, 1}, {"Equip", 0, 1}, {"Art", 2, 1},
        {"Weapon", 5, 1}, {"Weapon", 2, 1}, {"Art", 1, 1}, {"Equip", 11, 1}, {"Equip", 11, 1}}},
      {"0.4, no perk: no armour", 0, 0.4f, {{"Weapon", 5, 1}, {"Equip", 0, 1}, {"Equip", 3, 1}, {"Equip", 0, 1}}},
      {"0.4, perk 30: armour below 0.5, no loot-chance roll", 30, 0.4f,
       {{"Weapon", 5, 1}, {"Armore", 3, 1}, {"Equip", 0, 1}, {"Equip", 3, 1}, {"Equip", 0, 1}}},
      {"high draw: the rare artifact, the detector and the PDA", 30, 0.99f,
       {{"Weapon", 5, 1}, {"Equip", 0, 1}, {"Equip", 3, 1}, {"Equip", 0, 1}, {"Art", 2, 1}, {"Equip", 11, 1},
        {"Equip", 29, 1}}},
  };
  // One scripted value answers every chance draw of the case. Armour needs a draw below 0.2
  // without the perk and below 0.5 at perk 30, so 0.4 gives armour only in the second case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.script_random().values = {c.draw};
    EXPECT_EQ(corpse_of(5, 3, c.loot_chance), c.want);
  }
}

TEST_F(Corpses, EveryRollDrawsItsIdThenItsCountWithinItsRange) {
  ScriptedRandom& high = s.script_random();
  // Chance draws in order: armour, rare artifact, four loot rolls, rare detector, PDA, two more.
  high.values = {0.1f, 0.96f, 0.1f, 0.1f, 0.1f, 0.1f, 0.98f, 0.1f, 0.1f, 0.1f};
  // 99 lies above the ranges, and the expected ids and counts are the top of each: supply 2 with
  // count 2, then 9 and 9, artifact 14, weapon 24 and detector 12.
  high.integers = {99};
  EXPECT_EQ(corpse_of(24, 14, 30), (Inv{{"Weapon", 24, 1}, {"Armore", 14, 1}, {"Equip", 2, 2}, {"Equip", 9, 1},
                                        {"Equip", 9, 1}, {"Art", 14, 1}, {"Art", 14, 2}, {"Weapon", 24, 1},
                                        {"Weapon", 24, 1}, {"Art", 14, 1}, {"Equip", 12, 1}, {"Equip", 12, 1},
                                        {"Equip", 12, 1}}));
  ScriptedRandom& order = s.script_random();
  order.values = {0.1f};
  // Eleven integers are used in turn. 1, 2 are the first supply's id and count, 7 and 9 the next
  // two ids, 14, 2 the artifact's id and count, and 24, 2, 1, 12, 11 the ids of the remaining
  // single items. A swapped id and count would show up as a different entry.
  order.integers = {1, 2, 7, 9, 14, 2, 24, 2, 1, 12, 11};
  EXPECT_EQ(corpse_of(2, 0, 30), (Inv{{"Weapon", 2, 1}, {"Armore", 0, 1}, {"Equip", 1, 2}, {"Equip", 7, 1},
                                      {"Equip", 9, 1}, {"Art", 14, 2}, {"Weapon", 24, 1}, {"Weapon", 2, 1},
                                      {"Art", 1, 1}, {"Equip", 12, 1}, {"Equip", 11, 1}}));
}

TEST_F(Corpses, TheTwoLightestWeaponsAreNeverLeft) {
  // A draw of 0.5 is too high for armour without the perk, so the first entry is the warrior's own
  // weapon or, when that is left out, the first supply. Ids 0 and 1 are left out and 2 is the
  // lowest that stays.
  s.script_random().values = {0.5f};
  EXPECT_EQ(corpse_of(1, 0, 0).front(), (InventItem_Class{"Equip", 0, 1}));
  EXPECT_EQ(corpse_of(0, 0, 0).front(), (InventItem_Class{"Equip", 0, 1}));
  EXPECT_EQ(corpse_of(2, 0, 0).front(), (InventItem_Class{"Weapon", 2, 1}));
}

TEST_F(Corpses, ArmourComesOneTimeInFiveWithoutThePerkAndHalfTheTimeAtThirty) {
  for (int chance : {0, 30}) {
    // With 4000 runs the standard deviation of the share is about 0.006 at 0.2 and 0.008 at 0.5,
    // so the tolerance of 0.03 is more than three deviations wide and chance alone seldom fails
    // it.
    int armour = 0, runs = 4000;
    for (int i = 0; i < runs; ++i) {
      const Inv loot = corpse_of(3, 2, chance);
      const auto count = [&](auto pred) { return std::count_if(loot.begin(), loot.end(), pred); };
      armour += static_cast<int>(count([](auto& e) { return e.TagItem == "Armore"; }));
      // These limits hold only without the perk, since the loot-chance rolls can add further
      // weapons, artifacts and detectors. Artifact id 1 comes only from one of those rolls, so it
      // must not appear here.
      if (chance == 0) {
        ASSERT_EQ(count([](auto& e) { return e.TagItem == "Weapon"; }), 1) << "only the warrior's own weapon";
        ASSERT_LE(count([](auto& e) { return e.TagItem == "Art"; }), 1);
        ASSERT_EQ(count([](auto& e) { return e.TagItem == "Art" && (e.Id == 1 || e.CountItems != 1); }), 0);
        ASSERT_LE(count([](auto& e) { return e.TagItem == "Equip" && e.Id >= 11 && e.Id <= 12; }), 1);
      }
    }
    s.h.step_frames(1);  // let the corpses go
    const double share = static_cast<double>(armour) / runs;
    EXPECT_NEAR(share, chance == 0 ? 0.2 : 0.5, 0.03) << "loot chance " << chance;
  }
}

TEST_F(Corpses, AMutantCorpseHoldsOneOrTwoOfItsKindsTrophy) {
  const Monster& kind = s.items().array_all_mutant[2];
  // Collects the different counts over 40 corpses, so that both one and two must turn up and
  // nothing else may.
  std::set<int> counts;
  for (int i = 0; i < 40; ++i) {
    platform::GameObject* c = s.msc().Create_DeathCorpse_Mutant({-30, 75}, 2);
    ASSERT_NE(c, nullptr);
    const Inv& loot = c->GetComponent<DeathWarrior_Scripts>()->ArrayInvent;
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0].TagItem, "Equip");
    EXPECT_EQ(loot[0].Id, kind.IdEquip);
    counts.insert(loot[0].CountItems);
    EXPECT_EQ(c->name, "death_mutant");
    EXPECT_EQ(c->position(), (platform::Vec2{-30, 75}));
    EXPECT_EQ(c->GetComponent<platform::SpriteRenderer>()->sprite, "markers/corpse_mutant");
  }
  EXPECT_EQ(counts, (std::set<int>{1, 2}));
}

TEST_F(Corpses, ACorpseLiesSixtySecondsOfGameTimeAndGoesAtTheNextMinuteTick) {
  platform::Ref<platform::GameObject> c = s.msc().Create_DeathCorpse(3, 0, squad->warrior(0)->gameObject());
  auto* corpse = c->GetComponent<DeathWarrior_Scripts>();
  const double now = s.engine().time.time;
  // Moving the stamp back ages the corpse without running the clock, and delete_corpse is then
  // called by hand to test the 60 s limit from both sides.
  corpse->create_time = now - 59.9;
  s.msc().delete_corpse();
  EXPECT_TRUE(c) << "59.9 s old";
  corpse->create_time = now - 60.01;
  s.msc().delete_corpse();
  EXPECT_FALSE(c) << "past 60 s";

  // Through the clock: a game minute is 5 s of game time, so it goes within 60..65 s.
  ASSERT_EQ(s.engine().time.timeScale, 1);
  platform::Ref<platform::GameObject> d = s.msc().Create_DeathCorpse(3, 0, squad->warrior(0)->gameObject());
  // 59.5 s is short of the limit whichever minute tick comes next. The later 6 s bring the game
  // time to 65.5 s, just past the latest possible tick at 65 s, while the 30 paused seconds
  // between them must not count.
  s.h.step_seconds(59.5);
  EXPECT_TRUE(d);
  s.loader().Pause();
  s.h.step_seconds(30);
  EXPECT_TRUE(d) << "paused time does not age a corpse";
  s.engine().time.timeScale = 1;
  s.h.step_seconds(6);
  EXPECT_FALSE(d);
}

TEST_F(Corpses, TheDumpListsEveryCorpseWithKindPlaceItemsAndTimeLeft) {
  s.script_random().values = {0.5f};
  s.msc().Create_DeathCorpse(4, 0, squad->warrior(0)->gameObject());
  s.msc().Create_DeathCorpse_Mutant({10, 20}, 0);
  s.h.step_seconds(10);
  const auto dump = dump_world(s.engine())["corpses"];
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[0]["kind"], "warrior");
  // Each dumped item is an array of tag, id and count.
  EXPECT_EQ(dump[0]["items"][0], (nlohmann::json{"Weapon", 4, 1}));
  EXPECT_NEAR(dump[0]["map_position"][0].get<double>(), 120, 1e-3);
  // 60 s of life less the 10 s stepped leaves about 50.
  EXPECT_NEAR(dump[0]["time_left"].get<double>(), 50, 0.1);
  EXPECT_EQ(dump[1]["kind"], "mutant");
  EXPECT_EQ(dump[1]["items"].size(), 1u);
}

}  // namespace
}  // namespace karvell::testing
