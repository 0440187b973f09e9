// Rank templates, skirmish teams and the group (faction) record that lives on a group's object.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "world/items.h"

namespace karvell {

inline constexpr int kGroupCount = 11;  // ids 0..10; 10 is the player's custom group
inline constexpr int kCustomGroup = 10;
inline constexpr int kRankCount = 5;    // novice, regular, veteran, master, legend

// One warrior rank of a group.
struct SquadeGroup_Class {
  std::string Name;
  float time_to_training = 5;
  int PriceWarrior = 500;
  int Weapons = 0;                       // weapon of this rank in the player's squads
  std::array<int, 3> WeaponsBot{0, 0, 0};  // computer squads draw one of the three
  int Armores = 0;
  std::vector<AssetKey> ArrayIcon;       // one portrait per zelker icon pack
};

// A skirmish team: up to five group ids, 999 for a free seat.
struct TeamFight_Class {
  std::string NameTeam;
  std::array<int, 5> TEAM{0, 0, 0, 0, 0};
};

// The commander of a computer group (Bot_gc_Scripts derives from this), on the group's object
// beside its Groups_Scripts. A group "has a commander" when its object carries one. The rules
// below the commander reach it through this interface.
class GroupCommander : public platform::Component {
 public:
  // One of the group's locals was taken by another group.
  virtual void call_help_to_point(platform::GameObject& local) = 0;
  // A squad of the group took local `target_id`.
  virtual void squade_finish_capture(int target_id) = 0;
  // The group has a new base.
  virtual void update_group_state() = 0;
  // The group's strength changed (money arrived: Groups_Scripts.call_new_squades).
  virtual void check_squades() = 0;
  // A squad of the group lost its last warrior; `target_id` is its bot_target_local.
  virtual void squade_dead(int target_id) = 0;
};

// The group record, one per group, held by the main controller in AllGC.
class Groups_Scripts : public platform::Component {
 public:
  int Open = 0;
  int idLeader_npc = 0;
  int IdGroup = 0;
  int money = 0;
  int LevelGroup = 0;
  int LocalCapture = 0;
  int Exp = 0;
  int RelToTrader = 25;
  int WarriorInSector = 0;
  int IdVoices = 0;
  std::string Name_Groups;
  std::string RpNameGroups;
  std::string NameLegend;
  AssetKey IconGp;
  platform::Ref<platform::GameObject> BaseLocal;
  std::vector<SquadeGroup_Class> ArrayWarrior;
  std::array<int, kGroupCount> Relative{};
  bool GroupAwailible = true;

  // Money arrived for a computer group: its commander, if it has one, may order new squads.
  void call_new_squades();
};

}  // namespace karvell
