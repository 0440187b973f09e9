/*
 * Builds the squad roster and the PDA window that frames it. The roster gathers up to four ranks
 * into one composition, recomputes its price and training time after each change, and hands it to
 * the training queue; a second page sends a mercenary squad, stored as a preference slot, to a
 * chosen location. open_pda creates the window and r_Start pauses the game and opens a tab, so
 * closing has to go through Press_Close_Pda, which resumes it. While the window is open, Update
 * polls for a rewarded advertisement and shows its button once one is ready.
 */
#include "ui/pda_panel.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "ads/ads_script.h"
#include "kit/panel_kit.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "ui/camera_scroll.h"
#include "ui/hud_common.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;

namespace {

// Paid on both reward paths, by claim_5k_reward while the PDA is open and directly by the callback
// after it has closed, so the two cannot drift apart.
constexpr int kInGameAdReward = 10000;
// Keeps the training time and its unit on one line when the summary wraps.
constexpr const char* kNoBreakSpace = "\u00A0";

saveclass& record(platform::Scene& scene) { return ensure_savefile_controller(scene).savedata; }

// Returns a pointer into the player group's own array, or null when there is no group or the rank
// is out of range. Callers use it at once and do not keep it.
const SquadeGroup_Class* rank_of(int rank) {
  const Groups_Scripts* g = hud::player_group();
  if (!g || rank < 0 || rank >= static_cast<int>(g->ArrayWarrior.size())) return nullptr;
  return &g->ArrayWarrior[static_cast<size_t>(rank)];
}

// The flag picks the weapon or the armour table. A missing table or an id outside it gives an
// empty name, so the labels built from it simply show a blank line.
std::string item_name(bool weapon, int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0) return {};
  if (weapon) return id < static_cast<int>(items->all_weapon.size()) ? items->all_weapon[static_cast<size_t>(id)].Name : std::string();
  return id < static_cast<int>(items->all_armore.size()) ? items->all_armore[static_cast<size_t>(id)].Name : std::string();
}

// Whole seconds print without a fraction.
std::string seconds_text(float s) {
  const int whole = static_cast<int>(s);
  // Casting back to float tells whether anything was cut off: 90 prints as "90", 12.5 as "12.5",
  // and 12.04 goes through the one-decimal format and prints as "12.0".
  if (static_cast<float>(whole) == s) return std::to_string(whole);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s));
  return buf;
}

bool operation_runs() { return Loader::lngc && Loader::lngc->OperationPanel; }

void set_text(const platform::Ref<platform::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// Null until the content store is ready; the squad creation below then falls back to weapon and
// armour index 0.
const MercenariesContent* mercenaries(platform::Engine& engine) {
  ContentStore& store = engine.service<ContentStore>();
  return store.ready() ? &store.content().mercenaries : nullptr;
}

}  // namespace

// ---- Rank buttons -----------------------------------------------------------------------------

void Pda_Warrior_Scripts::Reset() {
  // Having no player group counts as locked. With NeedGroupsLevel 3 and a group at level 2, the
  // blocking panel is shown and the required level replaces the rank's statistics; at level 3 the
  // text is left as it was.
  const Groups_Scripts* g = hud::player_group();
  const bool open = g && g->LevelGroup >= NeedGroupsLevel;
  if (BlockPanel) BlockPanel->SetActive(!open);
  if (!open && t_stat_warrior)
    t_stat_warrior->text = hud::caps(engine(), hud::event(51) + " " + std::to_string(NeedGroupsLevel));
}

void Pda_Warrior_Scripts::Prss_to_Warrior() {
  const Groups_Scripts* g = hud::player_group();
  MainScript* msc = hud::main_script();
  if (!g || !msc) return;
  // The level is tested again at the press, so the refusal does not depend on Reset having drawn
  // the blocking panel.
  if (g->LevelGroup < NeedGroupsLevel) {
    msc->show_panel_message(hud::event(9), hud::event(52));
    return;
  }
  if (MainPanelSq) MainPanelSq->Add_warrior_to_New_Squade(WarriorId);
  hud::click();
}

// ---- Roster ---------------------------------------------------------------------------------

CreaterSqClass Pda_SquadePanel_Scripts::empty_composition() {
  CreaterSqClass c;
  c.NameSq = std::string();
  return c;
}

// Each rank carries one icon per icon pack. Without the Loader::lngc object pack 0 is used, and an
// unknown rank or pack gives an empty key.
AssetKey Pda_SquadePanel_Scripts::rank_icon(int rank) {
  const SquadeGroup_Class* r = rank_of(rank);
  const int pack = Loader::lngc ? Loader::lngc->IdPackIcon : 0;
  if (!r || pack < 0 || pack >= static_cast<int>(r->ArrayIcon.size())) return {};
  return r->ArrayIcon[static_cast<size_t>(pack)];
}

void Pda_SquadePanel_Scripts::Start() {
  // The guard makes a repeated call harmless: labels and button states set since the first run are
  // not overwritten.
  if (started_) return;
  started_ = true;
  platform::Engine& e = engine();
  if (btn_merc_open) btn_merc_open->gameObject().SetActive(!operation_runs());
  set_text(t_mercPanel_label, hud::caps_event(e, 149));
  set_text(t_btn_create_merc, hud::caps_event(e, 148));
  set_text(t_weapon_new_squade, hud::caps(e, "<color=#FFCB70>" + hud::event(4) + "</color>"));
  set_text(t_name_new_squade, hud::caps_event(e, 164));
  set_text(t_name_novic, hud::caps_event(e, 39));
  set_text(t_name_regular, hud::caps_event(e, 40));
  set_text(t_name_veteran, hud::caps_event(e, 41));
  set_text(t_name_master, hud::caps_event(e, 42));
  set_text(t_btn_mercpanelshow, hud::caps_event(e, 155));
  set_text(t_btn_warriorspanelshow, hud::caps_event(e, 154));
  set_text(t_subpanel_label_tartget, hud::caps_event(e, 345));
  ReloadSquades();
  // Runs after the labels because it rewrites the squad name and weapon texts to match the current
  // composition.
  UpdateInfo_NowCreatedSquade();
}

void Pda_SquadePanel_Scripts::ReloadSquades() {
  platform::Engine& e = engine();
  // The button's position is also its rank, so button 2 shows the training time, equipment and
  // price of rank 2. A rank without a record keeps its old texts.
  for (int i = 0; i < 4; ++i) {
    Pda_Warrior_Scripts* b = ArrayWarriorBtn[static_cast<size_t>(i)].get();
    const SquadeGroup_Class* r = rank_of(i);
    if (!b) continue;
    if (b->ic_rank) b->ic_rank->sprite = rank_icon(i);
    if (r) {
      set_text(b->t_stat_warrior, hud::caps(e, "<color=gray>" + seconds_text(r->time_to_training) + " " + hud::event(166) +
                                                   "</color>\n<color=gray>" + item_name(true, r->Weapons) +
                                                   "</color>\n<color=gray>" + item_name(false, r->Armores) + "</color>\n"));
      set_text(b->t_price, "<color=silver>" + platform::money(r->PriceWarrior) + "</color> RUB");
    }
    // Has to come after the statistics are written, since for a locked rank it replaces that same
    // text with the required level.
    b->Reset();
  }
}

void Pda_SquadePanel_Scripts::Add_warrior_to_New_Squade(int rank) {
  auto& places = NowCreatedSquade.Warrior_Array_idsrank;
  // Read before the place is filled, because only the first warrior draws a squad name. Later
  // additions keep it, while clearing all places and starting again draws a new one.
  const bool was_empty = std::all_of(places.begin(), places.end(), [](int r) { return r == kNone; });
  // The first free place is taken, so gaps left by removed warriors are filled first: adding rank
  // 1 to {0, kNone, 2, kNone} gives {0, 1, 2, kNone}. A full squad is left unchanged.
  auto free = std::find(places.begin(), places.end(), kNone);
  if (free != places.end()) {
    if (was_empty) {
      NowCreatedSquade.NameSq = MainMethods_Scripts::get_squade_name();
      set_text(t_name_new_squade, hud::caps(engine(), *NowCreatedSquade.NameSq));
      if (btn_create_new_squade) btn_create_new_squade->interactable = true;
    }
    *free = rank;
    hud::click();
  }
  UpdateInfo_NowCreatedSquade();
}

void Pda_SquadePanel_Scripts::Press_to_clean_warrior(int place) {
  if (place < 0 || place >= 4) return;
  int& slot = NowCreatedSquade.Warrior_Array_idsrank[static_cast<size_t>(place)];
  // Tapping an empty place does nothing. Clearing a taken one leaves the other warriors where they
  // are, so a place number keeps matching its icon.
  if (slot == kNone) return;
  slot = kNone;
  hud::click();
  UpdateInfo_NowCreatedSquade();
}

// Recounts everything from the four places instead of adjusting earlier totals, so it can be
// called after any change. Warriors costing 500 and 800 that train for 10 and 12.5 seconds give a
// price of 1300 and a time of 22.5; training times add up, they do not run side by side.
void Pda_SquadePanel_Scripts::UpdateInfo_NowCreatedSquade() {
  platform::Engine& e = engine();
  float time = 0;
  int price = 0, count = 0;
  std::string weapons = "<color=#FFCB70>" + hud::event(4) + "</color>";
  for (int i = 0; i < 4; ++i) {
    const int rank = NowCreatedSquade.Warrior_Array_idsrank[static_cast<size_t>(i)];
    platform::Image* icon = SquadeWarriorCreater[static_cast<size_t>(i)].get();
    if (rank == kNone) {
      if (icon) icon->sprite = NulSq;
      continue;
    }
    if (const SquadeGroup_Class* r = rank_of(rank)) {
      time += r->time_to_training;
      price += r->PriceWarrior;
      weapons += "\n" + item_name(true, r->Weapons);
    }
    ++count;
    if (icon) icon->sprite = rank_icon(rank);
  }
  // The totals are stored in the composition as well as shown, because the composition is what
  // queue_squad_for_training receives.
  NowCreatedSquade.TimeToCreate = time;
  NowCreatedSquade.price = price;
  NowCreatedSquade.warriorscount = count;
  if (count == 0) {
    set_text(t_name_new_squade, hud::caps_event(e, 164));
    if (btn_create_new_squade) btn_create_new_squade->interactable = false;
  } else {
    if (btn_create_new_squade) btn_create_new_squade->interactable = true;
    set_text(t_name_new_squade,
             hud::caps(e, NowCreatedSquade.NameSq.value_or(std::string()) + " <color=silver>" + hud::event(17) + " " +
                              platform::money(price) + " RUB</color> <color=silver>" + hud::event(165) + " " +
                              seconds_text(time) + kNoBreakSpace + hud::event(166) + "</color>"));
  }
  set_text(t_weapon_new_squade, hud::caps(e, weapons));
}

void Pda_SquadePanel_Scripts::Prss_Button_Create_New() {
  MainScript* msc = hud::main_script();
  if (!msc) return;
  hud::click();
  // Stays empty on success. A running operation is tested first, so the queue is not asked at all
  // in that case.
  std::string refused;
  if (operation_runs()) {
    refused = hud::event(288);
  } else if (Creater_Scripts* queue = Creater_Scripts::of(scene())) {
    refused = queue_squad_for_training(*queue, NowCreatedSquade);
  } else {
    return;
  }
  // A refusal returns before the composition is reset, so the player's chosen warriors remain for
  // another try.
  if (!refused.empty()) {
    msc->show_panel_message(hud::event(9), refused);
    return;
  }
  if (PanelMain) {
    PanelMain->UpdateMoney();
    PanelMain->update_population();
  }
  NowCreatedSquade = empty_composition();
  UpdateInfo_NowCreatedSquade();
}

void Pda_SquadePanel_Scripts::Press_Show_MySquadePanel() {
  hud::click();
  if (Btn_squademy_open) Btn_squademy_open->interactable = false;
  if (btn_merc_open) btn_merc_open->interactable = true;
  if (Panel_Squade) Panel_Squade->SetActive(true);
  if (Panel_sq_create) Panel_sq_create->SetActive(true);
  if (Panel_Merc) Panel_Merc->SetActive(false);
}

void Pda_SquadePanel_Scripts::Press_Show_MercSquadePanel() {
  hud::click();
  if (Btn_squademy_open) Btn_squademy_open->interactable = true;
  if (btn_merc_open) btn_merc_open->interactable = false;
  // The target choice is hidden along with the roster, so a mercenary slot has to be tapped again
  // before a location can be picked.
  for (auto* p : {&Panel_Squade, &Panel_sq_create, &subPanel_merc_target})
    if (*p) (*p)->SetActive(false);
  if (Panel_Merc) Panel_Merc->SetActive(true);
  LoadMercInfo();
}

void Pda_SquadePanel_Scripts::LoadMercInfo() {
  platform::Engine& e = engine();
  if (DroplistLocals) {
    DroplistLocals->ClearOptions();
    std::vector<std::string> names;
    // A null location still adds an empty name, which keeps list positions equal to the index
    // later given to sim::local.
    for (Local_Scripts* l : sim::locals()) names.push_back(l ? hud::caps(e, l->NameLocal) : std::string());
    names.push_back(hud::caps_event(e, 82));
    DroplistLocals->AddOptions(names);
    // The last entry stands for no choice. With five locations they take positions 0 to 4 and the
    // extra entry sits at 5, selected here without raising a change event.
    DroplistLocals->SetValueWithoutNotify(static_cast<int>(names.size()) - 1);
    DroplistLocals->RefreshShownValue();
  }
  if (btn_create_merc_squade) btn_create_merc_squade->interactable = false;
  if (t_merc_null) t_merc_null->gameObject().SetActive(true);
  MainScript* msc = hud::main_script();
  for (size_t n = 0; n < ArrayMercs.size(); ++n) {
    platform::Button* b = ArrayMercs[n].get();
    if (!b) continue;
    b->interactable = false;
    auto* icon = b->gameObject().FindChild("icon");
    auto* img = icon ? icon->GetComponent<platform::Image>() : nullptr;
    const std::optional<int> level = pref::mercenary_in_slot(e.prefs(), static_cast<int>(n));
    // The icon is cleared before the slot is examined, so a slot used up since the last visit does
    // not keep its old picture.
    if (img) img->sprite = NulSq;
    if (!level) continue;
    // A stored level with no matching icon keeps the blank picture, but its button still becomes
    // usable.
    if (img && msc && *level >= 0 && *level < static_cast<int>(msc->merc_lvl_icons.size()))
      img->sprite = msc->merc_lvl_icons[static_cast<size_t>(*level)];
    b->interactable = true;
    if (t_merc_null) t_merc_null->gameObject().SetActive(false);
  }
}

void Pda_SquadePanel_Scripts::Press_to_MercSquade(int slot) {
  hud::click();
  NowMercSqEnable = slot;
  if (subPanel_merc_target) subPanel_merc_target->SetActive(true);
  // The list may still hold a location picked for another slot, so the button state is worked out
  // again from the current value.
  SelectLocalIndpl();
}

void Pda_SquadePanel_Scripts::SelectLocalIndpl() {
  if (!btn_create_merc_squade || !DroplistLocals) return;
  // Any entry but the last is a real location: with six options, values 0 to 4 enable the button
  // and 5 disables it.
  btn_create_merc_squade->interactable = DroplistLocals->value() < static_cast<int>(DroplistLocals->options.size()) - 1;
}

void Pda_SquadePanel_Scripts::Press_Create_MercSquade() {
  platform::Engine& e = engine();
  MainScript* msc = hud::main_script();
  const int player = sim::player_group_id();
  const std::optional<int> level = pref::mercenary_in_slot(e.prefs(), NowMercSqEnable);
  Local_Scripts* target = DroplistLocals ? sim::local(DroplistLocals->value()) : nullptr;
  std::vector<GameObject*> exits;
  if (msc)
    for (const auto& way : msc->WaysOnSector)
      if (way) exits.push_back(way.get());
  // Everything the order needs is checked before anything is created, so a failed check changes
  // neither the sector nor the stored slot.
  if (!msc || !level || !target || exits.empty()) return;
  hud::click();

  CreaterSqClass c;
  // The squad is built as four warriors of rank 2; their weapon, armour, icon and name are
  // replaced further down according to the mercenary level.
  c.Warrior_Array_idsrank = {2, 2, 2, 2};
  c.warriorscount = 4;
  c.NameSq = MainMethods_Scripts::get_squade_name();
  const platform::Vec2 spawn = exits[static_cast<size_t>(e.random().Range(0, static_cast<int>(exits.size()) - 1))]->position();
  const platform::Vec2 to = platform::map_to_ground(target->gameObject().position());
  Squade_Scripts* squad = msc->create_new_squade(c, player, {spawn.x, spawn.y, 0}, {to.x, 0, to.y}, false);
  // Leaving here keeps the slot, because its preference key is deleted only at the end.
  if (!squad) return;
  squad->PlNameSq = MainMethods_Scripts::get_squade_name();
  const InventItem_Class stock[] = {{"Equip", 1, 4}, {"Equip", 3, 3}, {"Equip", 5, 2}, {"Equip", 8, 1}};
  for (size_t i = 0; i < 4; ++i) {
    // Overwrites the items the new squad already has and appends the rest. An inventory of two has
    // both replaced and gains two more; anything past the fourth entry stays.
    if (i < squad->Inventory.size()) squad->Inventory[i] = stock[i];
    else squad->Inventory.push_back(stock[i]);
  }
  const int L = *level;
  // Stored one higher than the level, so level 0 is tagged 1.
  squad->merc_tag = L + 1;
  const MercenariesContent* mercs = mercenaries(e);
  const bool known = mercs && L >= 0 && L < static_cast<int>(mercs->levels.size());
  for (Warrior_Scripts* w : squad->living_warriors()) {
    w->Index_Weapon = known ? mercs->levels[static_cast<size_t>(L)].weapon : 0;
    w->Index_Armore = known ? mercs->levels[static_cast<size_t>(L)].armour : 0;
    // The refresh calls follow the index assignments, since they are what bring the warrior in
    // line with the new armour and weapon.
    w->Refresh_Armore();
    w->Refresh_Weapon();
    if (L >= 0 && L < static_cast<int>(msc->merc_lvl_icons.size())) w->IconNPC = msc->merc_lvl_icons[static_cast<size_t>(L)];
    w->NameWarrior = hud::event(128);
  }
  // Done after the loop so that the squad's icons are refreshed with the mercenary pictures
  // already assigned.
  squad->refresh_icons();
  if (Warrior_Scripts* first = squad->living_warriors().empty() ? nullptr : squad->living_warriors().front())
    if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) cam->LootAtObject(&first->gameObject());
  msc->SendFastMessage(msc->time_header() + hud::event(201));
  msc->Add_New_Message_in_Histroy(hud::event(202));
  // The slot is spent only once the squad exists. LoadMercInfo then finds no level under it and
  // leaves its button disabled.
  e.prefs().DeleteKey(pref::merc(NowMercSqEnable));
  if (PanelMain) PanelMain->Press_Close_Pda();
}

// ---- The PDA frame ------------------------------------------------------------------------

pda_panel_Scripts* pda_panel_Scripts::of(platform::Engine& engine) { return engine.scene().FindObjectOfType<pda_panel_Scripts>(); }

// Called by open_pda straight after the window is created. It pauses the game, fills the frame and
// opens the requested tab.
void pda_panel_Scripts::r_Start(PdaTab tab) {
  platform::Engine& e = engine();
  hud::pause(e);
  if (MainScript* msc = hud::main_script()) {
    MGC = msc->MGC;
    set_text(t_time, msc->GetNowTime());
  }
  set_text(t_label_watch_ad, hud::caps_event(e, 78));
  set_text(t_sq_btn_create, hud::caps_event(e, 36));
  set_text(t_btn_info, hud::caps_event(e, 369));
  set_text(t_btn_contact, hud::caps_event(e, 25));
  set_text(t_btn_journal, hud::caps_event(e, 26));
  UpdateMoney();
  // On the first opening there is no current page for reenable_current_panel to hide, so all four
  // are switched off here first.
  for (GameObject* page : {panel_info.get(), panel_squades.get(), panel_contact.get(), panel_journal.get()})
    if (page) page->SetActive(false);
  switch (tab) {
    case PdaTab::Info: reenable_current_panel(panel_info.get(), btn_info.get()); break;
    case PdaTab::Squads: reenable_current_panel(panel_squades.get(), btn_squades.get()); break;
    case PdaTab::Contacts: reenable_current_panel(panel_contact.get(), btn_contact.get()); break;
    case PdaTab::Journal: reenable_current_panel(panel_journal.get(), btn_journal.get()); break;
  }
  update_population();
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(false);
  Ads_Script& ads = ensure_ads_service(scene());
  // Polling starts if the advertisement service is already initialised or if this attempt reports
  // success; otherwise Update does nothing.
  check_ads = ads.IsInitial ? true : ads.initialization();
}

void pda_panel_Scripts::Update() {
  if (!check_ads) return;
  // Unscaled time keeps the countdown moving whatever the time scale, which matters because the
  // game is paused while the PDA is open.
  time_to_ad_check -= engine().time.unscaledDeltaTime;
  if (time_to_ad_check > 0) return;
  time_to_ad_check = 5;
  check_ad();
}

void pda_panel_Scripts::check_ad() {
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads || !ads->RewardIngame5kIsReady) return;
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(true);
  // Polling ends once the button is offered; press_watch_ad_5k starts it again.
  check_ads = false;
}

void pda_panel_Scripts::UpdateMoney() {
  set_text(t_money, " <color=silver>" + platform::money(hud::player_money()) + "</color> RUB");
}

void pda_panel_Scripts::update_population() {
  const saveclass& rec = record(scene());
  set_text(t_label_population, std::to_string(rec.current_warriors_count) + "/" + std::to_string(rec.max_warriors_count));
}

// Shows one page and disables its button, so the open tab cannot be pressed again. The old page
// and button are restored first, which leaves the right state even when the same page is passed
// twice.
void pda_panel_Scripts::reenable_current_panel(GameObject* page, platform::Button* button) {
  if (current_panel) current_panel->SetActive(false);
  if (current_button) current_button->interactable = true;
  current_panel = page;
  current_button = button;
  if (page) page->SetActive(true);
  if (button) button->interactable = false;
  hud::click();
}

void pda_panel_Scripts::press_info_panel() { reenable_current_panel(panel_info.get(), btn_info.get()); }
void pda_panel_Scripts::press_squades_panel() { reenable_current_panel(panel_squades.get(), btn_squades.get()); }
void pda_panel_Scripts::press_contact_panel() { reenable_current_panel(panel_contact.get(), btn_contact.get()); }
void pda_panel_Scripts::press_journal_panel() { reenable_current_panel(panel_journal.get(), btn_journal.get()); }

void pda_panel_Scripts::press_watch_ad_5k() {
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads) return;
  hud::click();
  // The reward may come after the PDA has closed: the money is the group's either way.
  platform::Ref<pda_panel_Scripts> self = this;
  // The callback holds a reference it can test instead of a bare this. If the window still exists
  // the money label is redrawn too; otherwise only the money is added.
  ads->ShowRewarded5kAd([self] {
    if (self) self->claim_5k_reward();
    else if (MainScript* msc = hud::main_script()) msc->AddMoney(kInGameAdReward, msc->player_group_id());
  });
  if (btn_watchad_5k) btn_watchad_5k->gameObject().SetActive(false);
  // The button is hidden and polling restarts with a full five-second wait, so another
  // advertisement can be offered in the same visit.
  check_ads = true;
  time_to_ad_check = 5;
}

void pda_panel_Scripts::claim_5k_reward() {
  if (MainScript* msc = hud::main_script()) msc->AddMoney(kInGameAdReward, msc->player_group_id());
  UpdateMoney();
}

void pda_panel_Scripts::Press_Close_Pda() {
  hud::click();
  // Undoes the pause made in r_Start. Destroying the window by another route would skip this step.
  hud::resume(engine());
  scene().Destroy(&gameObject());
}

pda_panel_Scripts* open_pda(platform::Engine& engine, PdaTab tab) {
  // Returns null without creating a window when either loader object is missing. Null also comes
  // back if the template cannot be created or lacks the component, so callers must test the
  // result.
  if (!Loader::lngc || !Loader::msc) return nullptr;
  GameObject* o = engine.scene().Instantiate("PdaPanel", sim::interface_root(engine));
  auto* pda = o ? o->GetComponent<pda_panel_Scripts>() : nullptr;
  if (pda) pda->r_Start(tab);
  return pda;
}

}  // namespace karvell
