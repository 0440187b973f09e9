/*
 * Registers the templates of the interaction, journal and quest panels, and four sections of the
 * world dump that describe the tasks and these panels. Each dump function looks up the live
 * objects when it is called and keeps nothing between calls. It returns null when its sector or
 * panel is not there, so a reader can tell a closed panel from an open one with empty lists.
 */
#include "encounters/encounters_setup.h"

#include <nlohmann/json.hpp>

#include "encounters/interaction_panel.h"
#include "encounters/journal_panel.h"
#include "encounters/quest_panel.h"
#include "encounters/quests.h"
#include "kit/world_dump.h"
#include "platform/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

json dump_tasks(platform::Engine&) {
  MainScript* msc = Loader::msc.get();
  if (!msc) return nullptr;
  json slots = json::array();
  for (const Task_Svcls& t : msc->ArrayMyTask) {
    // A free slot is written as null and not skipped, so the position in "slots" stays the index
    // in ArrayMyTask: a task in the third slot alone gives null, null, then the task.
    if (t.clsTask == kTaskFree) {
      slots.push_back(nullptr);
      continue;
    }
    slots.push_back({{"clsTask", t.clsTask},
                     {"name", GetTaskName(t)},
                     {"item", {t.TagNeedItem, t.IdNeedItem, t.CountNeedItem}},
                     {"NpcReturnId", t.NpcReturnId},
                     {"MoneyReward", t.MoneyReward},
                     {"SectorId", t.SectorId},
                     {"NpcGroupId", t.NpcGroupId}});
  }
  return {{"slots", slots}, {"other_mission_complete", msc->other_mission_complete}};
}

json dump_interaction_panel(platform::Engine& engine) {
  auto* panel = engine.scene().FindObjectOfType<IteractionPanel_Scripts>();
  // A panel already destroyed but still found by the search counts as closed.
  if (!panel || panel->gameObject().destroyed()) return nullptr;
  json entries = json::array();
  for (const IteractionNpc_Scripts* e : panel->shown_entries())
    entries.push_back({{"kind", e->Npc_Onmap ? json(e->Npc_Onmap->tag) : json(nullptr)},
                       {"object", e->Npc_Onmap ? json(e->Npc_Onmap->id()) : json(nullptr)},
                       {"name", e->t_name_npc ? e->t_name_npc->text : std::string()}});
  // The squad can go while the panel is open, so its name becomes null in that case and the rest
  // is still written.
  const auto* squad = panel->MySquade ? panel->MySquade->GetComponent<Squade_Scripts>() : nullptr;
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"local", panel->LocalNow ? json(panel->LocalNow->name) : json(nullptr)},
          {"entries", entries}};
}

json dump_quest_panel(platform::Engine& engine) {
  auto* p = engine.scene().FindObjectOfType<QuesterPanel_Scripts>();
  if (!p || p->gameObject().destroyed()) return nullptr;
  const QuestNpc_Scripts* q = p->quester();
  json answers = json::array();
  for (const platform::GameObject* a : p->answers()) answers.push_back(p->answer_label(*a));
  json offers = json::array();
  // Free entries are left out here, unlike in the task list, so a position in "offers" need not
  // match the index in TaskArray.
  for (const Task_Svcls& t : p->TaskArray)
    if (t.clsTask != kTaskFree) offers.push_back({{"name", GetTaskName(t)}, {"MoneyReward", t.MoneyReward}});
  return {{"npc", q ? json(q->Id_Npc) : json(nullptr)},
          {"group", q ? json(q->dGp_npc) : json(nullptr)},
          {"offers", offers},
          {"answers", answers},
          {"handing_in_slot", p->Iselectmytaskid}};
}

json dump_journal(platform::Engine& engine) {
  auto* j = engine.scene().FindObjectOfType<Journal_Panel_scripts>();
  if (!j || j->gameObject().destroyed()) return nullptr;
  // The journal has two faces, and the visibility of the item info panel tells which one is up. It
  // decides both the list that is read and whether a description is given.
  const bool pedia = j->Panel_iteminfo && j->Panel_iteminfo->activeSelf();
  json entries = json::array();
  for (const platform::GameObject* e : pedia ? j->pedia_entries() : j->history_entries()) {
    // The entry's component decides its form: an item gives tag, id and name, a plain text gives
    // its words and its height, and an entry with neither is left out.
    if (const auto* item = e->GetComponent<Journal_InfoPanel_Item_Scripts>())
      entries.push_back({{"tag", item->TagItem}, {"id", item->IdItem}, {"name", item->t_name_item ? item->t_name_item->text : ""}});
    else if (const auto* text = e->GetComponent<platform::Text>())
      entries.push_back({{"text", text->text}, {"height", platform::ui::rect(const_cast<platform::GameObject*>(e))->sizeDelta.y}});
  }
  return {{"face", pedia ? "encyclopedia" : "history"},
          {"entries", entries},
          {"description", pedia && j->t_pedia_infoitem ? json(j->t_pedia_infoitem->text) : json(nullptr)}};
}

}  // namespace

// The strings are the section names in the dump, so changing one changes what readers of the dump
// must look for.
void register_encounters(platform::Engine& engine) {
  register_interaction_panel_template();
  register_journal_templates();
  register_quest_panel_template();
  register_dump_section(engine, "tasks", dump_tasks);
  register_dump_section(engine, "interaction_panel", dump_interaction_panel);
  register_dump_section(engine, "quest_panel", dump_quest_panel);
  register_dump_section(engine, "journal", dump_journal);
}

}  // namespace karvell
