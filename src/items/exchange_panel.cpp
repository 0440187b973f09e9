/*
 * Runs the panel in which two squads trade single items and warriors. open_exchange_panel clones
 * the template, pauses the game and calls rStart, which stores both squads and fills the lists. A
 * click on a button goes through Press back to the panel, which moves one unit at once or opens
 * the box of the chosen warrior. After a change the lists are rebuilt from the squads, since
 * buttons hold only copies of ids and slots. Squads count from 1 in buttons and lists but from 0
 * in Squades, and press_close_panel is what resumes the game.
 */
#include "items/exchange_panel.h"

#include "items/item_view.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/seams.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTemplate = "exchange_panel";
constexpr const char* kItemTemplate = "exchange_panel_item";

MainScript* msc() { return Loader::msc.get(); }

void panel_message(int body) {
  if (MainScript* m = msc()) m->show_panel_message(MainScript::event_text(9), MainScript::event_text(body));
}

// The result indexes SpritClassItem, so the order here must match the sprites there: weapon,
// armour, equip, art.
int class_of(std::string_view tag) {
  if (tag == kTagWeapon) return 0;
  if (tag == kTagArmore) return 1;
  if (tag == kTagEquip) return 2;
  if (tag == kTagArt) return 3;
  return -1;
}

}  // namespace

// Takes the 0-based entry, not the 1-based id_sq. It can yield null later even if it did not
// before, because a squad may be destroyed while the panel is open; look it up again for each
// action.
Squade_Scripts* exchange_panel_scripts::squad(int entry) const {
  const auto& o = Squades[static_cast<size_t>(entry)];
  return o ? o->GetComponent<Squade_Scripts>() : nullptr;
}

void exchange_panel_scripts::rStart(GameObject& sq_1, GameObject& sq_2) {
  platform::Engine& e = engine();
  Squades = {&sq_1, &sq_2};
  if (const Squade_Scripts* a = squad(0); a && t_1_label) t_1_label->text = caps(e, a->PlNameSq);
  if (const Squade_Scripts* b = squad(1); b && t_2_label) t_2_label->text = caps(e, b->PlNameSq);
  auto set = [&](const platform::Ref<platform::Text>& t, int line) {
    if (t) t->text = caps(e, MainScript::event_text(line));
  };
  set(t_descr_label, 96);
  set(t_exit_label, 135);
  set(t_warriors_label, 24);
  set(t_btn_deletewarrior_labe, 370);
  set(t_btn_pushwarrior_label, 374);
  set(t_items_label, 372);
  // The box is hidden before the lists are filled, so the panel opens in item mode with no warrior
  // box in front.
  close_warrior_operation();
  load_items();
}

void exchange_panel_scripts::press_item_exchange() {
  load_items();
  if (t_label_descript) t_label_descript->text = caps(engine(), MainScript::event_text(96));
}

void exchange_panel_scripts::press_warrior_exchange() {
  load_warriors();
  if (t_label_descript) t_label_descript->text = caps(engine(), MainScript::event_text(373));
}

// Removes only children that carry an item button; anything else in the list stays. The loop walks
// a copy of the child list, so changes to the children cannot disturb it.
void exchange_panel_scripts::clear(int id_sq) {
  GameObject* l = list(id_sq);
  if (!l) return;
  // Out of the list's layout at once: the new buttons may be laid out before the frame ends.
  for (GameObject* c : std::vector<GameObject*>(l->children()))
    if (c->GetComponent<exchange_panel_item_scripts>()) {
      c->SetActive(false);
      scene().Destroy(c);
    }
}

namespace {

// Returns null when the list or the button component is missing, and callers then skip that entry.
// MainPanel and id_sq are set here because Press needs both to get back to the right squad.
exchange_panel_item_scripts* new_button(exchange_panel_scripts& panel, GameObject* list, int id_sq, const std::string& name) {
  if (!list) return nullptr;
  GameObject* o = panel.scene().Instantiate(kItemTemplate, list);
  auto* b = o ? o->GetComponent<exchange_panel_item_scripts>() : nullptr;
  if (!b) return nullptr;
  o->name = name;
  b->MainPanel = &panel;
  b->id_sq = id_sq;
  return b;
}

}  // namespace

void exchange_panel_scripts::load_items() {
  platform::Engine& e = engine();
  auto fill = [&](int id_sq) {
    const Squade_Scripts* s = squad(id_sq - 1);
    for (size_t k = 0; k < s->Inventory.size(); ++k) {
      const InventItem_Class& entry = s->Inventory[k];
      // The index k counts skipped entries too: with an empty tag at 1, the buttons are item_0 and
      // item_2.
      if (entry.TagItem.empty()) continue;
      exchange_panel_item_scripts* b = new_button(*this, list(id_sq), id_sq, "item_" + std::to_string(k));
      if (!b) continue;
      b->IsWarrior = false;
      b->IdItm = entry.Id;
      b->TagItems = entry.TagItem;
      b->CountItm = entry.CountItems;
      const int kind = class_of(entry.TagItem);
      if (kind < 0) continue;  // a tag outside the four leaves the button as it was made
      if (b->t_label_item)
        b->t_label_item->text = caps(e, item_name(entry.TagItem, entry.Id) + "  <color=grey>(" + std::to_string(entry.CountItems) + ")</color>");
      if (b->ic_item) b->ic_item->sprite = b->SpritClassItem[static_cast<size_t>(kind)];
    }
  };
  // Each list follows its own squad: the one left after the other is gone still shows what it has.
  clear(1);
  if (squad(0)) fill(1);
  clear(2);
  if (squad(1)) fill(2);
}

void exchange_panel_scripts::load_warriors() {
  platform::Engine& e = engine();
  auto fill = [&](int id_sq) {
    Squade_Scripts* s = squad(id_sq - 1);
    // Empty slots get no button, yet each button keeps its real slot number: warriors in slots 0
    // and 2 give IdItm 0 and 2, which is what warrior() expects later.
    for (int slot = 0; slot < kSquadSlots; ++slot) {
      Warrior_Scripts* w = s->warrior(slot);
      if (!w) continue;
      exchange_panel_item_scripts* b = new_button(*this, list(id_sq), id_sq, "warrior_" + std::to_string(slot));
      if (!b) continue;
      b->IsWarrior = true;
      b->IdItm = slot;
      b->TagItems = std::string(kExchangeWarriorTag);
      b->mywarrior = w;
      if (b->t_label_item) b->t_label_item->text = caps(e, w->NameWarrior + "\n" + s->PlNameSq);
      if (b->ic_item) b->ic_item->sprite = w->IconNPC;
    }
  };
  // Each list follows its own squad: the one left after the other is gone still shows what it has.
  clear(1);
  if (squad(0)) fill(1);
  clear(2);
  if (squad(1)) fill(2);
}

// The unit is added to the receiver only after the removal reports success, so a failed removal
// cannot duplicate it. item_tag may refer to the pressed button's own string, so both steps must
// come before load_items, which destroys that button.
void exchange_panel_scripts::put_to_Squade(int Idsq, int item_id, const std::string& item_tag) {
  MainScript* m = msc();
  if (!squad(0) || !squad(1) || !m) {
    panel_message(76);
    press_close_panel();
    return;
  }
  // Idsq 1 moves from Squades[0] to Squades[1]; any other value goes the opposite way.
  GameObject& from = *Squades[static_cast<size_t>(Idsq == 1 ? 0 : 1)];
  GameObject& to = *Squades[static_cast<size_t>(Idsq == 1 ? 1 : 0)];
  // A button shows an entry that exists, so one unit is always there; a move between the
  // player's own squads is not a find.
  if (m->DeleteitemfromSquade(from, 1, item_id, item_tag)) m->addItemToSquade(to, item_tag, item_id, 1);
  load_items();
}

void exchange_panel_scripts::show_warrior_operation(int id_warrior, int id_squade) {
  cur_warrior = id_warrior;
  // Stored 0-based so that 1 - cur_squade names the other squad: id_squade 2 gives 1 here, and the
  // partner is 0.
  cur_squade = id_squade - 1;
  const Squade_Scripts* s = squad(cur_squade);
  const Warrior_Scripts* w = s ? s->warrior(cur_warrior) : nullptr;
  if (t_waroper_warriorname) t_waroper_warriorname->text = w ? caps(engine(), w->NameWarrior) : std::string();
  if (ic_warrior_operation) ic_warrior_operation->sprite = w ? w->IconNPC : std::string();
  if (panel_warrior_operation) {
    panel_warrior_operation->SetActive(true);
    panel_warrior_operation->SetAsLastSibling();
  }
}

void exchange_panel_scripts::close_warrior_operation() {
  if (panel_warrior_operation) panel_warrior_operation->SetActive(false);
}

// Moves the chosen warrior into the first free slot of the other squad. Every refusal comes before
// the first change, so a rejected move leaves both squads untouched.
void exchange_panel_scripts::press_push_warrior() {
  Squade_Scripts* source = squad(cur_squade);
  Squade_Scripts* target = squad(1 - cur_squade);
  if (!target) {
    close_warrior_operation();
    panel_message(377);
    return;
  }
  if (!source) return;
  // Slot 0 of a squad with commander_tag 1 may neither be handed over here nor dismissed in
  // press_delete_warrior.
  if (source->commander_tag == 1 && cur_warrior == 0) {
    panel_message(376);
    return;
  }
  int free_slot = -1;
  // Stops at the first empty slot: with slot 0 taken and slot 1 empty, free_slot becomes 1. It
  // stays -1 when the squad is full.
  for (int i = 0; i < kSquadSlots && free_slot < 0; ++i)
    if (!target->warrior(i)) free_slot = i;
  if (free_slot < 0) {
    panel_message(375);
    return;
  }
  Warrior_Scripts* w = source->warrior(cur_warrior);
  if (!w) return;
  // The old slot is emptied before the new one is filled, so the warrior never stands in both
  // squads at once.
  source->clear_slot(cur_warrior);
  w->gameObject().SetParent(&target->gameObject(), /*keep_world=*/true);
  target->set_warrior(free_slot, w);
  // The artifacts of the squad he left no longer work for him; those of his new squad do.
  w->ef_Arm_added_removed = w->ef_Res_added_removed = w->ef_WeaponDamage_Aded = w->ef_MutantArmore = 0;
  // Both refreshes run while the four bonuses are zero; only afterwards does
  // apply_carried_artifacts bring in those of the new squad.
  w->Refresh_Armore();
  w->Refresh_Weapon();
  target->apply_carried_artifacts();
  target->refresh_icons();
  source->refresh_icons();

  // The last warrior has left. The stock goes over entry by entry with its full counts, and
  // CheckToDeath gets the squad while its object can still be used; Destroy therefore comes last.
  if (source->warrior_count() == 0) {
    MainScript* m = msc();
    for (const InventItem_Class& entry : std::vector<InventItem_Class>(source->Inventory))
      if (m && !entry.TagItem.empty()) m->addItemToSquade(target->gameObject(), entry.TagItem, entry.Id, entry.CountItems);
    if (GameInterface* ui = game_interface()) ui->CheckToDeath(*source);
    scene().Destroy(&source->gameObject());
  }
  close_warrior_operation();
  load_warriors();
}

void exchange_panel_scripts::press_delete_warrior() {
  Squade_Scripts* s = squad(cur_squade);
  if (!s) return;
  if (s->commander_tag == 1 && cur_warrior == 0) {
    panel_message(371);
    return;
  }
  Warrior_Scripts* w = s->warrior(cur_warrior);
  if (!w) return;
  s->DestroyMe(*w);
  // This is the count that hiring compares with its maximum, so a dismissal makes room for a new
  // warrior. Handing a warrior over leaves it alone, as the total stays the same.
  ensure_savefile_controller(scene()).savedata.current_warriors_count -= 1;
  load_warriors();
  close_warrior_operation();
}

// closed_ turns a second call into a no-op, so one pause_game is matched by one resume_game even
// if the leave button and the back key both act before the object is gone.
void exchange_panel_scripts::press_close_panel() {
  if (closed_) return;
  closed_ = true;
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

// Buttons removed by clear can remain children until the frame ends, so inactive and destroyed
// ones are filtered out.
std::vector<exchange_panel_item_scripts*> exchange_panel_scripts::buttons(int id_sq) const {
  std::vector<exchange_panel_item_scripts*> out;
  if (GameObject* l = list(id_sq))
    for (GameObject* c : l->children())
      if (!c->destroyed() && c->activeSelf())
        if (auto* b = c->GetComponent<exchange_panel_item_scripts>()) out.push_back(b);
  return out;
}

void exchange_panel_item_scripts::Press() {
  if (!MainPanel) return;
  if (IsWarrior) MainPanel->show_warrior_operation(IdItm, id_sq);
  else MainPanel->put_to_Squade(id_sq, IdItm, TagItems);
}

exchange_panel_scripts* open_exchange_panel(Squade_Scripts& looking, Squade_Scripts& other) {
  if (!Loader::msc) return nullptr;
  platform::Scene& scene = looking.scene();
  GameObject* object = scene.Instantiate(kTemplate, sim::interface_root(scene.engine()));
  auto* panel = object ? object->GetComponent<exchange_panel_scripts>() : nullptr;
  // This return comes before pause_game, so a panel that could not be built does not leave the
  // game paused.
  if (!panel) return nullptr;
  // Opened from the interaction panel, which paused the game; the runner may open it directly.
  sim::pause_game(scene.engine());
  panel->rStart(looking.gameObject(), other.gameObject());
  return panel;
}

}  // namespace karvell
