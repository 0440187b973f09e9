/*
 * Runs one trade between a squad and a trader, from opening to closing. open_trade_panel creates
 * the panel, sets both parties and calls r_Srtart, which pauses the game, works out the
 * percentages and fills the two lists through place_buttons. A double click on a list button
 * reaches Press_To_buy, which stores the item, unit price and quantity limit; press_plus changes
 * the quantity, and Press_Buy or Press_Sale settles from those stored values. Update polls for a
 * rewarded advertisement in the meantime. Press_Close resumes the game and destroys the panel.
 */
#include "items/trade_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ads/ads_script.h"
#include "items/item_info_box.h"
#include "items/item_view.h"
#include "items/trader.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "sim/seams.h"
#include "units/seams.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

// Scene::Instantiate finds templates by these names, so they must match the registered ones letter
// for letter.
constexpr const char* kTemplate = "Tradeanel";
constexpr const char* kMyItemTemplate = "Trade_Item_My";
constexpr const char* kTraderItemTemplate = "Trade_Item_Trader";
// Taken off all four sides of an armour icon, so the picture is smaller than its cell.
constexpr float kArmourIconInset = 10;
// Below the last line of a side, room for one more armour line and its margin.
constexpr float kSideMargin = 300;

// Fetched anew at each call and possibly null; callers test it.
MainScript* msc() { return Loader::msc.get(); }

// Every message of this panel shares event text 9; only the body differs. Without a main script
// nothing is shown.
void panel_message(int body) {
  if (MainScript* m = msc()) m->show_panel_message(MainScript::event_text(9), MainScript::event_text(body));
}

// Icon size in the deal window, by item tag; a tag without a case of its own gets 32 by 32.
platform::Vec2 deal_icon_size(std::string_view tag) {
  if (tag == kTagWeapon) return {250, 32};
  if (tag == kTagArmore) return {200, 65};
  if (tag == kTagArt) return {35, 35};
  return {32, 32};
}

}  // namespace

// The tests run upward and the last one passed wins: R = 250 passes 1, 101 and 201 and gives 7.
// Zero or a negative relation passes none and gives 0. No group, or the player's own, is ruled out
// before R is looked at.
int trader_discount(int trader_group, int player_group, int R) {
  if (trader_group == kNone || trader_group == player_group) return 0;
  int d = 0;
  if (R >= 1) d = 3;
  if (R >= 101) d = 5;
  if (R >= 201) d = 7;
  if (R >= 351) d = 12;
  if (R >= 501) d = 15;
  return d;
}

// Looked up through the handle at each call, so a squad that vanished while the panel was open
// comes back as null. Callers must test the result and not keep it.
Squade_Scripts* Tradeanel_Scripts::squad() const {
  return SquadeInformer ? SquadeInformer->GetComponent<Squade_Scripts>() : nullptr;
}

Trader_Scripts* Tradeanel_Scripts::trader() const {
  return TraderInformer ? TraderInformer->GetComponent<Trader_Scripts>() : nullptr;
}

// The order matters: the level, the hide flag and the percentages are set before the lists are
// built and before a deal can be opened, because Load_Trader_Invent and Press_To_buy read them.
// The party handles must already be set.
void Tradeanel_Scripts::r_Srtart(const std::string& IcMSq) {
  platform::Engine& e = engine();
  sim::pause_game(e);
  MainScript* m = msc();
  Loader* loader = Loader::lngc.get();
  const Trader_Scripts* t = trader();
  const Groups_Scripts* player = m ? m->player_group() : nullptr;
  const int player_id = m ? m->player_group_id() : kNone;
  // The choice lives in the loader, so it outlasts this panel; Press_Show_hidden writes it back.
  hide_closed = loader && loader->hide_unvl == 1;
  if (tgl_Show_hidden) tgl_Show_hidden->SetIsOnWithoutNotify(hide_closed);
  // The share of the price paid for a sale: a perk of 20 gives 70 percent. The clamp keeps it from
  // going negative or above the full price.
  PercentPriceBuy = std::clamp((m ? m->up_sale_percent : 0) + 50, 0, 100);
  HSFX = static_cast<float>(e.screen_width) * 0.5f;
  actor_group_level = player ? player->LevelGroup : 0;

  const int trader_group = t ? t->dGp_npc : kNone;
  const Groups_Scripts* tg = m ? m->group(trader_group) : nullptr;
  const std::string group_line = trader_group == kNone || !tg ? MainScript::event_text(302)
                                                              : MainScript::event_text(303) + " " + tg->Name_Groups;
  // The trader's group keeps its relations in a list indexed by group id. An id outside the list
  // counts as relation 0, which gives no discount.
  const int relation = tg && player_id >= 0 && player_id < static_cast<int>(tg->Relative.size())
                           ? tg->Relative[static_cast<size_t>(player_id)]
                           : 0;
  RealtTraderTogp = tg ? trader_discount(trader_group, player_id, relation) : 0;
  const std::string discount_line = trader_group == player_id || RealtTraderTogp == 0
                                        ? MainScript::event_text(180)
                                        : MainScript::event_text(179) + " " + std::to_string(RealtTraderTogp) + "% ";
  // The trader's NPC id is checked against the table before it is used as an index; an unknown one
  // leaves name and picture empty.
  const Items* items = Loader::itmc;
  const Global_npc_class* npc = items && t && t->Id_Npc >= 0 && t->Id_Npc < static_cast<int>(items->array_all_npc.size())
                                    ? &items->array_all_npc[static_cast<size_t>(t->Id_Npc)]
                                    : nullptr;
  if (t_name_trader) t_name_trader->text = caps(e, (npc ? npc->Name : "") + "\n" + group_line + "\n" + discount_line);
  if (IcTrader) IcTrader->sprite = npc ? npc->Icon : std::string();
  if (IcMysq) IcMysq->sprite = IcMSq;
  if (const Squade_Scripts* s = squad(); t_name_my)
    t_name_my->text = caps(e, (s ? s->PlNameSq : "") + "\n<size=7>" + (player ? player->Name_Groups : "") + "</size>");

  if (t_sb_buy) t_sb_buy->text = caps(e, MainScript::event_text(28));
  if (t_sb_sell) t_sb_sell->text = caps(e, MainScript::event_text(29));
  if (t_sb_back) t_sb_back->text = caps(e, MainScript::event_text(123));
  if (t_label_watch_ad) t_label_watch_ad->text = caps(e, MainScript::event_text(78));
  if (t_tgl_show_hidden) t_tgl_show_hidden->text = caps(e, MainScript::event_text(71));
  // The deal, the information box and the advertisement button start hidden, whatever state the
  // template left them in.
  hide_deal();
  HideInfoItem();
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(false);

  updMoney();
  LoadMyInvent();
  Load_Trader_Invent();
  // Polling starts only if advertisements are initialised at this moment; the first check comes
  // after the 3 seconds time_to_ad_check starts with.
  if (Ads_Script* ads = Ads_Script::Instance.get(); ads && ads->IsInitial) check_ads = true;
}

void Tradeanel_Scripts::updMoney() {
  MainScript* m = msc();
  const Groups_Scripts* g = m ? m->player_group() : nullptr;
  if (t_money) t_money->text = "<color=silver>" + platform::money(g ? g->money : 0) + "</color> RUB";
}

namespace {

// Puts the buttons of `grid` for `list` into `content`, from template `name`.
std::vector<platform::Ref<GameObject>> place_buttons(platform::Scene& scene, GameObject* content, const char* name,
                                                     const char* prefix, const ItemGrid& grid,
                                                     const std::vector<InventItem_Class>& list, Tradeanel_Scripts& panel,
                                                     bool trader_side, int level_cap, bool& any_block) {
  std::vector<platform::Ref<GameObject>> made;
  // A cell's `entry` is the index into `list`, not the position on screen; filtered entries get no
  // cell, so the two can differ.
  for (const ItemGridCell& cell : grid.cells) {
    const InventItem_Class& entry = list[cell.entry];
    GameObject* object = scene.Instantiate(name, content);
    if (!object) continue;
    object->name = std::string(prefix) + std::to_string(cell.entry);
    auto* rt = platform::ui::rect(object);
    // Anchors and pivot all sit at the top left corner, so the cell's position counts from there.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = cell.at;
    rt->sizeDelta = cell.size;
    auto* b = object->GetComponent<Trade_Item_Scripts>();
    b->MainPanel = &panel;
    b->Id = entry.Id;
    b->TagItem = entry.TagItem;
    b->CountItems = entry.CountItems;
    b->NumInInvent = static_cast<int>(cell.entry);
    b->Bstat = trader_side ? 1 : 0;
    // Only purchases are limited by level. The squad's side passes a cap of 0 that has no effect,
    // so the squad can sell items above the player's level.
    b->block = trader_side && item_level(entry.TagItem, entry.Id) > level_cap;
    any_block = any_block || b->block;
    // The trader's stock does not run out, so dashes stand in place of a number.
    if (b->t_count) b->t_count->text = trader_side ? std::string("---") : std::to_string(entry.CountItems);
    if (b->Icn) {
      b->Icn->sprite = item_icon(entry.TagItem, entry.Id);
      if (b->block) b->Icn->color = {1, 1, 1, 0.5f};
      if (cell.armour)
        platform::ui::rect(&b->Icn->gameObject())->stretch(kArmourIconInset, kArmourIconInset, kArmourIconInset, kArmourIconInset);
    }
    made.emplace_back(object);
  }
  return made;
}

// Empties a list of buttons before it is rebuilt. Handles whose object is already gone are
// skipped, and the rest are deactivated first so they disappear at once, even if Destroy takes
// effect later.
void clear(platform::Scene& scene, std::vector<platform::Ref<GameObject>>& list) {
  for (auto& o : list)
    if (o) {
      o->SetActive(false);
      scene.Destroy(o.get());
    }
  list.clear();
}

}  // namespace

// Rebuilds the squad's side from its current inventory. The old buttons go first, so a missing
// squad leaves an empty list and not stale items. Button pointers taken before this call must not
// be used after it.
void Tradeanel_Scripts::LoadMyInvent() {
  clear(scene(), ArrayObjInst);
  Squade_Scripts* s = squad();
  if (!s || !MyInvRc || !Pref_my_item) return;
  ItemGridRules rules;
  rules.offset = offset;
  rules.line_size = LineSize;
  rules.cell = size_cells;
  rules.armour_extra = 2;
  // With the default cell height of 30 and offset of 5 this is 65; the trader's side uses 75.
  rules.armour_break_before = size_cells.y * 2 + static_cast<float>(offset);
  rules.armour_break_after = static_cast<float>(offset) + 70;
  rules.known_tags_only = false;
  const ItemGrid grid = lay_out_item_grid(s->Inventory, platform::ui::rect(Pref_my_item.get())->anchoredPosition, rules);
  bool any_block = false;
  ArrayObjInst = place_buttons(scene(), MyInvRc.get(), kMyItemTemplate, "my_", grid, s->Inventory, *this, false, 0, any_block);
  // The list is as tall as what it holds (plus a margin), however often it is reloaded.
  platform::ui::rect(MyInvRc.get())->sizeDelta.y = std::abs(grid.y) + kSideMargin;
}

// Rebuilds the trader's side. It depends on hide_closed and actor_group_level, so it has to run
// again when either changes; a purchase changes neither and needs no reload here.
void Tradeanel_Scripts::Load_Trader_Invent() {
  clear(scene(), ArrayObjInstTrader);
  const Trader_Scripts* t = trader();
  if (!t || !TrInvRc || !Pref_trad_item) return;
  ItemGridRules rules;
  rules.offset = offset;
  rules.line_size = LineSize;
  rules.cell = size_cells;
  rules.armour_extra = 2;
  rules.armour_break_before = static_cast<float>(offset) + 70;
  rules.armour_break_after = static_cast<float>(offset) + 70;
  rules.known_tags_only = true;
  const std::vector<InventItem_Class>& stock = t->ArrayItems;
  const int cap = actor_group_level;
  const bool hide = hide_closed;
  // The filter gets an index into the stock. While hiding is on, items above the player's level
  // get no cell; otherwise they are laid out and place_buttons marks them blocked.
  const ItemGrid grid = lay_out_item_grid(stock, platform::ui::rect(Pref_trad_item.get())->anchoredPosition, rules,
                                          [&](size_t k) { return !hide || item_level(stock[k].TagItem, stock[k].Id) <= cap; });
  bool any_block = false;
  ArrayObjInstTrader = place_buttons(scene(), TrInvRc.get(), kTraderItemTemplate, "trader_", grid, stock, *this, true, cap, any_block);
  platform::ui::rect(TrInvRc.get())->sizeDelta.y = std::abs(grid.y) + kSideMargin;
}

// Opens the deal for one button and starts it at a quantity of 1. An item missing from the tables
// returns early and leaves an earlier deal as it was.
void Tradeanel_Scripts::Press_To_buy(Trade_Item_Scripts& Item) {
  const Items* items = Loader::itmc;
  MainScript* m = msc();
  if (!items || !items->exists(Item.TagItem, Item.Id) || !m) return;
  NowItemTrade = &Item;
  count_buy = 1;
  count_buy_max = Item.CountItems;
  NameItemButSell = item_name(Item.TagItem, Item.Id);
  const int P = items->price_of(Item.TagItem, Item.Id);
  now_price = P;
  if (IcCurItem) {
    IcCurItem->sprite = item_icon(Item.TagItem, Item.Id);
    platform::ui::rect(&IcCurItem->gameObject())->sizeDelta = deal_icon_size(Item.TagItem);
  }
  const bool art = Item.TagItem == kTagArt;
  if (Item.Bstat != 0) {
    // Integer division rounds the discount down: 1000 at 7 percent costs 930, but 10 at 3 percent
    // takes off 30 / 100 = 0 and still costs 10. Artifacts are sold to the player at full price.
    if (!art) now_price = P - P * RealtTraderTogp / 100;
    count_buy_max = kTradeMaxPurchase;
    if (btn_sell) btn_sell->gameObject().SetActive(false);
    if (btn_buy) btn_buy->gameObject().SetActive(true);
  } else {
    // An artifact priced 200 with a perk of 10 brings 220. Other items bring their share rounded
    // down: 15 at 50 percent pays 7.
    now_price = art ? P + P * m->up_art_price / 100 : P * PercentPriceBuy / 100;
    if (btn_buy) btn_buy->gameObject().SetActive(false);
    if (btn_sell) btn_sell->gameObject().SetActive(true);
  }
  if (Panel_ValidInfoText) Panel_ValidInfoText->SetActive(false);
  if (PanelSellBuy) {
    PanelSellBuy->SetActive(true);
    PanelSellBuy->SetAsLastSibling();
  }
  show_prices();
  // Has to come after the side was chosen, since that step has just shown the buy button that is
  // hidden again here.
  if (Item.block) {
    if (t_valid_info)
      t_valid_info->text = caps(engine(), MainScript::event_text(282) + " " + std::to_string(item_level(Item.TagItem, Item.Id)));
    if (Panel_ValidInfoText) Panel_ValidInfoText->SetActive(true);
    if (btn_buy) btn_buy->gameObject().SetActive(false);
  }
}

void Tradeanel_Scripts::show_prices() {
  if (t_current_count_buy) t_current_count_buy->text = std::to_string(count_buy);
  if (t_sb_name) t_sb_name->text = caps(engine(), NameItemButSell + " <color=gray>(" + std::to_string(count_buy) + ")</color>");
  if (t_sb_price)
    t_sb_price->text = MainScript::event_text(17) + " " + std::to_string(now_price * count_buy) + "<color=#FFCB70> RUB</color>";
}

// `dig` may be negative or overshoot: 20 plus 10 on a purchase stops at 25. The inner max keeps
// the upper bound at 1 or more, because std::clamp needs a range that is not reversed.
void Tradeanel_Scripts::press_plus(int dig) {
  count_buy = std::clamp(count_buy + dig, 1, std::max(count_buy_max, 1));
  show_prices();
}

// Closes with false, as there is no squad left to select.
void Tradeanel_Scripts::squad_gone() {
  panel_message(76);
  Press_Close(false);
}

// Settles the stored deal. The squad is looked up again, since it may have vanished after the deal
// was opened. Having exactly the total is enough: 3 at 930 needs 2790. Too little money shows a
// message, and the deal closes either way.
void Tradeanel_Scripts::Press_Buy() {
  MainScript* m = msc();
  if (!squad() || !m) {
    squad_gone();
    return;
  }
  Trade_Item_Scripts* item = NowItemTrade.get();
  // Blocked items are refused here too, so the rule does not rest on the hidden button alone.
  if (!item || item->block) return;
  const Groups_Scripts* g = m->player_group();
  if (!g || g->money < now_price * count_buy) {
    panel_message(32);
  } else {
    AddedItemToMe(item->Id, item->TagItem);
    // A purchase is booked as a negative amount; the money line and the squad's list are refreshed
    // only afterwards, so they show the new state.
    m->AddMoney(-count_buy * now_price, m->player_group_id());
    updMoney();
    LoadMyInvent();
  }
  hide_deal();
}

void Tradeanel_Scripts::Press_Sale() {
  MainScript* m = msc();
  if (!squad() || !m) {
    squad_gone();
    return;
  }
  if (Trade_Item_Scripts* item = NowItemTrade.get()) DeleteItemFromMe(item->Id, item->TagItem);
  hide_deal();
}

// Hands over count_buy pieces and reports the same quantity for the squad's group. Payment is left
// to Press_Buy.
void Tradeanel_Scripts::AddedItemToMe(int Id, const std::string& Tag) {
  MainScript* m = msc();
  Squade_Scripts* s = squad();
  if (!m || !s) return;
  m->addItemToSquade(*SquadeInformer, Tag, Id, count_buy);
  report_item_obtained(s->GroupId, Tag, Id, count_buy);
}

// `Tag` can refer to the text inside the pressed button, and LoadMyInvent destroys that button, so
// the reload comes last and `Tag` must not be read after it.
void Tradeanel_Scripts::DeleteItemFromMe(int Id, const std::string& Tag) {
  MainScript* m = msc();
  if (!m || !SquadeInformer) return;
  // Nothing is paid for what is no longer held.
  if (!m->DeleteitemfromSquade(*SquadeInformer, count_buy, Id, Tag)) return;
  m->AddMoney(now_price * count_buy, m->player_group_id());
  updMoney();
  LoadMyInvent();
}

void Tradeanel_Scripts::Press_Show_hidden() {
  hide_closed = !hide_closed;
  if (Loader* loader = Loader::lngc.get()) loader->hide_unvl = hide_closed ? 1 : 0;
  if (tgl_Show_hidden) tgl_Show_hidden->SetIsOnWithoutNotify(hide_closed);
  // Back to the top, because the list may become much shorter; stopping the movement keeps a
  // running scroll from carrying it away again.
  if (TrInvRc) platform::ui::rect(TrInvRc.get())->anchoredPosition.y = 0;
  if (trader_scroll) trader_scroll->StopMovement();
  Load_Trader_Invent();
}

// While no advertisement is ready check_ads stays set and Update tries again; once the button is
// shown, polling stops.
void Tradeanel_Scripts::check_ad() {
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads || !ads->RewardIngame5kIsReady) return;
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(true);
  check_ads = false;
}

void Tradeanel_Scripts::press_watch_ad_5k() {
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads) return;
  platform::Ref<Tradeanel_Scripts> self = this;
  // The money is the player's once the advertisement was watched, whether or not the panel is
  // still open then.
  ads->ShowRewarded5kAd([self] {
    if (self) {
      self->claim_5k_reward();
    } else if (MainScript* m = msc()) {
      m->AddMoney(kTradeAdReward, m->player_group_id());
    }
  });
  // The button goes at once, whether or not the advertisement is watched to the end, and polling
  // starts again for the next one in 5 seconds.
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(false);
  check_ads = true;
  time_to_ad_check = 5;
}

void Tradeanel_Scripts::claim_5k_reward() {
  if (MainScript* m = msc()) m->AddMoney(kTradeAdReward, m->player_group_id());
  updMoney();
}

void Tradeanel_Scripts::Update() {
  if (!check_ads) return;
  // Unscaled time, because the game is paused while the panel is open and scaled time would stand
  // still.
  time_to_ad_check -= engine().time.unscaledDeltaTime;
  if (time_to_ad_check > 0) return;
  time_to_ad_check = 5;
  check_ad();
}

void Tradeanel_Scripts::ShowInfoItem(const Trade_Item_Scripts& Item, float PosX, float PosY) {
  show_item_info(engine(), Panel_InfoItem.get(), t_info_name_item.get(), t_info_descr.get(), Item.Id, Item.TagItem, HSFX,
                 PosX, PosY);
}

void Tradeanel_Scripts::HideInfoItem() {
  if (Panel_InfoItem) Panel_InfoItem->SetActive(false);
}

// Only hides the window; the item, price and quantity stay stored until Press_To_buy overwrites
// them.
void Tradeanel_Scripts::hide_deal() {
  if (PanelSellBuy) PanelSellBuy->SetActive(false);
}

void Tradeanel_Scripts::Press_Close(bool afteropen) {
  // A second call must do nothing, or the game would be resumed twice for the one pause in
  // r_Srtart.
  if (closed_) return;
  closed_ = true;
  // With `afteropen` the squad is selected again, provided it and the game interface still exist.
  if (afteropen)
    if (Squade_Scripts* s = squad())
      if (GameInterface* ui = game_interface()) ui->select_squad(*s);
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

// An open deal is not a step of its own: back closes the whole panel with it.
void Tradeanel_Scripts::back_key() {
  if (Panel_InfoItem && Panel_InfoItem->activeSelf()) HideInfoItem();
  else Press_Close(true);
}

namespace {

// Skips objects that are gone or inactive. The pointers are good only until the side is reloaded
// or the panel closes.
std::vector<Trade_Item_Scripts*> shown(const std::vector<platform::Ref<GameObject>>& list) {
  std::vector<Trade_Item_Scripts*> out;
  for (const auto& o : list)
    if (o && o->activeSelf())
      if (auto* b = o->GetComponent<Trade_Item_Scripts>()) out.push_back(b);
  return out;
}

}  // namespace

std::vector<Trade_Item_Scripts*> Tradeanel_Scripts::my_buttons() const { return shown(ArrayObjInst); }
std::vector<Trade_Item_Scripts*> Tradeanel_Scripts::trader_buttons() const { return shown(ArrayObjInstTrader); }

void Trade_Item_Scripts::OnPointerDown(const platform::PointerEvent& e) {
  if (!MainPanel) return;
  // The box follows the pointer sideways but takes the height of the button's centre, or of the
  // pointer if no centre can be found.
  const auto centre = platform::ui::screen_center(engine(), &gameObject());
  MainPanel->ShowInfoItem(*this, e.screen_pos.x, centre ? centre->y : e.screen_pos.y);
}

void Trade_Item_Scripts::OnPointerUp(const platform::PointerEvent&) {
  if (MainPanel) MainPanel->HideInfoItem();
}

void Trade_Item_Scripts::OnPointerClick(const platform::PointerEvent&) {
  // Real time: the game is paused while the panel is open.
  const double now = engine().time.unscaledTime;
  // Clicks at 10.0 and 10.3 are 0.3 apart, under the interval of 0.4, and open the deal; a click
  // at 10.5 counts as a new first one. lastClick starts at -1000, so the very first click cannot
  // pass as a second.
  if (now - lastClick < interval) {
    if (MainPanel) MainPanel->Press_To_buy(*this);
  } else {
    lastClick = now;
  }
}

// Returns nullptr, with the game not paused, if there is no main script, `trader` has no
// Trader_Scripts, or the template yields no panel.
Tradeanel_Scripts* open_trade_panel(Squade_Scripts& squad, GameObject& trader, const std::string& squad_icon) {
  if (!Loader::msc || !trader.GetComponent<Trader_Scripts>()) return nullptr;
  platform::Scene& scene = squad.scene();
  GameObject* object = scene.Instantiate(kTemplate, sim::interface_root(scene.engine()));
  auto* panel = object ? object->GetComponent<Tradeanel_Scripts>() : nullptr;
  if (!panel) return nullptr;
  // Both handles must be set before r_Srtart, which reads the squad and the trader through them to
  // fill the panel.
  panel->SquadeInformer = &squad.gameObject();
  panel->TraderInformer = &trader;
  panel->r_Srtart(squad_icon);
  return panel;
}

}  // namespace karvell
