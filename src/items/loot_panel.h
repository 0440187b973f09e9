// The loot panel: what a squad found on corpses or in a local's stash, taken one by one (double
// click) or all at once. It pauses the game while it is open.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/item_records.h"

namespace karvell {

class PanelLoot_Item_scripts;

class PanelLoot_scripts : public platform::Component {
 public:
  std::vector<InventItem_Class> ArrayItemsIncorpse;  // at most one entry per item key
  platform::Ref<platform::GameObject> SquadeInformer;
  platform::Ref<platform::GameObject> Panel_InfoItem;
  platform::Ref<platform::Text> t_info_name_item;
  platform::Ref<platform::Text> t_info_descr;
  platform::Ref<platform::Text> t_takeall;
  platform::Ref<platform::Text> t_close;
  platform::Ref<platform::Text> t_labelpanel;
  platform::Ref<platform::GameObject> InventRc;      // the scroll content the buttons go into
  platform::Ref<platform::GameObject> item_template;  // inactive; its anchored position is the origin
  float Xpos = 0;
  float Ypos = 0;
  float HSFX = 0;  // screen width / 1.5, in pixels

  // Shows the filled panel: pauses the game, sets the labels and lays the buttons out once.
  void RStart();
  void RefreshLoot();
  // One item into the squad (double click on a button); closes the panel if the squad is gone.
  void GetItemToSqade(const std::string& ItemTag, int ids, int count);
  void TakeAll();
  // Restores the player's game speed and removes the panel; what was not taken is lost.
  void PressClose();
  // The information box beside a pressed button; positions in window pixels.
  void ShowInfoItem(const PanelLoot_Item_scripts& Item, float PosX, float PosY);
  void HideInfoItem();

  // The shown buttons, in layout order.
  std::vector<PanelLoot_Item_scripts*> buttons() const;
};

class PanelLoot_Item_scripts : public platform::Component, public platform::PointerTraits {
 public:
  int Id = 0;
  std::string TagItem;
  int CountItems = 0;
  platform::Ref<platform::Text> t_count;
  platform::Ref<platform::Image> Icn;
  platform::Ref<PanelLoot_scripts> MainPanel;
  double lastClick = -1000;  // real time
  float interval = 0.4f;

  // Takes one into the squad; the button hides when none is left.
  void Use();

  bool wants_pointer() const override { return true; }
  bool takes_drags() const override { return false; }  // the list behind it scrolls
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
};

// A new, empty loot panel from the loader's template, in the in-game interface.
PanelLoot_scripts* create_loot_panel(platform::Scene& scene);

// Empties `corpses` into one new loot panel for `squad` and shows it; the corpses vanish whether
// or not anything is taken. Nothing happens (nullptr) without corpses.
PanelLoot_scripts* open_loot_panel(platform::GameObject& squad, std::span<platform::GameObject* const> corpses);

// The loot panel template (Loader.loot_panel_template).
void register_loot_panel_template();

}  // namespace karvell
