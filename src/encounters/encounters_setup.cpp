#include "encounters/encounters_setup.h"

#include <nlohmann/json.hpp>

#include "encounters/interaction_panel.h"
#include "encounters/journal_panel.h"
#include "encounters/quests.h"
#include "kit/world_dump.h"
#include "platform/engine.h"
#include "platform/ui/text.h"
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
  if (!panel || panel->gameObject().destroyed()) return nullptr;
  json entries = json::array();
  for (const IteractionNpc_Scripts* e : panel->shown_entries())
    entries.push_back({{"kind", e->Npc_Onmap ? json(e->Npc_Onmap->tag) : json(nullptr)},
                       {"object", e->Npc_Onmap ? json(e->Npc_Onmap->id()) : json(nullptr)},
                       {"name", e->t_name_npc ? e->t_name_npc->text : std::string()}});
  const auto* squad = panel->MySquade ? panel->MySquade->GetComponent<Squade_Scripts>() : nullptr;
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"local", panel->LocalNow ? json(panel->LocalNow->name) : json(nullptr)},
          {"entries", entries}};
}

}  // namespace

void register_encounters(platform::Engine& engine) {
  register_interaction_panel_template();
  register_journal_templates();
  register_dump_section(engine, "tasks", dump_tasks);
  register_dump_section(engine, "interaction_panel", dump_interaction_panel);
}

}  // namespace karvell
