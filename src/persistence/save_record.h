// The save record: one campaign, carried from sector to sector in memory and written to save files.
// Plain records; fields stand in the order the file stores them. Strings and arrays that the game
// may leave null are optionals, so null and empty stay apart through a save and a load.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "world/item_records.h"

namespace karvell {

// One local of a sector.
struct Local_SectorSvcls {
  int IdLocal = 0;  // written only
  int IsBase = 0;
  int IdGroupCapturer = 0;  // 999 = nobody
  int idopen = 0;           // the local's Status
  int HaveSecret = 0;
  bool operator==(const Local_SectorSvcls&) const = default;
};

// One anomaly of a sector.
struct Anomal_LocalSectorSvcls {
  int Artifact_have = 0;
  bool operator==(const Anomal_LocalSectorSvcls&) const = default;
};

// One warrior of a saved squad.
struct Warrior_SquadeSectorSvcls {
  int Health = 500;
  int IdWarrior = 0;  // written only; a restored warrior takes its position in Warriors
  int Index_Weapon = 0;
  int Index_Armore = 0;
  int IdRank = 0;
  std::optional<std::string> NameWarrior;
  float xpos = 0;       // map position
  float ypos = 0;
  float xpos_move = 0;  // move target, ground x
  float ypos_move = 0;  // move target, ground z
  bool operator==(const Warrior_SquadeSectorSvcls&) const = default;
};

// One squad present in a sector.
struct Squade_SectorSvcls {
  std::optional<std::vector<InventItem_Class>> Inventory;
  std::optional<std::vector<Warrior_SquadeSectorSvcls>> Warriors;  // living warriors, no gaps
  std::optional<std::string> NameSquade;
  int GroupId = 0;
  int Hunger = 0;
  int Radiation = 0;
  int merc_tag = 0;       // 0 = not a mercenary squad, else the mercenary level
  int commander_tag = 0;  // 1 while led by a legend commander
  int bot_target_local = 999;  // 999 none, 888 attacker, else the local it keeps
  std::optional<std::vector<int>> ArtArray;
  bool operator==(const Squade_SectorSvcls&) const = default;
};

// One exit of a sector.
struct Way_Svcls {
  int status = 0;  // 1 shown, 0 hidden
  bool operator==(const Way_Svcls&) const = default;
};

// One group.
struct Groups_Svcls {
  int level = 0;
  int expirence = 0;
  int money = 0;
  int RelToTrader = 0;
  int Open = 0;
  std::optional<std::vector<int>> Relatives;  // toward each group, by group id
  bool operator==(const Groups_Svcls&) const = default;
};

// One task slot; a new record is the empty slot.
struct Task_Svcls {
  int clsTask = 999;  // 0 bring equipment, 1 bring artifacts, 999 empty slot
  int IdNeedItem = 999;
  std::string TagNeedItem;  // "Equip" or "Art"; empty in an empty slot
  int CountNeedItem = 0;
  int NpcReturnId = 0;
  int MoneyReward = 0;
  int SectorId = 0;
  int NpcGroupId = 0;  // 999 none
  bool operator==(const Task_Svcls&) const = default;
};

inline constexpr int kDefaultLocalsPerSector = 20;
inline constexpr int kAnomaliesPerSector = 10;
inline constexpr int kDefaultSquadsPerSector = 5;

// One sector.
struct SectorSvcls {
  // Replaced at each snapshot by one entry per local of the sector's scene.
  std::vector<Local_SectorSvcls> ArrayLocals = std::vector<Local_SectorSvcls>(kDefaultLocalsPerSector);
  std::array<Anomal_LocalSectorSvcls, kAnomaliesPerSector> ArrayAnomalies{};
  // Replaced at each snapshot by one entry per squad present.
  std::vector<Squade_SectorSvcls> ArraySquade = std::vector<Squade_SectorSvcls>(kDefaultSquadsPerSector);
  std::optional<std::vector<Way_Svcls>> ArrayWay;
  int Sector_Influence = 0;
  int IdSector = 999;  // written only
  int sector_captured = 0;
  int warriorinsector = 0;  // written only
  int isArrived = 0;        // 0: populated afresh when entered
  bool operator==(const SectorSvcls&) const = default;
};

inline constexpr int kTrainingSlots = 5;
inline constexpr int kTaskSlots = 10;

// The root of a save file.
struct saveclass {
  int IsCommanderLive = 0;
  int isNewgame = 0;
  int play_group_id = 0;
  int lastsectorplay = 0;
  int hh = 0;
  int mm = 0;
  int skill = 1;  // 0 easy, 1 medium, 2 hard
  int GlobalInfluence = 0;
  int other_mission_complete = 0;
  int current_warriors_count = 0;
  int max_warriors_count = 16;
  std::array<std::optional<CreaterSqClass>, kTrainingSlots> ArraySquadesCreator{};  // empty slots are null
  std::array<SectorSvcls, kSectorCount> ArraySector{};
  std::optional<std::vector<Groups_Svcls>> ArrayGroups;  // by group id; made at the first snapshot
  std::array<Task_Svcls, kTaskSlots> ArrayTask{};
  int wingame = 0;
  int uppoint = 0;
  int hour_to_blow = 0;  // 999 while a blowout is under way
  int up_capturing = 0;
  int up_sale_percent = 0;
  int up_art_price = 0;
  int up_loot_chance = 0;
  int up_defence_tactic = 0;
  int up_attacking = 0;
  int up_arhunt = 0;
  int up_muthunt = 0;
  int prew_local = 999;  // sector the squads came from on the last journey; 999 none
  int seccapt_count = 0;
  float lpx = 0;  // camera look position, ground x
  float lpz = 0;  // camera look position, ground z
  bool operator==(const saveclass&) const = default;
};

}  // namespace karvell
