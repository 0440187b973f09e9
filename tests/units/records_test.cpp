/*
 * Checks the squad and warrior records on their own, without a sector. The fixture makes one squad
 * object and hands out warriors as its children. A warrior belongs to a slot only after
 * set_warrior, and the reading methods skip slots whose warrior is dead or destroyed.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "units/squade.h"
#include "units/warrior.h"

namespace karvell::testing {
namespace {

struct SquadRecord : ::testing::Test {
  Harness h;
  Squade_Scripts* squad = nullptr;
  platform::GameObject* group = nullptr;

  void SetUp() override {
    group = h.scene().Create("group");
    auto* o = h.scene().Create("squad");
    o->tag = std::string(kTagSquad);
    squad = o->AddComponent<Squade_Scripts>();
    // Group and GC are set before any warrior is placed, because set_warrior passes them on to the
    // warrior.
    squad->GroupId = 4;
    squad->GC = group;
  }
  Warrior_Scripts* warrior() {
    auto* o = h.scene().Create("w", &squad->gameObject());
    o->tag = std::string(kTagWarriorObject);
    return o->AddComponent<Warrior_Scripts>();
  }
};

TEST_F(SquadRecord, ANewSquadStartsIdleWithEmptyArtifactPlaces) {
  EXPECT_EQ(squad->bot_target_local, kBotIdle);
  EXPECT_EQ(squad->ArtArray, (std::array<int, kArtSlots>{kNone, kNone, kNone}));
  EXPECT_EQ(squad->warrior_count(), 0);
  Warrior_Scripts* w = warrior();
  EXPECT_EQ(w->Health, kFullHealth);
  EXPECT_EQ(w->nextFire, 0.0f);
  EXPECT_FLOAT_EQ(w->mspeed_def, 0.15f);
}

TEST_F(SquadRecord, AWarriorInASlotAgreesWithItsSquad) {
  Warrior_Scripts* a = warrior();
  Warrior_Scripts* b = warrior();
  ASSERT_TRUE(squad->set_warrior(2, a));
  ASSERT_TRUE(squad->set_warrior(0, b));
  EXPECT_EQ(a->IdWarrior, 2);
  EXPECT_EQ(a->IdGroups, 4);
  EXPECT_EQ(a->GC.get(), group);
  EXPECT_EQ(a->SquadeCore.get(), squad);
  // a was placed first but in slot 2, and b went to slot 0, so b comes first.
  EXPECT_EQ(squad->living_warriors(), (std::vector<Warrior_Scripts*>{b, a})) << "slot order, gaps skipped";
  EXPECT_FALSE(squad->set_warrior(4, warrior()));
  EXPECT_FALSE(squad->set_warrior(-1, warrior()));
  EXPECT_FALSE(squad->set_warrior(1, nullptr));
}

TEST_F(SquadRecord, DeadOrRemovedWarriorsLeaveTheirSlotsEmpty) {
  Warrior_Scripts* a = warrior();
  Warrior_Scripts* b = warrior();
  squad->set_warrior(0, a);
  squad->set_warrior(1, b);
  // The flag alone empties the slot for readers, although the object still exists. Destroying the
  // object does the same for b.
  a->die = true;
  EXPECT_EQ(squad->warrior(0), nullptr);
  h.scene().Destroy(&b->gameObject());
  EXPECT_EQ(squad->warrior(1), nullptr);
  EXPECT_EQ(squad->warrior_count(), 0);
  squad->set_warrior(3, warrior());
  squad->clear_slot(3);
  EXPECT_EQ(squad->warrior(3), nullptr);
}

}  // namespace
}  // namespace karvell::testing
