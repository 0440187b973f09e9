// A save record with every field away from its default, for round trips.
#pragma once

#include "persistence/save_record.h"

namespace karvell::fixtures {

// A field added to saveclass needs a value here too: a round trip that loses a field still at its
// default compares equal. The values need not be legal in play; playable_record replaces those the
// range checks would change.
inline saveclass filled_record() {
  saveclass r;
  r.IsCommanderLive = 1;
  r.isNewgame = 1;
  r.play_group_id = 10;
  r.lastsectorplay = 17;
  r.hh = 23;
  r.mm = 59;
  r.skill = 2;
  r.GlobalInfluence = 15000;
  r.other_mission_complete = 4;
  r.current_warriors_count = 33;
  r.max_warriors_count = 40;

  CreaterSqClass order;
  // The -1 and the count of 3 do not survive as playable values; playable_record puts 999 and 2 in
  // their place.
  order.Warrior_Array_idsrank = {4, 0, 999, -1};
  order.TimeToCreate = 12.5f;
  order.NameSq = "Волки";
  order.price = 1500;
  order.warriorscount = 3;
  r.ArraySquadesCreator[1] = order;
  order.NameSq = std::string();  // empty, not null
  r.ArraySquadesCreator[4] = order;

  // Values are derived from the index so that exchanged sectors show up. Sector 5 gets influence
  // 501, captured 1, 8 warriors, and 5 artifacts in its first anomaly.
  for (int s = 0; s < kSectorCount; ++s) {
    auto& sector = r.ArraySector[s];
    sector.Sector_Influence = 100 * s + 1;
    sector.IdSector = s;
    sector.sector_captured = s % 2;
    sector.warriorinsector = s + 3;
    sector.isArrived = 1;
    for (int a = 0; a < kAnomaliesPerSector; ++a) sector.ArrayAnomalies[a].Artifact_have = a + s;
  }

  auto& s0 = r.ArraySector[0];
  // Sectors 0, 1 and 2 end up with 3, 0 and 37 locals, so a reader that assumes one fixed count
  // goes astray.
  s0.ArrayLocals.resize(3);
  s0.ArrayLocals[2] = {2, 1, 999, 3, 1};
  s0.ArrayWay = std::vector<Way_Svcls>{{1}, {0}, {1}};

  Squade_SectorSvcls squad;
  squad.Inventory = std::vector<InventItem_Class>{{"Weapon", 3, 1}, {"Art", 0, 7}, {"", -2, 0}};
  Warrior_SquadeSectorSvcls warrior;
  warrior.Health = 1;
  warrior.IdWarrior = 2;
  warrior.Index_Weapon = 5;
  warrior.Index_Armore = 6;
  warrior.IdRank = 4;
  warrior.NameWarrior = "Ghost";
  warrior.xpos = -459.25f;
  // Printed with six fixed decimals this would become 0.000000, so a text format has to keep
  // significant digits to bring it back.
  warrior.ypos = 3.0e-7f;
  warrior.xpos_move = 6.99f;
  warrior.ypos_move = -7.0f;
  squad.Warriors = std::vector<Warrior_SquadeSectorSvcls>{warrior, Warrior_SquadeSectorSvcls{}};
  squad.NameSquade = "Альфа";
  squad.GroupId = 7;
  squad.Hunger = 80;
  squad.Radiation = 250;
  squad.merc_tag = 2;
  squad.commander_tag = 1;
  squad.bot_target_local = 888;
  squad.ArtArray = std::vector<int>{999, 3, 999};
  s0.ArraySquade = {squad, Squade_SectorSvcls{}};
  // Present but empty lists are a different state from absent ones, and a round trip must keep the
  // two apart.
  s0.ArraySquade[1].Inventory = std::vector<InventItem_Class>{};
  s0.ArraySquade[1].Warriors = std::vector<Warrior_SquadeSectorSvcls>{};
  s0.ArraySquade[1].NameSquade = std::string();
  s0.ArraySquade[1].ArtArray = std::vector<int>{};

  auto& s1 = r.ArraySector[1];
  s1.ArrayLocals.clear();
  s1.ArraySquade.clear();
  s1.ArrayWay = std::vector<Way_Svcls>{};
  r.ArraySector[2].ArrayLocals.resize(37);

  r.ArrayGroups = std::vector<Groups_Svcls>(11);
  // The loop assigns whole groups, so it has to run before the two changes after it. Group 2
  // becomes {3, 2000, 50002, 23, 0} with eleven relations of -498; group 3 then loses its
  // relations and group 4 gets an empty list.
  for (int g = 0; g < 11; ++g) {
    auto& group = (*r.ArrayGroups)[g];
    group = {g + 1, 1000 * g, 50000 + g, 25 - g, g % 2, std::vector<int>(11, -500 + g)};
  }
  (*r.ArrayGroups)[3].Relatives.reset();
  (*r.ArrayGroups)[4].Relatives = std::vector<int>{};

  // Only slots 0 and 9 are filled, so a task restored to another slot is noticed.
  r.ArrayTask[0] = {0, 15, "Equip", 9, 4, 9000, 2, 999};
  r.ArrayTask[9] = {1, 3, "Art", 2, 0, 2200, 17, 5};
  r.wingame = 1;
  r.uppoint = 3;
  r.hour_to_blow = 999;
  r.up_capturing = 5;
  r.up_sale_percent = 10;
  r.up_art_price = 15;
  r.up_loot_chance = 20;
  r.up_defence_tactic = 25;
  r.up_attacking = 30;
  r.up_arhunt = 35;
  r.up_muthunt = 40;
  r.prew_local = 3;
  r.seccapt_count = 15;
  r.lpx = -6.5f;
  r.lpz = 6.25f;
  return r;
}

// The same with most sectors emptied: small enough to damage at every byte.
inline saveclass small_record() {
  saveclass r = filled_record();
  // Sectors 0 to 2 keep their lists, among them the 37 locals of sector 2, and the later sectors
  // keep their plain fields.
  for (int s = 3; s < kSectorCount; ++s) {
    r.ArraySector[s].ArrayLocals.clear();
    r.ArraySector[s].ArraySquade.clear();
  }
  return r;
}

}  // namespace karvell::fixtures

namespace karvell::fixtures {

// filled_record with every value one the game can produce, so the store's range checks leave
// it as it is.
inline saveclass playable_record() {
  saveclass r = filled_record();
  // Slot 1 is corrected before it is copied to slot 4; the other way round, slot 4 would keep the
  // -1.
  r.ArraySquadesCreator[1]->Warrior_Array_idsrank = {4, 0, 999, 999};
  r.ArraySquadesCreator[1]->warriorscount = 2;
  r.ArraySquadesCreator[4] = r.ArraySquadesCreator[1];
  r.ArraySquadesCreator[4]->NameSq = std::string();
  auto& s0 = r.ArraySector[0];
  // The range check takes IsBase from a local owned by 999, so the third local now belongs to
  // group 5.
  s0.ArrayLocals = {{0, 0, 999, 0, 0}, {1, 0, 4, 1, 0}, {2, 1, 5, 1, 1}};
  auto& squad = s0.ArraySquade[0];
  // Drops the nameless item with count 0, which must therefore stay last in filled_record's
  // inventory.
  squad.Inventory->pop_back();
  // Radiation is cut to 100 by the range check, so the 250 of filled_record would count as a
  // repair.
  squad.Radiation = 50;
  (*squad.Warriors)[0].IdWarrior = 0;
  (*squad.Warriors)[1].IdWarrior = 1;
  // A visited sector keeps only squads with warriors.
  for (auto& sector : r.ArraySector)
    std::erase_if(sector.ArraySquade, [](const Squade_SectorSvcls& q) { return !q.Warriors || q.Warriors->empty(); });
  // The highest value is 90 * 10 = 900, below the 1000 to which the range check's test sees
  // experience cut.
  for (int g = 0; g < 11; ++g) (*r.ArrayGroups)[g].expirence = 90 * g;
  return r;
}

}  // namespace karvell::fixtures
