/*
 * Tests bring_into_range, which changes a save record in place and reports how many values it
 * repaired, the first of them, and a refusal text if the record cannot be used. game_record
 * supplies a legal record, and each case damages a fresh one in a single respect before passing it
 * through. Three outcomes are covered: a legal record stays as it is, a repairable one is brought
 * into range, and one without a sensible repair is refused. The limits are read from the game
 * content once and shared by the tests, and the last test compares them with content loaded anew.
 */
#include "persistence/save_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "persistence/records.h"
#include "world/content.h"

using namespace karvell;

namespace {

// The static is filled on the first call only. If the content fails to load, the failure is
// recorded in the test that called first, and that test and all later callers get default limits.
const SaveLimits& content_limits() {
  static const SaveLimits limits = [] {
    auto loaded = load_content(default_content_dir());
    EXPECT_TRUE(loaded.ok()) << loaded.error.to_string();
    return loaded.ok() ? save_limits_from(*loaded.value) : SaveLimits{};
  }();
  return limits;
}

// A record as the game writes one: sector 0 visited with one squad of two warriors, a task, an
// order in training, the groups, and perk values the content's levels give.
saveclass game_record() {
  // The damage cases reach into fixed places: order 0, sector 0 with its local 3, squad 0 with two
  // warriors, and task 0. Moving or removing one of these breaks the cases that index it.
  saveclass r;
  r.play_group_id = 2;
  r.lastsectorplay = 0;
  r.hh = 5;
  r.mm = 30;
  // Perk values must be ones the content's levels have, not merely small ones: an up_capturing of
  // 1 is repaired to 20, so another number here could fail the unchanged test.
  r.up_capturing = 20;
  r.up_defence_tactic = 4;
  r.up_attacking = 25;
  r.hour_to_blow = 9;
  CreaterSqClass order;
  // 999 marks a place without a warrior, and warriorscount has to equal the number of ranks that
  // are not 999, here 2.
  order.Warrior_Array_idsrank = {0, 1, 999, 999};
  order.warriorscount = 2;
  order.TimeToCreate = 7.5f;
  order.price = 1000;
  order.NameSq = "Волки";
  r.ArraySquadesCreator[0] = order;
  auto& s = r.ArraySector[0];
  s.isArrived = 1;
  s.IdSector = 0;
  s.Sector_Influence = 400;
  // Nine locals make 0 to 8 the valid indexes; the "keeper of no local" case uses 9, the first one
  // past the end.
  s.ArrayLocals = std::vector<Local_SectorSvcls>(9);
  for (int i = 0; i < 9; ++i) s.ArrayLocals[i] = {i, 0, 999, 0, 1};
  // Local 3 is the one base and has owner 2. The "base of nobody" case takes the owner away and
  // expects IsBase to fall with it.
  s.ArrayLocals[3] = {3, 1, 2, 1, 0};
  s.ArrayWay = std::vector<Way_Svcls>{{1}, {0}};
  Squade_SectorSvcls squad;
  squad.Inventory = std::vector<InventItem_Class>{{"Weapon", 1, 1}, {"Equip", 15, 3}, {"Art", 0, 1}};
  Warrior_SquadeSectorSvcls w;
  w.NameWarrior = "Сергей Волков";
  w.xpos = 120;
  w.ypos = -40;
  squad.Warriors = std::vector<Warrior_SquadeSectorSvcls>{w, w};
  (*squad.Warriors)[1].IdWarrior = 2;  // slot 1 fell: the snapshot writes the slot each warrior held
  squad.NameSquade = "Альфа";
  squad.GroupId = 2;
  squad.Radiation = 30;
  // Must be the index of a local in the squad's own sector, or 999 for none.
  squad.bot_target_local = 3;
  squad.ArtArray = std::vector<int>{0, 999, 999};
  s.ArraySquade = {squad};
  r.ArrayGroups = std::vector<Groups_Svcls>(kGroupCount);
  for (auto& g : *r.ArrayGroups) g = {3, 450, 25000, 25, 1, std::vector<int>(kGroupCount, -500)};
  r.ArrayTask[0] = {1, 2, "Art", 3, 4, 2200, 0, 5};
  return r;
}

// Needs at least one squad in sector 0, and the reference dies when the squad is removed. Cases
// that expect removal therefore test ArraySquade.empty() instead of calling this.
Squade_SectorSvcls& first_squad(saveclass& r) { return r.ArraySector[0].ArraySquade[0]; }

}  // namespace

TEST(SaveChecks, WhatTheGameWritesPassesUnchanged) {
  // Default limits have to accept a legal record as well as those from the content. The record is
  // built anew for each pass because the check edits it.
  for (const SaveLimits& limits : {content_limits(), SaveLimits{}}) {
    saveclass r = game_record();
    const SaveCheck check = bring_into_range(r, limits);
    EXPECT_TRUE(check.ok()) << check.refused;
    EXPECT_EQ(check.repaired, 0) << check.first;
    // Catches a value that was changed without being counted in repaired.
    EXPECT_TRUE(r == game_record());
  }
  saveclass playable = fixtures::playable_record();
  EXPECT_EQ(bring_into_range(playable, SaveLimits{}).repaired, 0);
}

TEST(SaveChecks, ValuesOutsideWhatTheRulesProduceAreBroughtIntoRange) {
  // damage spoils one thing in a legal record; repaired looks at the record after the check and
  // tells whether the expected value is there.
  struct Case {
    const char* field;
    std::function<void(saveclass&)> damage;
    std::function<bool(saveclass&)> repaired;
  };
  // Numbers mostly go to the nearest bound (mm to 59, xpos 1e30 to 470), references to nothing
  // become 999, and squads or tasks that make no sense are dropped or cleared. Artifact slots {-5,
  // 0, 999, 1} become {999, 0, 999}: the bad id is emptied and the fourth slot cut. In the
  // inventory case the unknown kind, the zero count and the negative id go, and the two stacks of
  // Equip 15 merge into 2 + 5 = 7. A broken UTF-8 byte becomes the replacement character.
  const Case cases[] = {
      // The values that overflowed in the rules.
      {"mm", [](auto& r) { r.mm = INT_MAX; }, [](auto& r) { return r.mm == 59; }},
      {"hh", [](auto& r) { r.hh = INT_MIN; }, [](auto& r) { return r.hh == 0; }},
      {"Radiation", [](auto& r) { first_squad(r).Radiation = INT_MAX; }, [](auto& r) { return first_squad(r).Radiation == 100; }},
      {"level high", [](auto& r) { (*r.ArrayGroups)[4].level = INT_MAX; }, [](auto& r) { return (*r.ArrayGroups)[4].level == 1000; }},
      {"level low", [](auto& r) { (*r.ArrayGroups)[4].level = INT_MIN; }, [](auto& r) { return (*r.ArrayGroups)[4].level == 0; }},
      {"defence perk", [](auto& r) { r.up_defence_tactic = INT_MAX; }, [](auto& r) { return r.up_defence_tactic == 0; }},
      {"assault perk", [](auto& r) { r.up_attacking = INT_MIN; }, [](auto& r) { return r.up_attacking == 0; }},
      {"perk value no level has", [](auto& r) { r.up_capturing = 1; }, [](auto& r) { return r.up_capturing == 20; }},
      // Counters, flags and ids.
      {"skill", [](auto& r) { r.skill = 7; }, [](auto& r) { return r.skill == 2; }},
      {"flag", [](auto& r) { r.isNewgame = -3; }, [](auto& r) { return r.isNewgame == 0; }},
      {"population cap", [](auto& r) { r.max_warriors_count = 5; }, [](auto& r) { return r.max_warriors_count == 16; }},
      {"influence", [](auto& r) { r.GlobalInfluence = 1 << 30; }, [](auto& r) { return r.GlobalInfluence == 18000; }},
      {"sector influence", [](auto& r) { r.ArraySector[0].Sector_Influence = -1; }, [](auto& r) { return r.ArraySector[0].Sector_Influence == 0; }},
      {"blowout hours", [](auto& r) { r.hour_to_blow = 500; }, [](auto& r) { return r.hour_to_blow == 11; }},
      {"journey sector", [](auto& r) { r.prew_local = 18; }, [](auto& r) { return r.prew_local == 999; }},
      {"money", [](auto& r) { (*r.ArrayGroups)[0].money = INT_MIN; }, [](auto& r) { return (*r.ArrayGroups)[0].money == 0; }},
      {"relation", [](auto& r) { (*(*r.ArrayGroups)[1].Relatives)[2] = INT_MAX; },
       [](auto& r) { return (*(*r.ArrayGroups)[1].Relatives)[2] == 1'000'000; }},
      {"experience", [](auto& r) { (*r.ArrayGroups)[1].expirence = 5000; }, [](auto& r) { return (*r.ArrayGroups)[1].expirence == 1000; }},
      {"owner", [](auto& r) { r.ArraySector[0].ArrayLocals[5].IdGroupCapturer = 11; },
       [](auto& r) { return r.ArraySector[0].ArrayLocals[5].IdGroupCapturer == 999; }},
      {"base of nobody", [](auto& r) { r.ArraySector[0].ArrayLocals[3].IdGroupCapturer = 999; },
       [](auto& r) { return r.ArraySector[0].ArrayLocals[3].IsBase == 0; }},
      {"artifacts in an anomaly", [](auto& r) { r.ArraySector[0].ArrayAnomalies[0].Artifact_have = 1000; },
       [](auto& r) { return r.ArraySector[0].ArrayAnomalies[0].Artifact_have == 1; }},  // sector 0's first holds 1
      {"health", [](auto& r) { (*first_squad(r).Warriors)[0].Health = -20; }, [](auto& r) { return (*first_squad(r).Warriors)[0].Health == 1; }},
      {"weapon", [](auto& r) { (*first_squad(r).Warriors)[0].Index_Weapon = 1 << 20; },
       [](auto& r) { return (*first_squad(r).Warriors)[0].Index_Weapon < content_limits().weapons; }},
      {"slot", [](auto& r) { (*first_squad(r).Warriors)[1].IdWarrior = 7; }, [](auto& r) { return (*first_squad(r).Warriors)[1].IdWarrior == 3; }},
      {"rank", [](auto& r) { (*first_squad(r).Warriors)[1].IdRank = -1; }, [](auto& r) { return (*first_squad(r).Warriors)[1].IdRank == 0; }},
      {"position", [](auto& r) { (*first_squad(r).Warriors)[1].xpos = 1e30f; }, [](auto& r) { return (*first_squad(r).Warriors)[1].xpos == 470; }},
      {"keeper of no local", [](auto& r) { first_squad(r).bot_target_local = 9; }, [](auto& r) { return first_squad(r).bot_target_local == 999; }},
      {"mercenary level", [](auto& r) { first_squad(r).merc_tag = 4; }, [](auto& r) { return first_squad(r).merc_tag == 3; }},
      {"artifact slots", [](auto& r) { first_squad(r).ArtArray = std::vector<int>{-5, 0, 999, 1}; },
       [](auto& r) { return *first_squad(r).ArtArray == std::vector<int>{999, 0, 999}; }},
      {"five warriors", [](auto& r) { first_squad(r).Warriors->resize(5); }, [](auto& r) { return first_squad(r).Warriors->size() == 4u; }},
      {"inventory", [](auto& r) { first_squad(r).Inventory = std::vector<InventItem_Class>{{"Gun", 0, 1}, {"Art", 0, 0}, {"Equip", 15, 2}, {"Equip", 15, 5}, {"Weapon", -1, 1}}; },
       [](auto& r) { return *first_squad(r).Inventory == std::vector<InventItem_Class>{{"Equip", 15, 7}}; }},
      {"squad of no group", [](auto& r) { first_squad(r).GroupId = 11; }, [](auto& r) { return r.ArraySector[0].ArraySquade.empty(); }},
      {"squad without warriors", [](auto& r) { first_squad(r).Warriors->clear(); }, [](auto& r) { return r.ArraySector[0].ArraySquade.empty(); }},
      {"order ranks", [](auto& r) { r.ArraySquadesCreator[0]->Warrior_Array_idsrank[1] = 5; },
       [](auto& r) { return r.ArraySquadesCreator[0]->warriorscount == 1 && r.ArraySquadesCreator[0]->Warrior_Array_idsrank[1] == 999; }},
      {"training time", [](auto& r) { r.ArraySquadesCreator[0]->TimeToCreate = -4; }, [](auto& r) { return r.ArraySquadesCreator[0]->TimeToCreate == 0; }},
      {"task count", [](auto& r) { r.ArrayTask[0].CountNeedItem = 99; }, [](auto& r) { return r.ArrayTask[0].CountNeedItem == 4; }},
      {"task of no item", [](auto& r) { r.ArrayTask[0].IdNeedItem = 500; }, [](auto& r) { return r.ArrayTask[0] == Task_Svcls{}; }},
      {"task of no kind", [](auto& r) { r.ArrayTask[0].clsTask = 2; }, [](auto& r) { return r.ArrayTask[0] == Task_Svcls{}; }},
      {"names", [](auto& r) { first_squad(r).NameSquade = "Аль\xD1"; },
       [](auto& r) { return first_squad(r).NameSquade == std::optional<std::string>("Аль\xEF\xBF\xBD"); }},
  };
  for (const auto& c : cases) {
    saveclass r = game_record();
    c.damage(r);
    const SaveCheck check = bring_into_range(r, content_limits());
    EXPECT_TRUE(check.ok()) << c.field << ": " << check.refused;
    // At least one, not exactly one, because a single damage can need several changes: a bad rank
    // in an order also lowers its warriorscount.
    EXPECT_GE(check.repaired, 1) << c.field;
    EXPECT_TRUE(c.repaired(r)) << c.field;
    // Runs on the record already repaired. Each repaired value must itself be legal, or a save
    // would change again at every check.
    const SaveCheck again = bring_into_range(r, content_limits());
    EXPECT_EQ(again.repaired, 0) << c.field << ": repairs are final, " << again.first;
  }
}

TEST(SaveChecks, WhatCannotBeRepairedIsRefused) {
  // NaN and infinity have no nearest legal value, so they are refused, while a finite position of
  // 1e30 is only clamped.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // Here the name is more than a label: it must appear in the refusal text, so it has to match
    // the spelling used there.
    const char* field;
    std::function<void(saveclass&)> damage;
  };
  // Group 11 and sector 18 are the first numbers past the end. The player's own group and sector
  // are refused, whereas the same 18 in prew_local is repaired to 999.
  const Case cases[] = {
      {"play_group_id", [](auto& r) { r.play_group_id = 11; }},
      {"play_group_id", [](auto& r) { r.play_group_id = -1; }},
      {"lastsectorplay", [](auto& r) { r.lastsectorplay = 18; }},
      {"xpos", [&](auto& r) { (*first_squad(r).Warriors)[1].xpos = nan; }},
      {"lpz", [](auto& r) { r.lpz = -std::numeric_limits<float>::infinity(); }},
      {"TimeToCreate", [&](auto& r) { r.ArraySquadesCreator[0]->TimeToCreate = nan; }},
  };
  for (const auto& c : cases) {
    saveclass r = game_record();
    c.damage(r);
    const SaveCheck check = bring_into_range(r, content_limits());
    EXPECT_FALSE(check.ok()) << c.field;
    EXPECT_NE(check.refused.find(c.field), std::string::npos) << check.refused;
  }
}

TEST(SaveChecks, LimitsComeFromTheContent) {
  // The content is loaded a second time, so the expected numbers come from it directly and not
  // from the cached limits.
  const SaveLimits& l = content_limits();
  auto loaded = load_content(default_content_dir());
  // Must stop the test on failure, since the next line dereferences the loaded value.
  ASSERT_TRUE(loaded.ok());
  const GameContent& content = *loaded.value;
  EXPECT_EQ(l.weapons, static_cast<int>(content.items.all_weapon.size()));
  EXPECT_EQ(l.artifacts, static_cast<int>(content.items.all_artifact.size()));
  // Sector 17 is the last, so a table of locals filled one sector short or shifted by one is
  // likely to show here.
  EXPECT_EQ(l.locals[17], static_cast<int>(content.sectors[17].locals.size()));
  EXPECT_EQ(l.perk_bonuses[0], content.perks[0].bonus_fo_level);
  EXPECT_EQ(l.merc_levels, static_cast<int>(content.mercenaries.levels.size()));
}
