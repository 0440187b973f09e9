/*
 * Runs the inventory panel of one squad: equipping warriors, using items, wearing artifacts,
 * renaming, dismissing and hiring. open_inventory_panel clones the template and calls
 * Start_Inventory, which pauses the game and fills the widgets; Press_Close_Invent is its
 * counterpart and resumes the game. Item buttons copy an entry's id, tag and index, so
 * RefreshInvent must rebuild them after the inventory changes. A double click reaches Use, which
 * puts the item to work before it takes a unit off the stock. Squad and shown warrior are looked
 * up again for each action, since either may be gone by then.
 */
#include "items/inventory_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hazards/artifact_effect.h"
#include "items/item_info_box.h"
#include "items/item_view.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "sim/voice_pref.h"
#include "units/seams.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTemplate = "Inventory";
constexpr const char* kItemTemplate = "Inventory_Item";
constexpr float kArmourIconInset = 10;

MainScript* msc() { return Loader::msc.get(); }

void panel_message(int body) {
  if (MainScript* m = msc()) m->show_panel_message(MainScript::event_text(9), MainScript::event_text(body));
}

// Takes a pointer to member so that the clip is read only when a voice object is loaded; otherwise
// the result is an empty string.
std::string voice_clip(std::string VoicePref_Scripts::*clip) {
  VoicePref_Scripts* voice = Loader::Voice.get();
  return voice ? voice->*clip : std::string();
}

// The id is checked with exists before it becomes an index, so an unknown id gives null and
// callers show an empty icon and name.
const Weapon_Class* weapon_record(int id) {
  const Items* items = Loader::itmc;
  return items && items->exists(kTagWeapon, id) ? &items->all_weapon[static_cast<size_t>(id)] : nullptr;
}

const Armore_Class* armour_record(int id) {
  const Items* items = Loader::itmc;
  return items && items->exists(kTagArmore, id) ? &items->all_armore[static_cast<size_t>(id)] : nullptr;
}

saveclass* save_record(platform::Scene& scene) { return &ensure_savefile_controller(scene).savedata; }

// One line of the artifact sums: "<label> <colour>[+]value</color><unit>\n".
void art_line(std::string& out, int label, int value, bool good, bool plus, const char* unit, bool newline = true) {
  // Use plus only for values above zero. A negative value brings its own minus sign from
  // to_string, so plus with -5 would print +-5.
  out += MainScript::event_text(label) + " <color=" + (good ? "#99FF9C" : "#FFCB70") + ">" + (plus ? "+" : "") +
         std::to_string(value) + "</color>" + unit + (newline ? "\n" : "");
}

}  // namespace

Squade_Scripts* Inventory_Scripts::squad() const {
  return SquadeInformer ? SquadeInformer->GetComponent<Squade_Scripts>() : nullptr;
}

// A warrior can be dead while his object still exists, so both are checked. Callers must be ready
// for null.
Warrior_Scripts* Inventory_Scripts::selected() const {
  if (!NowWarrior) return nullptr;
  auto* w = NowWarrior->GetComponent<Warrior_Scripts>();
  return w && w->is_living() ? w : nullptr;
}

// Callers must return right after this, because it closes the panel and hands its object over for
// destruction.
void Inventory_Scripts::squad_gone() {
  panel_message(76);
  Press_Close_Invent(false);
}

void Inventory_Scripts::Start_Inventory(GameObject& SquadeInformers) {
  sim::pause_game(engine());
  SquadeInformer = &SquadeInformers;
  // Two thirds of the screen width: a width of 1920 gives 1280. ShowInfoItem passes it on for
  // placing the info box.
  HSFX = static_cast<float>(engine().screen_width) / 1.5f;
  for (auto* bar : {sl_hp.get(), Sl_rad.get(), sl_hung.get(), sl_all_health.get()})
    if (bar) bar->gameObject().SetActive(true);
  show_squad_info();
  if (t_rekrut_labelpanel) t_rekrut_labelpanel->text = caps(engine(), MainScript::event_text(346));
  if (t_btn_dlete_unit) t_btn_dlete_unit->text = caps(engine(), MainScript::event_text(370));
  HideInfoItem();
  if (Panel_editName) Panel_editName->SetActive(false);
  if (Panel_added_warrior) Panel_added_warrior->SetActive(false);
  if (Pnl_info_statarmwpn) Pnl_info_statarmwpn->SetActive(false);

  Squade_Scripts* s = squad();
  int first = -1;
  for (int i = 0; i < kSquadSlots; ++i) {
    Warrior_Scripts* w = s ? s->warrior(i) : nullptr;
    if (auto& portrait = warrior_portraits[static_cast<size_t>(i)]) {
      portrait->sprite = w ? w->IconNPC : std::string("hud/hire");
      portrait->color = w ? platform::Color{1, 1, 1, 1} : platform::Color{1, 1, 1, 0.45f};
    }
    if (w && first < 0) first = i;
  }
  // first is the lowest filled slot. With no warrior at all it stays -1 and the call is skipped,
  // since opening an empty slot would bring up the hiring box.
  if (first >= 0) open_need_warrior(first);
  update_health();
  RefreshInvent();
  ReloadArtContainerInfo();
  // Update does nothing until work is set, so the timed refresh of the bars starts only when the
  // panel is filled.
  work = true;
  play_interface_clip(ac_open);
}

void Inventory_Scripts::show_squad_info() {
  Squade_Scripts* s = squad();
  MainScript* m = msc();
  const Groups_Scripts* group = m ? m->player_group() : nullptr;
  if (t_squade_info)
    t_squade_info->text = caps(engine(), MainScript::event_text(7) + " <color=#FFCB70>" + (group ? group->Name_Groups : "") +
                                             "</color>\n<color=#FFCB70>" + (s ? s->PlNameSq : "") + "</color>");
  if (Warrior_Scripts* w = selected(); w && t_warrior_name) t_warrior_name->text = caps(engine(), w->NameWarrior);
}

// Several paths can close the same panel, so closed_ lets only the first call through and keeps
// pause and resume paired. Showafter decides whether the interface selects the squad again: hiring
// and the back key pass true, while a dismissal, a detector and a pda pass false.
void Inventory_Scripts::Press_Close_Invent(bool Showafter) {
  if (closed_) return;
  closed_ = true;
  work = false;
  if (Squade_Scripts* s = squad()) {
    s->sq_refresh_movespeed();
    if (Showafter)
      if (GameInterface* ui = game_interface()) ui->select_squad(*s);
  }
  play_interface_clip(ac_close);
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

// cur_war follows every call, but NowIdWarrior moves only to a slot that holds a warrior. An empty
// slot leaves the shown warrior in place and opens the hiring box. With warrior 0 shown and empty
// slot 2 opened, cur_war and IdWarriorBuys become 2 while NowIdWarrior stays 0, and close_hiring
// later sets cur_war back to 0.
void Inventory_Scripts::open_need_warrior(int IdWarrior) {
  cur_war = IdWarrior;
  Squade_Scripts* s = squad();
  Warrior_Scripts* w = s ? s->warrior(IdWarrior) : nullptr;
  if (w) {
    NowWarrior = &w->gameObject();
    NowIdWarrior = IdWarrior;
    for (int i = 0; i < kSquadSlots; ++i) {
      auto& b = Warriror_Btn[static_cast<size_t>(i)];
      if (!b) continue;
      // The button of the shown warrior cannot be pressed; the others stay active, empty places
      // included, as those lead to hiring.
      b->interactable = i != IdWarrior;
      if (auto* frame = b->gameObject().GetComponent<platform::Image>()) frame->sprite = i == IdWarrior ? "ui/slot_selected" : "ui/slot";
    }
    if (t_warrior_name) t_warrior_name->text = caps(engine(), w->NameWarrior);
    Refresh_Weapon_armore_info();
    return;
  }
  IdWarriorBuys = IdWarrior;
  if (Panel_added_warrior) {
    Panel_added_warrior->SetActive(true);
    Panel_added_warrior->SetAsLastSibling();
    for (const auto& entry : hiring_entries)
      if (entry) entry->first_shown();
  }
}

void Inventory_Scripts::Press_To_Warrior(int id_war_toopen) {
  if (!squad()) {
    squad_gone();
    return;
  }
  open_need_warrior(id_war_toopen);
  if (MainScript* m = msc()) m->play_effect(m->ac_click);
}

void Inventory_Scripts::close_hiring() {
  if (Panel_added_warrior) Panel_added_warrior->SetActive(false);
  // Back on the shown warrior: the dismiss button must act on him, not on the empty place
  // that opened the hiring box (where it would silently do nothing).
  cur_war = NowIdWarrior;
}

// Closes the innermost layer first: one press leaves the hiring box, the next leaves the panel and
// selects the squad again.
void Inventory_Scripts::back_key() {
  if (Panel_added_warrior && Panel_added_warrior->activeSelf()) close_hiring();
  else Press_Close_Invent(true);
}

void Inventory_Scripts::Refresh_Weapon_armore_info() {
  Warrior_Scripts* w = selected();
  if (!w) return;
  const Weapon_Class* W = weapon_record(w->Index_Weapon);
  const Armore_Class* A = armour_record(w->Index_Armore);
  if (Icon_Weapon) Icon_Weapon->sprite = W ? W->Icon : std::string();
  if (Icon_Armore) Icon_Armore->sprite = A ? A->Icon : std::string();
  if (sl_hp) sl_hp->SetValueWithoutNotify(static_cast<float>(w->Health));
  if (t_name_weapon)
    t_name_weapon->text = caps(engine(), MainScript::event_text(4) + " <color=#FFCB70>" + (W ? W->Name : "") + "</color>");
  if (t_name_armore)
    t_name_armore->text = caps(engine(), MainScript::event_text(5) + " <color=#FFCB70>" + (A ? A->Name : "") + "</color>");
  // Without a weapon record the previous numbers stay, because the first line divides by the
  // weapon's Speed.
  if (t_stat && W) {
    // The warrior's own damage, artifact and perk bonuses included, per second of the weapon.
    const int dps = static_cast<int>(std::floor(static_cast<float>(w->Damage_Weapon) / W->Speed));
    // One value per line: damage per second, speed class, range, then the three protections in
    // percent. A damage of 25 with a Speed of 2 gives 12.5 and is shown as 12.
    t_stat->text = std::to_string(dps) + "\n" + MainScript::event_text(W->SpeedClass) + "\n" + std::to_string(W->Range) + "\n" +
                   std::to_string(w->Armore) + "%\n" + std::to_string(w->RadResist) + "%\n" + std::to_string(w->MutantArmore) + "%";
  }
  if (t_info_statarmwpn) {
    MainScript* m = msc();
    t_info_statarmwpn->text = m ? caps(engine(), m->GetDescript_Items(w->Index_Weapon, kTagWeapon) + "\n\n" +
                                                    m->GetDescript_Items(w->Index_Armore, kTagArmore))
                                : std::string();
  }
}

// Rebuilds the item buttons from the squad's inventory. Pf_cont is spared in the removal because
// its position is the origin of the new grid.
void Inventory_Scripts::RefreshInvent() {
  if (!InventRc || !Pf_cont) return;
  for (GameObject* child : std::vector<GameObject*>(InventRc->children()))
    if (child != Pf_cont.get() && child->GetComponent<Inventory_Item_Scripts>()) scene().Destroy(child);
  Squade_Scripts* s = squad();
  if (!s) return;

  ItemGridRules rules;
  rules.offset = offset;
  rules.line_size = LineSize;
  rules.cell = size_cells;
  rules.armour_extra = 4;
  rules.armour_break_before = static_cast<float>(offset) + 70;
  rules.armour_break_after = static_cast<float>(offset) + 70;
  rules.known_tags_only = true;
  const platform::Vec2 origin = platform::ui::rect(Pf_cont.get())->anchoredPosition;
  const ItemGrid grid = lay_out_item_grid(s->Inventory, origin, rules);

  for (const ItemGridCell& cell : grid.cells) {
    const InventItem_Class& entry = s->Inventory[cell.entry];
    GameObject* object = scene().Instantiate(kItemTemplate, InventRc.get());
    if (!object) continue;
    object->name = "item_" + std::to_string(cell.entry);
    auto* rt = platform::ui::rect(object);
    // Anchors and pivot sit in the top left corner, so a cell's position is that of the button's
    // own top left corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = cell.at;
    rt->sizeDelta = cell.size;
    auto* b = object->GetComponent<Inventory_Item_Scripts>();
    b->MainPanel = this;
    b->Id = entry.Id;
    b->TagItem = entry.TagItem;
    b->CountItems = entry.CountItems;
    // The index into Inventory is what Delete works with, so a button fits its entry only until
    // the inventory changes and the list has to be rebuilt.
    b->NumInInvent = static_cast<int>(cell.entry);
    if (b->t_count) b->t_count->text = std::to_string(entry.CountItems);
    if (b->Icn) {
      b->Icn->sprite = item_icon(entry.TagItem, entry.Id);
      if (cell.armour)
        platform::ui::rect(&b->Icn->gameObject())->stretch(kArmourIconInset, kArmourIconInset, kArmourIconInset, kArmourIconInset);
    }
  }
  // The grid grows downward into negative y, hence the absolute value. With grid.y at -500 the
  // content becomes 800 high, which leaves 300 of free space below the last row.
  platform::ui::rect(InventRc.get())->sizeDelta.y = std::abs(grid.y) + 300;
}

// Adds up the artifacts in the squad's slots, hands the sums to the warriors and prints them. The
// sums are built from zero on each call, so it can be run again after any change to ArtArray.
void Inventory_Scripts::ReloadArtContainerInfo() {
  Squade_Scripts* s = squad();
  if (!s) return;
  const Items* items = Loader::itmc;
  int arm = 0, res = 0, dmg = 0, mut = 0, rad = 0, hel = 0, hun = 0, filled = 0;
  for (int i = 0; i < kArtSlots; ++i) {
    const int id = s->ArtArray[static_cast<size_t>(i)];
    platform::Image* icon = artefact_icons[static_cast<size_t>(i)].get();
    // An id that the item tables do not know is treated like an empty slot: its icon is hidden and
    // it adds nothing to the sums.
    if (id == kNone || !items || !items->exists(kTagArt, id)) {
      if (icon) icon->gameObject().SetActive(false);
      continue;
    }
    const Artifact_Class& a = items->all_artifact[static_cast<size_t>(id)];
    if (icon) {
      icon->sprite = a.Icon;
      icon->gameObject().SetActive(true);
    }
    arm += a.Arm_added_removed;
    res += a.Res_added_removed;
    dmg += a.WeaponDamage_Aded;
    mut += a.Mut_armore_added;
    rad += a.Rad_added_removed;
    hel += a.Hel_added;
    hun += a.Hun_added_removed;
    ++filled;
  }
  // Called before the early return below, so a squad without artifacts passes on seven zeros when
  // its last one has been taken out.
  s->AddedArtEffectToWarriors(arm, res, dmg, mut, rad, hel, hun);
  // Must follow the bonuses, since the stat lines show the warrior's values with them included.
  Refresh_Weapon_armore_info();
  if (filled == 0) {
    if (t_art_stat) t_art_stat->text.clear();
    if (t_art_stat_b) t_art_stat_b->text.clear();
    if (auto* effect = s->gameObject().GetComponent<Artifact_EffectSquade_Scripts>()) scene().DestroyComponent(effect);
    return;
  }
  std::string a, b;
  // The colour follows the benefit, not the sign. A rad of -3 prints a green -3/m, because less
  // radiation is good, while a hun of 2 prints an amber +2/m. A sum of zero prints no line.
  if (arm >= 1) art_line(a, 5, arm, true, true, "%");
  if (arm < 0) art_line(a, 5, arm, false, false, "%");
  if (hel > 0) art_line(a, 157, hel, true, true, "/m");
  if (hun < 0) art_line(a, 172, hun, true, false, "/m");
  if (hun > 0) art_line(a, 172, hun, false, true, "/m");
  if (mut > 0) art_line(a, 171, mut, true, true, "%");
  if (rad < 0) art_line(b, 69, rad, true, false, "/m");
  if (rad > 0) art_line(b, 69, rad, false, true, "/m");
  if (res > 0) art_line(b, 34, res, true, true, "%");
  if (res < 0) art_line(b, 34, res, false, false, "%");
  // The damage line closes the second column, so it goes without a line break.
  if (dmg > 0) art_line(b, 174, dmg, true, true, "", false);
  if (t_art_stat) t_art_stat->text = caps(engine(), a);
  if (t_art_stat_b) t_art_stat_b->text = caps(engine(), b);
}

// Puts the item on the shown warrior and returns the old one to the stock; the unit of the new
// item is taken off by the caller, Use. With weapon 3 in hand and id 7 chosen, the warrior gets 7,
// one unit of 3 is added, and Use then removes one unit of 7.
void Inventory_Scripts::equip(bool weapon, int id) {
  Squade_Scripts* s = squad();
  MainScript* m = msc();
  if (!s || !m) {
    squad_gone();
    return;
  }
  Warrior_Scripts* w = selected();
  if (!w) return;
  // slot is a reference into the warrior, so the assignment below equips him directly. The old id
  // has to be saved first.
  int& slot = weapon ? w->Index_Weapon : w->Index_Armore;
  const int old = slot;
  slot = id;
  if (weapon) w->Refresh_Weapon();
  else w->Refresh_Armore();
  Refresh_Weapon_armore_info();
  // Id 0 in the slot gives nothing back to the stock, so the list needs no rebuild here.
  if (old == 0) return;
  m->addItemToSquade(*SquadeInformer, std::string(weapon ? kTagWeapon : kTagArmore), old, 1);
  RefreshInvent();
}

void Inventory_Scripts::DblClcToWeapon(int IdWpn) { equip(true, IdWpn); }
void Inventory_Scripts::DblClcToArmore(int IdWArm) { equip(false, IdWArm); }

void Inventory_Scripts::Press_to_Artifact(int IdBttn) {
  Squade_Scripts* s = squad();
  MainScript* m = msc();
  if (!s || !m) {
    squad_gone();
    return;
  }
  if (IdBttn < 0 || IdBttn >= kArtSlots) return;
  // slot refers into ArtArray, so it may be set to kNone only after addItemToSquade has been given
  // its id. The sums are then rebuilt without this artifact.
  int& slot = s->ArtArray[static_cast<size_t>(IdBttn)];
  if (slot == kNone) return;
  m->addItemToSquade(*SquadeInformer, std::string(kTagArt), slot, 1);
  slot = kNone;
  if (auto& icon = artefact_icons[static_cast<size_t>(IdBttn)]) icon->sprite.clear();
  m->play_effect(m->ac_click);
  ReloadArtContainerInfo();
  RefreshInvent();
}

void Inventory_Scripts::ShowInfoItem(const Inventory_Item_Scripts& Item, float PosX, float PosY) {
  show_item_info(engine(), Panel_InfoItem.get(), t_info_name_item.get(), t_info_descr.get(), Item.Id, Item.TagItem, HSFX,
                 PosX, PosY);
}

void Inventory_Scripts::HideInfoItem() {
  if (Panel_InfoItem) Panel_InfoItem->SetActive(false);
}

// Both fields start with the current names, so saving an unedited field writes the same name back.
void Inventory_Scripts::Press_changeName() {
  Squade_Scripts* s = squad();
  if (inp_cnhangename) inp_cnhangename->set_text(s ? s->PlNameSq : std::string());
  Warrior_Scripts* w = selected();
  if (inp_change_warname) inp_change_warname->set_text(w ? w->NameWarrior : std::string());
  if (MainScript* m = msc()) m->play_effect(m->ac_click);
  if (Panel_editName) {
    Panel_editName->SetActive(true);
    Panel_editName->SetAsLastSibling();
  }
}

void Inventory_Scripts::Press_Save_Name() {
  if (MainScript* m = msc()) m->play_effect(m->ac_click);
  Squade_Scripts* s = squad();
  if (!s) {
    squad_gone();
    return;
  }
  if (inp_cnhangename) s->PlNameSq = inp_cnhangename->text();
  if (Warrior_Scripts* w = selected(); w && inp_change_warname) w->NameWarrior = inp_change_warname->text();
  if (Panel_editName) Panel_editName->SetActive(false);
  show_squad_info();
}

void Inventory_Scripts::DownToStat() {
  if (!Pnl_info_statarmwpn) return;
  Pnl_info_statarmwpn->SetActive(true);
  Pnl_info_statarmwpn->SetAsLastSibling();
}

void Inventory_Scripts::UpToStat() {
  if (Pnl_info_statarmwpn) Pnl_info_statarmwpn->SetActive(false);
}

// Acts on cur_war, the slot last opened. The panel closes without selecting the squad again, as it
// may just have lost its last warrior.
void Inventory_Scripts::press_delete_selected_warrior() {
  Squade_Scripts* s = squad();
  if (!s) return;
  if (s->commander_tag == 1 && cur_war == 0) {
    panel_message(371);
    return;
  }
  Warrior_Scripts* w = s->warrior(cur_war);
  if (!w) return;
  s->DestroyMe(*w);
  save_record(scene())->current_warriors_count -= 1;
  Press_Close_Invent(false);
}

// Compares the summed Health of the living with kFullHealth for each of them, so the dead drop out
// of both numbers. Three living warriors give a maximum of 3 * kFullHealth.
void Inventory_Scripts::update_health() {
  Squade_Scripts* s = squad();
  if (!s) {
    work = false;
    return;
  }
  const std::vector<Warrior_Scripts*> warriors = s->living_warriors();
  now_halth = 0;
  for (const Warrior_Scripts* w : warriors) now_halth += w->Health;
  full_health = kFullHealth * static_cast<int>(warriors.size());
  if (sl_all_health) {
    // With no living warrior the maximum would be 0; 1 keeps the bar's range from being empty.
    sl_all_health->maxValue = static_cast<float>(std::max(full_health, 1));
    sl_all_health->SetValueWithoutNotify(static_cast<float>(now_halth));
  }
  if (Sl_rad) Sl_rad->SetValueWithoutNotify(static_cast<float>(s->Radiation));
  if (sl_hung) sl_hung->SetValueWithoutNotify(static_cast<float>(s->Hunger));
  if (Warrior_Scripts* w = selected(); w && sl_hp) sl_hp->SetValueWithoutNotify(static_cast<float>(w->Health));
  // Once nobody has health left, the timed refresh ends.
  if (now_halth <= 0) work = false;
}

void Inventory_Scripts::Update() {
  if (!work) return;
  // The fixed step goes on while the game is paused, so the bars follow what the panel changes.
  time_to_up -= engine().time.fixedDeltaTime;
  if (time_to_up > 0) return;
  // The bars are refreshed about every 0.2 seconds of fixed steps; with a step of 0.02 that is
  // roughly every tenth call.
  time_to_up = 0.2f;
  update_health();
}

// Skips Pf_cont and the buttons that RefreshInvent has already given up but that may still be
// listed as children.
std::vector<Inventory_Item_Scripts*> Inventory_Scripts::buttons() const {
  std::vector<Inventory_Item_Scripts*> out;
  if (!InventRc) return out;
  for (GameObject* child : InventRc->children())
    if (child != Pf_cont.get() && !child->destroyed() && child->activeSelf())
      if (auto* b = child->GetComponent<Inventory_Item_Scripts>()) out.push_back(b);
  return out;
}

// Takes one unit off the entry this button stands for. An index outside the inventory does
// nothing, which covers a list that has become shorter since the button was made.
void Inventory_Item_Scripts::Delete() {
  Inventory_Scripts* panel = MainPanel.get();
  Squade_Scripts* s = panel ? panel->squad() : nullptr;
  if (!s || NumInInvent < 0 || NumInInvent >= static_cast<int>(s->Inventory.size())) return;
  if (MainScript* m = msc()) {
    const InventItem_Class key = s->Inventory[static_cast<size_t>(NumInInvent)];  // the removal may erase the entry
    m->DeleteitemfromSquade(*panel->SquadeInformer, 1, key.Id, key.TagItem);
  }
}

void Inventory_Item_Scripts::Use() {
  // Kept as a Ref because the calls below may close the panel, and the checks after them have to
  // notice that.
  platform::Ref<Inventory_Scripts> panel = MainPanel;
  if (!panel) return;
  Squade_Scripts* s = panel->squad();
  MainScript* m = msc();
  if (!s || !m) {
    panel->squad_gone();
    return;
  }
  if (TagItem == kTagWeapon) {
    panel->DblClcToWeapon(Id);
    if (!panel) return;
    play_interface_clip(voice_clip(&VoicePref_Scripts::WeaponChange));
    Delete();
    panel->RefreshInvent();
  } else if (TagItem == kTagArmore) {
    panel->DblClcToArmore(Id);
    if (!panel) return;
    play_interface_clip(voice_clip(&VoicePref_Scripts::InventClick));
    Delete();
    panel->RefreshInvent();
  } else if (TagItem == kTagEquip) {
    const Items* items = Loader::itmc;
    const Equip_Class* rec = items && items->exists(kTagEquip, Id) ? &items->all_equip[static_cast<size_t>(Id)] : nullptr;
    const std::string kind = rec && rec->Addtag ? *rec->Addtag : std::string();
    // Trophies and other goods have no use: a double click must not throw away what a quest or
    // a trader pays for.
    static constexpr std::string_view kUsable[] = {"anabiot", "pda", "medkit", "arad", "food", "detector"};
    if (std::find(std::begin(kUsable), std::end(kUsable), kind) == std::end(kUsable)) return;
    play_interface_clip(voice_clip(&VoicePref_Scripts::InventClick));
    m->UseItems(*panel->SquadeInformer, Id, nullptr);
    // A detector keeps its unit, so the panel closes without Delete. A pda is used up first and
    // then closes the panel too.
    if (kind == "detector") {
      panel->Press_Close_Invent(false);
      return;
    }
    Delete();
    panel->RefreshInvent();
    if (kind == "pda") panel->Press_Close_Invent(false);
  } else if (TagItem == kTagArt) {
    // The artifact goes into the first empty slot. With all slots taken nothing happens and the
    // item stays in the stock.
    auto free_slot = std::find(s->ArtArray.begin(), s->ArtArray.end(), kNone);
    if (free_slot == s->ArtArray.end()) return;
    play_interface_clip(voice_clip(&VoicePref_Scripts::InventClick));
    *free_slot = Id;
    // Reads ArtArray afresh, so it has to come after the slot has been filled.
    panel->ReloadArtContainerInfo();
    Delete();
    panel->RefreshInvent();
  } else {
    Delete();
    panel->RefreshInvent();
  }
}

void Inventory_Item_Scripts::OnPointerDown(const platform::PointerEvent& e) {
  if (!MainPanel) return;
  // The info box takes its height from the button's centre, and from the pointer when no centre
  // can be worked out.
  const auto centre = platform::ui::screen_center(engine(), &gameObject());
  MainPanel->ShowInfoItem(*this, e.screen_pos.x, centre ? centre->y : e.screen_pos.y);
}

void Inventory_Item_Scripts::OnPointerUp(const platform::PointerEvent&) {
  if (MainPanel) MainPanel->HideInfoItem();
}

void Inventory_Item_Scripts::OnPointerClick(const platform::PointerEvent&) {
  // Real time: the game is paused while the panel is open.
  const double now = engine().time.unscaledTime;
  // With an interval of 0.3, clicks at 10.0 and 10.2 make a double click. One at 10.4 starts a new
  // pair, because lastClick still holds 10.0.
  if (now - lastClick < interval) {
    Use();
  } else {
    lastClick = now;
  }
}

// Fills one hiring offer. filled_ lets this happen once per panel, so the drawn name and the price
// stay the same when the box is closed and opened again.
void Inventory_WarAdded_Scripts::first_shown() {
  if (filled_) return;
  filled_ = true;
  MainScript* m = msc();
  Loader* loader = Loader::lngc.get();
  const Groups_Scripts* group = m ? m->player_group() : nullptr;
  if (t_label_rank) t_label_rank->text = caps(engine(), MainScript::event_text(39 + IdRank));
  auto show_buy = [&](bool on) {
    if (btn_buy) btn_buy->gameObject().SetActive(on);
    if (blockImg) blockImg->SetActive(!on);
  };
  const SquadeGroup_Class* rank = group && IdRank >= 0 && IdRank < static_cast<int>(group->ArrayWarrior.size())
                                      ? &group->ArrayWarrior[static_cast<size_t>(IdRank)]
                                      : nullptr;
  // IdPackIcon may lie outside this rank's icon list. has_icon is then false, and the picture is
  // hidden through an alpha of 0.
  const bool has_icon = rank && loader && loader->IdPackIcon >= 0 && loader->IdPackIcon < static_cast<int>(rank->ArrayIcon.size());
  if (Iconka && has_icon) Iconka->sprite = rank->ArrayIcon[static_cast<size_t>(loader->IdPackIcon)];
  // A missing group counts as locked. Past this block group is not null, which the money
  // comparison below relies on.
  if (!group || group->LevelGroup < NeedgpLvl) {
    if (t_label_name) t_label_name->text = caps(engine(), MainScript::event_text(240));
    // The locked rank's face is shown dimmed behind its lock.
    if (Iconka) Iconka->color = has_icon ? platform::Color{1, 1, 1, 0.3f} : platform::Color{1, 1, 1, 0};
    show_buy(false);
    return;
  }
  // Rank 2 with a PriceWarrior of 500 costs 500 + 2000 + 3500 = 6000. A missing rank record counts
  // as 0 in the first term.
  Price = (rank ? rank->PriceWarrior : 0) + IdRank * 1000 + 3500;
  // An offer the group cannot pay turns red but can still be pressed; Press_buy compares the money
  // again and answers with a message.
  if (t_btn_buy_text) t_btn_buy_text->color = group->money < Price ? platform::Color::rgb(0xFF5A4E) : platform::Color::rgb(0xE8E4D8);
  platform::Random& rnd = engine().random();
  // The two draws are separate statements to fix their order. As arguments of one call, C++ would
  // leave open which is drawn first, and the same seed could give different names.
  const int f = rnd.Range(1, 44);
  const int s = rnd.Range(1, 144);
  RandomName = loader ? loader->GetNameWarrior(f, s) : std::string();
  if (Iconka) Iconka->color = has_icon ? platform::Color{1, 1, 1, 1} : platform::Color{1, 1, 1, 0};
  if (t_label_name) t_label_name->text = RandomName;
  if (t_btn_buy_text) t_btn_buy_text->text = std::to_string(Price) + " RUB";
  show_buy(true);
}

// Hires into IdWarriorBuys, the empty slot that opened the box. The warrior limit and the money
// are checked first.
void Inventory_WarAdded_Scripts::Press_buy() {
  Inventory_Scripts* panel = Invent.get();
  MainScript* m = msc();
  if (!panel || !m) return;
  const saveclass* rec = save_record(scene());
  if (rec->current_warriors_count >= rec->max_warriors_count) {
    panel_message(57);
    return;
  }
  const Groups_Scripts* group = m->player_group();
  if (!group || group->money < Price) {
    panel_message(32);
    return;
  }
  Squade_Scripts* s = panel->squad();
  if (!s) {
    panel->squad_gone();
    return;
  }
  // A refused hire returns before AddMoney, so the group pays only for a warrior it has got.
  if (!m->added_warrior_to_squade(*s, m->player_group_id(), panel->IdWarriorBuys, IdRank, RandomName)) return;
  m->AddMoney(-Price, m->player_group_id());
  panel->Press_Close_Invent(true);
}

// A null result means the game was not paused, since that happens only in Start_Inventory. A squad
// without warriors is turned away before anything is cloned.
Inventory_Scripts* open_inventory_panel(Squade_Scripts& squad) {
  if (squad.warrior_count() == 0 || !Loader::msc) return nullptr;
  platform::Scene& scene = squad.scene();
  GameObject* object = scene.Instantiate(kTemplate, sim::interface_root(scene.engine()));
  auto* panel = object ? object->GetComponent<Inventory_Scripts>() : nullptr;
  if (!panel) return nullptr;
  panel->Start_Inventory(squad.gameObject());
  return panel;
}

}  // namespace karvell
