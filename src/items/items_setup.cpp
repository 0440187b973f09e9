/*
 * Registers the item panel templates and a set of dump sections, and puts the item rules on the
 * main controller. Each dump function looks its object up afresh when it is called, reads the
 * state and returns it as JSON without changing the game. A panel that is not open gives null,
 * whereas the corpse section gives an empty array, so a reader can tell a closed panel from an
 * empty one.
 */
#include "items/items_setup.h"

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "items/corpses.h"
#include "items/exchange_panel.h"
#include "items/inventory_panel.h"
#include "items/item_rules.h"
#include "items/loot_panel.h"
#include "items/trade_panel.h"
#include "items/trader.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

// Each entry becomes a compact array of tag, id and count in that order, not an object with keys.
// The corpse and loot sections both use this form.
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
    // The container may hold other children, so a corpse needs both the component and the tag. One
    // already marked as destroyed is left out, though it can still be among the children.
    if (!corpse || child->destroyed() || child->tag != kTagCorpse) continue;
    const platform::Vec2 p = child->position();
    const platform::Vec2 g = platform::map_to_ground(p);
    // The two kinds share one component, so the object's name is what tells them apart. Renaming a
    // mutant corpse would make it appear as a warrior.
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
  // The search may still return a panel that has been closed but not yet removed, so the destroyed
  // flag is tested too. The other panel sections do the same.
  if (!panel || panel->gameObject().destroyed()) return nullptr;
  json buttons = json::array();
  for (const PanelLoot_Item_scripts* b : panel->buttons()) {
    const platform::Vec2 at = platform::ui::rect(&b->gameObject())->anchoredPosition;
    buttons.push_back({{"tag", b->TagItem}, {"id", b->Id}, {"count", b->CountItems}, {"at", {at.x, at.y}}});
  }
  // The panel can outlive its squad, so the reference is tested first and a lost squad is written
  // as null.
  const auto* squad = panel->SquadeInformer ? panel->SquadeInformer->GetComponent<Squade_Scripts>() : nullptr;
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"items", items_json(panel->ArrayItemsIncorpse)},
          {"buttons", buttons}};
}

json dump_inventory_panel(platform::Engine& engine) {
  auto* p = engine.scene().FindObjectOfType<Inventory_Scripts>();
  if (!p || p->gameObject().destroyed()) return nullptr;
  const Squade_Scripts* squad = p->squad();
  json buttons = json::array();
  for (const Inventory_Item_Scripts* b : p->buttons()) {
    // The anchored position is the one the layout assigned, in canvas units relative to the
    // parent, and not a point on the screen.
    const platform::Vec2 at = platform::ui::rect(&b->gameObject())->anchoredPosition;
    buttons.push_back({{"tag", b->TagItem}, {"id", b->Id}, {"count", b->CountItems}, {"entry", b->NumInInvent}, {"at", {at.x, at.y}}});
  }
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"selected_slot", p->NowIdWarrior},
          {"hiring", p->Panel_added_warrior && p->Panel_added_warrior->activeSelf()},
          {"hiring_slot", p->IdWarriorBuys},
          {"buttons", buttons}};
}

json dump_trade_panel(platform::Engine& engine) {
  auto* p = engine.scene().FindObjectOfType<Tradeanel_Scripts>();
  if (!p || p->gameObject().destroyed()) return nullptr;
  const Squade_Scripts* squad = p->squad();
  const Trader_Scripts* trader = p->trader();
  // Both sides of the trade have the same button type, so one function writes them. Locked goods
  // are included with their flag.
  auto side = [](const std::vector<Trade_Item_Scripts*>& list) {
    json out = json::array();
    for (const Trade_Item_Scripts* b : list)
      out.push_back({{"tag", b->TagItem}, {"id", b->Id}, {"count", b->CountItems}, {"locked", b->block}});
    return out;
  };
  // The deal stays null unless its box is open and an item is chosen. Both are required: the item
  // pointer is dereferenced for the fields, and a closed box may still have old prices and counts
  // behind it.
  json deal = nullptr;
  if (p->PanelSellBuy && p->PanelSellBuy->activeSelf() && p->NowItemTrade)
    deal = {{"tag", p->NowItemTrade->TagItem},  {"id", p->NowItemTrade->Id}, {"purchase", p->NowItemTrade->Bstat != 0},
            {"unit_price", p->now_price},        {"count", p->count_buy},     {"max", p->count_buy_max}};
  return {{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
          {"trader_npc", trader ? json(trader->Id_Npc) : json(nullptr)},
          {"discount", p->RealtTraderTogp},
          {"sale_percent", p->PercentPriceBuy},
          {"hide_locked", p->hide_closed},
          {"squad_items", side(p->my_buttons())},
          {"trader_items", side(p->trader_buttons())},
          {"deal", deal}};
}

json dump_exchange_panel(platform::Engine& engine) {
  auto* p = engine.scene().FindObjectOfType<exchange_panel_scripts>();
  if (!p || p->gameObject().destroyed()) return nullptr;
  json lists = json::array();
  // Two numberings meet here: squad() counts from 0 and buttons() from 1. For the first list id_sq
  // is 1, which reads squad(0) and buttons(1). The chosen squad is stored from 0 and written with
  // 1 added, so the output counts from 1 throughout.
  for (int id_sq = 1; id_sq <= 2; ++id_sq) {
    const Squade_Scripts* squad = p->squad(id_sq - 1);
    json buttons = json::array();
    for (const exchange_panel_item_scripts* b : p->buttons(id_sq))
      buttons.push_back({{"tag", b->TagItems}, {"id", b->IdItm}, {"count", b->CountItm}});
    lists.push_back({{"squad", squad ? json(squad->PlNameSq) : json(nullptr)}, {"buttons", buttons}});
  }
  return {{"lists", lists},
          {"warrior_box", p->panel_warrior_operation && p->panel_warrior_operation->activeSelf()},
          {"chosen", {{"squad", p->cur_squade + 1}, {"slot", p->cur_warrior}}}};
}

}  // namespace

// Templates are registered under names and instantiated later, when a panel or corpse is needed,
// so this has to run before the first one is opened.
void register_items(platform::Engine& engine) {
  register_corpse_template();
  register_loot_panel_template();
  register_inventory_panel_template();
  register_trade_panel_template();
  register_exchange_panel_template();
  register_dump_section(engine, "corpses", dump_corpses);
  register_dump_section(engine, "loot_panel", dump_loot_panel);
  register_dump_section(engine, "inventory_panel", dump_inventory_panel);
  register_dump_section(engine, "trade_panel", dump_trade_panel);
  register_dump_section(engine, "exchange_panel", dump_exchange_panel);
}

void attach_item_rules(platform::GameObject& main) {
  // The test is for the ItemRules interface and not for this class, so an implementation that is
  // already attached is kept and a second call adds nothing.
  if (!main.GetComponent<ItemRules>()) main.AddComponent<ItemRules_Scripts>();
}

}  // namespace karvell
