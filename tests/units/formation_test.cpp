/*
 * Builds squads in a small test sector and checks what their creation leaves behind: filled slots,
 * stock, weapons, spawn places, move targets and counters. Each test makes its own sector, so no
 * state passes between tests. Squads come from the fixture's helper or straight from the sector's
 * creation calls, and the results are read from the squad, its warriors, the campaign record and
 * the per-group count of warriors in the sector. The last test samples the call-sign generator.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/render/scene_renderers.h"
#include "sim/main_methods.h"
#include "units_fixture.h"
#include "world/groups.h"

namespace karvell::testing {
namespace {

TEST(Formation, EmptyPlacesStayEmptyAndTheOthersKeepTheirSlot) {
  UnitsSector u;
  // The rank list is read by position. Rank 2 lands in slot 0 and rank 3 in slot 2, so the second
  // warrior made has IdWarrior 2 and not 1.
  Squade_Scripts* sq = u.squad(1, {2, kNone, 3, kNone}, {100, 50}, true);
  ASSERT_TRUE(sq);
  // An ASSERT, because the checks below dereference both warriors.
  ASSERT_TRUE(sq->warrior(0) && sq->warrior(2));
  EXPECT_FALSE(sq->warrior(1));
  EXPECT_FALSE(sq->warrior(3));
  EXPECT_EQ(sq->warrior(0)->IdWarrior, 0);
  EXPECT_EQ(sq->warrior(2)->IdWarrior, 2);
  EXPECT_EQ(sq->warrior(2)->IdRank, 3);
  EXPECT_EQ(sq->warrior(2)->Index_Armore, 3);
  // Counts warriors and not places: two of the four slots are filled.
  EXPECT_EQ(u.msc().group(1)->WarriorInSector, 2);
  EXPECT_EQ(sq->gameObject().parent(), u.s.loader->m_squade_cnt.get());
  EXPECT_EQ(sq->gameObject().tag, "squade");
  EXPECT_EQ(sq->PlNameSq, "squad of 1");
  EXPECT_EQ(sq->RelSq, 2) << "group 1 is at war with the player's group 0";
  EXPECT_EQ(sq->bot_target_local, kBotIdle);

  // Slot 0 carries the commander's marker, the others the default one, all in the group colour.
  EXPECT_EQ(sq->warrior(0)->my_sq_icon->sprite, u.msc().Ic_sq_commander_warrior);
  EXPECT_EQ(sq->warrior(2)->my_sq_icon->sprite, u.msc().Ic_sq_default_warrior);
  EXPECT_EQ(sq->warrior(2)->my_sq_icon->color, u.msc().cl_Enemy);
  EXPECT_EQ(sq->warrior(0)->IconNPC, "portraits/p0/g1_r2");
}

TEST(Formation, EveryNewSquadGetsTheStartingStockInOrder) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  const std::vector<InventItem_Class> stock = {{"Equip", 7, 2}, {"Equip", 5, 2}, {"Equip", 0, 3}, {"Equip", 3, 1},
                                               {"Equip", 6, 1}, {"Equip", 8, 1}, {"Equip", 10, 1}};
  // The vectors are compared entry by entry, so the same items in another order would fail.
  EXPECT_EQ(sq->Inventory, stock);
  EXPECT_EQ(sq->ArtArray, (std::array<int, kArtSlots>{kNone, kNone, kNone}));
}

TEST(Formation, ComputerSquadsDrawTheirWeaponsAndThePlayersCarryTheRanksWeapon) {
  UnitsSector u;
  // Sets drop repeats, so the comparison below asks two things at once: each of 5, 6 and 7 turns
  // up at least once among the 24 computer warriors, and no other weapon does.
  std::set<int> bot_weapons, player_weapons;
  for (int n = 0; n < 6; ++n) {
    for (Warrior_Scripts* w : u.squad(1, {1, 1, 1, 1}, {0, 0}, true)->living_warriors()) bot_weapons.insert(w->Index_Weapon);
    for (Warrior_Scripts* w : u.squad(0, {1, 1, 1, 1}, {0, 0}, false)->living_warriors()) player_weapons.insert(w->Index_Weapon);
  }
  EXPECT_EQ(bot_weapons, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(player_weapons, std::set<int>{1});
}

TEST(Formation, WarriorsSpawnAroundThePointAndTheSquadWalksToTheMoveTarget) {
  UnitsSector u;
  CreaterSqClass c;
  c.Warrior_Array_idsrank = {0, 0, 0, 0};
  c.NameSq = "walkers";
  // The spawn point is given in map units and the move target in ground units, which is why the
  // checks read localPosition for the one and MovePosition for the other.
  Squade_Scripts* sq = u.msc().create_new_squade(c, 0, {100, -50, 0}, {2, 0, 3}, false);
  for (Warrior_Scripts* w : sq->living_warriors()) {
    const platform::Vec2 p = w->gameObject().localPosition;
    // The spawn offset runs from -10 to +9 on each axis: 100 allows 90 to 109, and -50 allows -60
    // to -41.
    EXPECT_GE(p.x, 90);
    EXPECT_LE(p.x, 109);
    EXPECT_GE(p.y, -60);
    EXPECT_LE(p.y, -41);
    // The squad's target moves by up to 0.2 and each warrior's by up to 0.15 around it.
    EXPECT_NEAR(w->MovePosition.x, 2, 0.35f);
    EXPECT_NEAR(w->MovePosition.z, 3, 0.35f);
    EXPECT_TRUE(w->my_agent);
    EXPECT_FLOAT_EQ(w->my_agent->speed, 0.15f);
  }
  u.step(40);
  for (Warrior_Scripts* w : sq->living_warriors()) {
    // Compared with each warrior's own MovePosition and not with the ordered point, since the
    // scattered targets differ from it by more than 0.01.
    EXPECT_NEAR(w->ground_position().x, w->MovePosition.x, 0.01f);
    EXPECT_NEAR(w->ground_position().z, w->MovePosition.z, 0.01f);
  }
}

TEST(Formation, AnAddedWarriorTakesTheFreePlaceAndCountsInThePopulationAndTheSector) {
  UnitsSector u;
  Squade_Scripts* sq = u.squad(0, {kNone, 1, kNone, kNone}, {0, 0});
  // Set after the squad is made, so the count starts from a known 3 whatever the setup did to it.
  u.record().current_warriors_count = 3;
  const int in_sector = u.msc().group(0)->WarriorInSector;

  // The third argument is the place and the fourth becomes Index_Weapon. The two refusals below
  // pass place 1, which is taken, and place 4, one past the last.
  Warrior_Scripts* w = u.msc().added_warrior_to_squade(*sq, 0, 0, 2, "Newcomer");
  ASSERT_TRUE(w);
  EXPECT_EQ(sq->warrior(0), w);
  EXPECT_EQ(w->IdWarrior, 0);
  EXPECT_EQ(w->Index_Weapon, 2);
  EXPECT_EQ(w->Health, kFullHealth);
  EXPECT_EQ(w->NameWarrior, "Newcomer");
  EXPECT_EQ(w->my_sq_icon->sprite, u.msc().Ic_sq_commander_warrior) << "place 0 is the leader's";
  EXPECT_EQ(w->GC.get(), u.msc().MGC.get());
  EXPECT_TRUE(w->MySquade);
  EXPECT_EQ(u.record().current_warriors_count, 4);
  // Counted like a trained warrior: its death takes it off again, not one of the others.
  EXPECT_EQ(u.msc().group(0)->WarriorInSector, in_sector + 1);
  // The newcomer gets a target next to its mate's, so it joins the squad where that is standing or
  // heading.
  EXPECT_LE(platform::distance({w->MovePosition.x, w->MovePosition.z}, {sq->warrior(1)->MovePosition.x, sq->warrior(1)->MovePosition.z}), 0.15f);

  EXPECT_FALSE(u.msc().added_warrior_to_squade(*sq, 0, 1, 2, "Nobody")) << "a taken place is refused";
  EXPECT_FALSE(u.msc().added_warrior_to_squade(*sq, 0, 4, 2, "Nobody"));
  // A refused call must leave both counters as they were.
  EXPECT_EQ(u.record().current_warriors_count, 4);
  EXPECT_EQ(u.msc().group(0)->WarriorInSector, in_sector + 1);

  w->Health = 0;
  // CheckHealth is what acts on the zero Health, so it has to come after the assignment. The death
  // then brings the record from 4 back to 3.
  w->CheckHealth(kNone);
  EXPECT_EQ(u.msc().group(0)->WarriorInSector, in_sector);
  EXPECT_EQ(u.record().current_warriors_count, 3);
}

TEST(LegendSquad, ThePlayersLegendComesFromTheBaseAndIsRecorded) {
  UnitsSector u;
  // Has to be set before the squad is created, since the leader takes its name from the group at
  // that point.
  u.msc().group(0)->NameLegend = "Grandpa";
  u.record().current_warriors_count = 0;
  Squade_Scripts* sq = u.msc().Create_Legend_Squade(0);
  ASSERT_TRUE(sq);
  Warrior_Scripts* leader = sq->warrior(0);
  ASSERT_TRUE(leader);
  EXPECT_EQ(sq->warrior_count(), 1);
  EXPECT_EQ(leader->IdRank, 4);
  EXPECT_EQ(leader->NameWarrior, "Grandpa");
  EXPECT_EQ(sq->commander_tag, 1);
  EXPECT_EQ(sq->PlNameSq, SimSector::ev(156));
  EXPECT_EQ(sq->Inventory.back(), InventItem_Class("Equip", 11, 1));
  // The seven entries of the starting stock plus the legend's own item, which stands last.
  EXPECT_EQ(sq->Inventory.size(), 8u);
  EXPECT_EQ(u.record().current_warriors_count, 1);
  EXPECT_EQ(u.record().IsCommanderLive, 1);
  ASSERT_EQ(u.msc().history().size(), 1u);
  EXPECT_EQ(u.msc().history()[0].Message, "Grandpa: " + SimSector::ev(205));
  const platform::Vec2 base = u.s.locals[0]->gameObject().position();
  // An offset of 10 on both axes is about 14.1 units away, so 15 leaves room for a scatter of that
  // size.
  EXPECT_LE(platform::distance(leader->map_position(), base), 15.0f);
  EXPECT_FLOAT_EQ(u.record().lpx, leader->ground_position().x);
  EXPECT_FLOAT_EQ(u.record().lpz, leader->ground_position().z);
}

TEST(LegendSquad, AGroupWithoutABaseRaisesItAtAnExitAndRecordsNothing) {
  UnitsSector u;
  platform::GameObject* exit = u.scene().Create("way", u.scene().Find("Map"));
  exit->localPosition = {300, 300};
  // Replaces the whole list, so the exit at 300, 300 is the only one that can be picked.
  u.msc().WaysOnSector = {exit};
  u.record().current_warriors_count = 0;
  Squade_Scripts* sq = u.msc().Create_Legend_Squade(3);
  ASSERT_TRUE(sq);
  EXPECT_LE(platform::distance(sq->warrior(0)->map_position(), {300, 300}), 15.0f);
  // The population and the commander flag belong to the player's campaign, so another group's
  // legend leaves them alone.
  EXPECT_EQ(u.record().current_warriors_count, 0);
  EXPECT_EQ(u.record().IsCommanderLive, 0);
  EXPECT_TRUE(u.msc().history().empty());
}

TEST(CallSign, IsEventSixAWordAndATwoDigitNumber) {
  UnitsSector u;
  std::map<std::string, int> words;
  // With two of six entries, "Delta" is expected about 200 times in 600 and each other word about
  // 100 times. The margin of 40 leaves room for chance.
  for (int i = 0; i < 600; ++i) {
    const std::string name = MainMethods_Scripts::get_squade_name();
    // Stops the test before the substr below, whose arithmetic relies on the prefix and both
    // spaces being there.
    ASSERT_TRUE(is_call_sign(name)) << name;
    // Cuts out the middle word. With a prefix of 5 letters and "Delta 42" behind it, the word
    // starts at 6, the last space is at 11, and the length is 11 - 5 - 1 = 5.
    words[name.substr(SimSector::ev(6).size() + 1, name.rfind(' ') - SimSector::ev(6).size() - 1)] += 1;
  }
  // "Delta" stands twice in the list of six.
  EXPECT_GT(words["Delta"], words["Alfa"] + 40);
  EXPECT_GT(words["Delta"], words["Fox"] + 40);
}

}  // namespace
}  // namespace karvell::testing
