/*
 * Runs the loot panel from opening to closing. open_loot_panel merges the contents of the corpses
 * into the panel's own list, destroys the corpses and calls RStart, which pauses the game and
 * builds one button per entry. A double click on a button moves one piece to the squad, and
 * TakeAll moves everything and closes. The list ArrayItemsIncorpse is the real stock; a button
 * only keeps a copy of its entry's count, which Use lowers in step. Closing resumes the game and
 * destroys the panel.
 */
#include "items/loot_panel.h"

#include <algorithm>
#include <cmath>

#include "items/corpses.h"
#include "items/item_info_box.h"
#include "items/item_view.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "sim/sector_access.h"
#include "units/squade.h"
#include "world/items.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kItemTemplate = "PanelLoot_Item";

// The message is skipped when the controller itself is missing, since callers come here for either
// a lost squad or a lost controller.
void squad_gone(MainScript* msc) {
  if (msc) msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(76));
}

// What a squad takes out of a corpse or a stash is a find (a skirmish operation counts them).
void report_find(const platform::GameObject* squad_object, const std::string& tag, int id, int count) {
  if (const auto* squad = squad_object ? squad_object->GetComponent<Squade_Scripts>() : nullptr)
    report_item_obtained(squad->GroupId, tag, id, count);
}

}  // namespace

// Call it after ArrayItemsIncorpse has been filled, because the buttons are built from the list
// here. The pause is matched by the resume in PressClose, so the panel has to be closed through
// that method.
void PanelLoot_scripts::RStart() {
  sim::pause_game(engine());
  // Two thirds of the screen width, the value from which show_item_info derives its sideways
  // shift: a width of 1920 gives 1280.
  HSFX = static_cast<float>(engine().screen_width) / 1.5f;
  if (t_labelpanel) t_labelpanel->text.clear();
  if (t_close) t_close->text = caps(engine(), MainScript::event_text(123));
  if (t_takeall) t_takeall->text = caps(engine(), MainScript::event_text(177));
  HideInfoItem();
  RefreshLoot();
}

void PanelLoot_scripts::RefreshLoot() {
  if (!InventRc || !item_template) return;
  // Loops over a copy of the child list, so destroying children cannot disturb the iteration. The
  // template object is kept because its position is the origin of the grid.
  for (GameObject* child : std::vector<GameObject*>(InventRc->children()))
    if (child != item_template.get() && child->GetComponent<PanelLoot_Item_scripts>()) scene().Destroy(child);

  const platform::Vec2 origin = platform::ui::rect(item_template.get())->anchoredPosition;
  Xpos = origin.x;
  Ypos = origin.y;
  float height = 300;
  int used = 0;

  auto place = [&](const InventItem_Class& entry, platform::Vec2 size) {
    GameObject* object = scene().Instantiate(kItemTemplate, InventRc.get());
    if (!object) return;
    auto* rt = platform::ui::rect(object);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {Xpos, Ypos};
    rt->sizeDelta = size;
    auto* button = object->GetComponent<PanelLoot_Item_scripts>();
    button->Id = entry.Id;
    button->TagItem = entry.TagItem;
    button->CountItems = entry.CountItems;
    button->MainPanel = this;
    if (button->t_count) button->t_count->text = std::to_string(entry.CountItems);
    if (button->Icn) button->Icn->sprite = item_icon(entry.TagItem, entry.Id);
  };
  // The cursor drops by step while the content height grows by grow, so the scroll area gains a
  // little more than each line takes.
  auto new_line = [&](float step, float grow) {
    Xpos = origin.x;
    Ypos -= step;
    used = 0;
    height += grow;
  };

  for (const InventItem_Class& entry : ArrayItemsIncorpse) {
    if (entry.TagItem.empty() || entry.TagItem == kTagArmore) continue;
    const int S = item_size(entry.TagItem, entry.Id);
    // A line holds 11 cells: with 10 used, an item of size 2 no longer fits and starts the next
    // line.
    if (11 - used < S) new_line(30, 35);
    // The step to the next item is 30 per cell against a width of 27.5, so size 2 is 55 wide with
    // a gap of 5 after it.
    place(entry, {27.5f * static_cast<float>(S), 25});
    used += S;
    Xpos += 30.0f * static_cast<float>(S);
    if (used > 10) new_line(30, 35);
  }
  // Armour starts below the last small line. If that line was full, the cursor has already moved
  // and used is 0.
  if (used > 0) Ypos -= 30;
  Xpos = origin.x;
  used = 0;
  for (const InventItem_Class& entry : ArrayItemsIncorpse) {
    if (entry.TagItem != kTagArmore) continue;
    const int S = item_size(entry.TagItem, entry.Id);
    if (11 - used < S) new_line(60, 65);
    place(entry, {25.0f * static_cast<float>(S), 55});
    Xpos += 25.0f * static_cast<float>(S);
    used += S;
    if (used > 10) new_line(60, 65);
  }
  auto* content = platform::ui::rect(InventRc.get());
  // Starts from 300 and adds 35 for each small-item break and 65 for each armour break: two of the
  // first and one of the second give 435.
  content->sizeDelta.y = height;
}

// Gives the items to the squad first and then lowers the panel's own stock. The grid is not
// rebuilt, so the caller has to update the button it took from. With the squad or the controller
// gone the panel closes, and the caller must check that it still exists.
void PanelLoot_scripts::GetItemToSqade(const std::string& ItemTag, int ids, int count) {
  MainScript* msc = Loader::msc.get();
  if (!SquadeInformer || !msc) {
    squad_gone(msc);
    PressClose();
    return;
  }
  msc->addItemToSquade(*SquadeInformer, ItemTag, ids, count);
  report_find(SquadeInformer.get(), ItemTag, ids, count);
  auto it = std::find_if(ArrayItemsIncorpse.begin(), ArrayItemsIncorpse.end(),
                         [&](const InventItem_Class& e) { return e.TagItem == ItemTag && e.Id == ids; });
  if (it == ArrayItemsIncorpse.end()) return;
  it->CountItems -= count;
  if (it->CountItems <= 0) ArrayItemsIncorpse.erase(it);
}

void PanelLoot_scripts::TakeAll() {
  MainScript* msc = Loader::msc.get();
  // The game is paused while the panel is open, so the squad should still be there; if it is
  // not, nothing is handed to an object that no longer exists.
  if (!SquadeInformer || !msc) {
    squad_gone(msc);
    PressClose();
    return;
  }
  for (const InventItem_Class& entry : ArrayItemsIncorpse)
    if (!entry.TagItem.empty()) {
      msc->addItemToSquade(*SquadeInformer, entry.TagItem, entry.Id, entry.CountItems);
      report_find(SquadeInformer.get(), entry.TagItem, entry.Id, entry.CountItems);
    }
  // Emptied only after every entry has been handed over, so nothing in the list can be given a
  // second time.
  ArrayItemsIncorpse.clear();
  PressClose();
}

void PanelLoot_scripts::PressClose() {
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

void PanelLoot_scripts::ShowInfoItem(const PanelLoot_Item_scripts& Item, float PosX, float PosY) {
  show_item_info(engine(), Panel_InfoItem.get(), t_info_name_item.get(), t_info_descr.get(), Item.Id, Item.TagItem, HSFX,
                 PosX, PosY);
}

void PanelLoot_scripts::HideInfoItem() {
  if (Panel_InfoItem) Panel_InfoItem->SetActive(false);
}

// Leaves out the template, destroyed buttons and those that Use has switched off, so the result is
// what the player can still take.
std::vector<PanelLoot_Item_scripts*> PanelLoot_scripts::buttons() const {
  std::vector<PanelLoot_Item_scripts*> out;
  if (!InventRc) return out;
  for (GameObject* child : InventRc->children())
    if (child != item_template.get() && !child->destroyed() && child->activeSelf())
      if (auto* b = child->GetComponent<PanelLoot_Item_scripts>()) out.push_back(b);
  return out;
}

void PanelLoot_Item_scripts::Use() {
  // Held in a local reference so that it can be tested again after GetItemToSqade, which may close
  // the panel this button belongs to.
  platform::Ref<PanelLoot_scripts> panel = MainPanel;
  if (!panel) return;
  panel->GetItemToSqade(TagItem, Id, 1);
  if (!panel) return;  // the squad was gone and the panel closed
  CountItems -= 1;
  if (t_count) t_count->text = std::to_string(CountItems);
  // The used-up button is switched off, not destroyed, while its own handler is running. The info
  // box is hidden first, because a button that is off may receive no release event to hide it.
  if (CountItems <= 0) {
    panel->HideInfoItem();
    gameObject().SetActive(false);
  }
}

void PanelLoot_Item_scripts::OnPointerDown(const platform::PointerEvent& e) {
  if (!MainPanel) return;
  // The box follows the pointer sideways but lines up with the middle of the button vertically;
  // the pointer's height is used only when the centre cannot be found.
  const auto centre = platform::ui::screen_center(engine(), &gameObject());
  MainPanel->ShowInfoItem(*this, e.screen_pos.x, centre ? centre->y : e.screen_pos.y);
}

void PanelLoot_Item_scripts::OnPointerUp(const platform::PointerEvent&) {
  if (MainPanel) MainPanel->HideInfoItem();
}

void PanelLoot_Item_scripts::OnPointerClick(const platform::PointerEvent&) {
  // Real time: the game is paused while the panel is open.
  const double now = engine().time.unscaledTime;
  // A successful second click does not move lastClick, so quick further clicks keep taking pieces.
  // With an interval of 0.5, clicks at 10.0, 10.3 and 10.4 take two pieces, and one at 10.6 starts
  // a new pair.
  if (now - lastClick < interval) Use();
  else lastClick = now;
}

PanelLoot_scripts* create_loot_panel(platform::Scene& scene) {
  // The loader can name another template for the sector; "PanelLoot" is used when there is no
  // loader.
  const std::string name = Loader::lngc ? Loader::lngc->loot_panel_template : std::string("PanelLoot");
  GameObject* object = scene.Instantiate(name, sim::interface_root(scene.engine()));
  return object ? object->GetComponent<PanelLoot_scripts>() : nullptr;
}

PanelLoot_scripts* open_loot_panel(GameObject& squad, std::span<GameObject* const> corpses) {
  MainScript* msc = Loader::msc.get();
  if (corpses.empty() || !msc) return nullptr;
  // The panel is created before any corpse is touched, so when that fails the corpses and their
  // items stay in the world.
  PanelLoot_scripts* panel = create_loot_panel(squad.scene());
  if (!panel) return nullptr;
  for (GameObject* object : corpses) {
    if (!object || object->destroyed()) continue;
    if (const auto* corpse = object->GetComponent<DeathWarrior_Scripts>())
      for (const InventItem_Class& entry : corpse->ArrayInvent)
        if (!entry.TagItem.empty()) msc->put_items_to_lootpanel(entry.Id, entry.TagItem, *panel, entry.CountItems);
    // The contents have been copied into the panel's list by now, so the corpse cannot be looted
    // twice.
    squad.scene().Destroy(object);
  }
  panel->SquadeInformer = &squad;
  panel->RStart();
  return panel;
}

}  // namespace karvell
