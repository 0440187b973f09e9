// Delivery tasks: the quest-givers who offer them, drawing a new task, its display name and the
// test whether a squad carries what it asks for. The player's ten task slots are
// MainScript::ArrayMyTask; a slot is free when its clsTask is 999.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "persistence/save_record.h"
#include "platform/object.h"
#include "world/item_records.h"

namespace karvell {

class Squade_Scripts;

inline constexpr std::string_view kTagQuestNpc = "questnpc";
inline constexpr int kTaskEquip = 0;
inline constexpr int kTaskArt = 1;
inline constexpr int kTaskFree = 999;
// The base of a task's reward, one drawn at random; the goods' catalogue price comes on top.
inline constexpr std::array<int, 7> kTaskRewardBase{9000, 5000, 7500, 3500, 6500, 2200, 7650};

// A quest-giver at a local (scene tag "questnpc"). One of a group hostile to the player stays
// away for the whole sector visit.
class QuestNpc_Scripts : public platform::Component {
 public:
  int Id_Npc = 0;        // the npc catalogue entry, and who a task is handed back to
  int dGp_npc = kNone;   // its group, 999 for none

  void Start() override;
};

// MainMethods_Scripts.GetNewTask: bring 5..14 of equipment 15..27, or 1..4 of any artifact; the
// reward is a base from the table plus count x the item's price. Sector and group are left to
// the dialogue.
Task_Svcls GetNewTask(int QuesterId);
// MainScript.GetTaskName: "<kind> <item> (<count> pcs)"; empty for an empty slot.
std::string GetTaskName(const Task_Svcls& TaskCLass);
// MainScript.CheckMissionTocomplete: the squad's entries of the wanted item add up to the count.
bool CheckMissionTocomplete(const Task_Svcls& TaskClass, const Squade_Scripts& SquadeInformer);

}  // namespace karvell
