/*
 * Draws random delivery tasks, words them for display and tests a squad's inventory against them.
 * The item tag and id written when a task is drawn are the keys both the name lookup and the
 * inventory test use later, so the three must agree on them. Prices and names come from the loaded
 * item catalogue, display lines from the event texts.
 */
#include "encounters/quests.h"

#include "platform/engine.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

void QuestNpc_Scripts::Start() {
  MainScript* msc = Loader::msc.get();
  if (dGp_npc != kNone && msc && msc->GetRelSq(dGp_npc) == 2) gameObject().SetActive(false);
}

Task_Svcls GetNewTask(int QuesterId) {
  Task_Svcls task;
  MainScript* msc = Loader::msc.get();
  const Items* items = Loader::itmc;
  // Without the main controller or the catalogue the caller gets a default task with nothing
  // drawn.
  if (!msc || !items) return task;
  platform::Random& rnd = msc->engine().random();
  task.clsTask = rnd.Range(0, 1);
  int price = 0;
  if (task.clsTask == kTaskEquip) {
    task.IdNeedItem = rnd.Range(15, 27);
    task.CountNeedItem = rnd.Range(5, 14);
    task.TagNeedItem = std::string(kTagEquip);
  } else {
    task.IdNeedItem = rnd.Range(0, static_cast<int>(items->all_artifact.size()) - 1);
    task.CountNeedItem = rnd.Range(1, 4);
    task.TagNeedItem = std::string(kTagArt);
  }
  price = items->price_of(task.TagNeedItem, task.IdNeedItem);
  const int base = kTaskRewardBase[static_cast<size_t>(rnd.Range(0, static_cast<int>(kTaskRewardBase.size()) - 1))];
  // For example, a base of 5000 and 3 items priced 400 each pay 5000 + 3 * 400 = 6200.
  task.MoneyReward = base + task.CountNeedItem * price;
  task.NpcReturnId = QuesterId;
  return task;
}

std::string GetTaskName(const Task_Svcls& t) {
  int kind_line = 0;
  if (t.clsTask == kTaskEquip) kind_line = 306;
  else if (t.clsTask == kTaskArt) kind_line = 307;
  else return {};
  std::string name;
  // The id is checked before it indexes a catalogue; an unknown item leaves the name blank but
  // still shows the count.
  if (const Items* items = Loader::itmc; items && items->exists(t.TagNeedItem, t.IdNeedItem)) {
    const auto i = static_cast<size_t>(t.IdNeedItem);
    name = t.clsTask == kTaskEquip ? items->all_equip[i].Name : items->all_artifact[i].Name;
  }
  return MainScript::event_text(kind_line) + " " + name + " (" + std::to_string(t.CountNeedItem) + " " +
         MainScript::event_text(193) + ")";
}

bool CheckMissionTocomplete(const Task_Svcls& t, const Squade_Scripts& squad) {
  if (t.clsTask != kTaskEquip && t.clsTask != kTaskArt) return false;
  int sum = 0;
  for (const InventItem_Class& e : squad.Inventory) {
    // Entries of the same item are summed, so stacks of 3 and 2 satisfy a task for 5.
    if (e.TagItem != t.TagNeedItem || e.Id != t.IdNeedItem) continue;
    sum += e.CountItems;
    if (sum >= t.CountNeedItem) return true;
  }
  return false;
}

}  // namespace karvell
