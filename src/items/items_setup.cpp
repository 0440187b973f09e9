#include "items/items_setup.h"

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "items/corpses.h"
#include "items/inventory_panel.h"
#include "items/item_rules.h"
#include "items/loot_panel.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

json items_json(const std::vector<InventItem_Class>& list) {
  json out = json::array();
  for (const InventItem_Class& e : list) out.push_back({e.TagItem, e.Id, e.CountItems});
  return out;
}

json dump_corpses(platform::Engine&) {
  json out = json::array();
  Loader* loader = Loader::lngc.get();
  if (!loader || !loader->m_corpse_cnt) return out;
  for (const platform::GameObject* child : loader->m_corpse_cnt->children()) {
    const auto* corpse = child->GetComponent<DeathWarrior_Scripts>();
    if (!corpse || child->destroyed() || child->tag != kTagCorpse) continue;
    const platform::Vec2 p = child->position();
    const platform::Vec2 g = platform::map_to_ground(p);
    out.push_back({{"kind", child->name == kCorpseMutantName ? "mutant" : "warrior"},
                   {"map_position", {p.x, p.y}},
                   {"ground", {g.x, g.y}},
                   {"items", items_json(corpse->ArrayInvent)},
                   {"time_left", corpse->time_left()}});
  }
  return out;
}

json dump_loot_panel(platform::Engine& engine) {
  PanelLoot_scripts* panel = engine.scene().FindObjectOfType<PanelLoot_scripts>();
  if (!panel || panel->gameObject().destroyed()) return nullptr;
  json buttons = json::array();
  for (const PanelLoot_Item_scripts* b : panel->buttons()) {
    const platform::Vec2 at = platform::ui::rect(&b->gameObject())->anchoredPosition;
    buttons.push_back({{"tag", b->TagItem}, {"id", b->Id}, {"count", b->CountItems}, {"at", {at.x, at.y}}});
  }
  const auto* squad = panel->SquadeInformer ? panel->SquadeInformer->GetComponent<Squade_Scripts>() : nullptr;
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"items", items_json(panel->ArrayItemsIncorpse)},
          {"buttons", buttons}};
}

}  // namespace

void register_items(platform::Engine& engine) {
  register_corpse_template();
  register_loot_panel_template();
  register_inventory_panel_template();
  register_dump_section(engine, "corpses", dump_corpses);
  register_dump_section(engine, "loot_panel", dump_loot_panel);
}

void attach_item_rules(platform::GameObject& main) {
  if (!main.GetComponent<ItemRules>()) main.AddComponent<ItemRules_Scripts>();
}

}  // namespace karvell
