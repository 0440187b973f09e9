// The squad inventory panel: the squad's shared items as a grid, its warriors with the selected
// one's weapon, armour and combat values, three artifact places with their summed effects, the
// health, radiation and hunger bars; equipping and using items by double click, renaming,
// dismissing and hiring. It pauses the game while it is open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "units/squade.h"

namespace karvell {

class Inventory_Item_Scripts;
class Inventory_WarAdded_Scripts;

class Inventory_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> SquadeInformer;
  platform::Ref<platform::GameObject> NowWarrior;
  int NowIdWarrior = 0;
  int cur_war = 0;            // the slot last clicked; the dismiss button acts on it
  int IdWarriorBuys = kNone;  // the empty slot chosen for hiring
  int now_halth = 0;
  int full_health = 0;
  bool work = false;  // the bars are refreshed
  float time_to_up = 0.2f;
  float HSFX = 0;  // screen width / 1.5, in pixels

  std::array<platform::Ref<platform::Button>, kSquadSlots> Warriror_Btn;
  std::array<platform::Ref<platform::Image>, kSquadSlots> warrior_portraits;
  std::array<platform::Ref<platform::Button>, kArtSlots> Array_btn_artefact;
  std::array<platform::Ref<platform::Image>, kArtSlots> artefact_icons;
  platform::Ref<platform::GameObject> Pf_cont;  // inactive first cell: its place is the grid origin
  platform::Ref<platform::GameObject> InventRc;
  platform::Ref<platform::GameObject> Panel_InfoItem;
  platform::Ref<platform::Text> t_info_name_item;
  platform::Ref<platform::Text> t_info_descr;
  platform::Ref<platform::GameObject> Panel_editName;
  platform::Ref<platform::InputField> inp_cnhangename;
  platform::Ref<platform::InputField> inp_change_warname;
  platform::Ref<platform::GameObject> Pnl_info_statarmwpn;
  platform::Ref<platform::Text> t_info_statarmwpn;
  platform::Ref<platform::GameObject> Panel_added_warrior;
  std::vector<platform::Ref<Inventory_WarAdded_Scripts>> hiring_entries;
  platform::Ref<platform::Slider> sl_hp, Sl_rad, sl_hung, sl_all_health;
  platform::Ref<platform::Image> Icon_Weapon, Icon_Armore;
  platform::Ref<platform::Text> t_name_weapon, t_name_armore, t_stat;
  platform::Ref<platform::Text> t_art_stat, t_art_stat_b;
  platform::Ref<platform::Text> t_warrior_name, t_squade_info, t_rekrut_labelpanel, t_btn_dlete_unit;
  std::string ac_open = "sfx/panel_open";
  std::string ac_close = "sfx/panel_close";
  int offset = 5;
  int LineSize = 8;
  platform::Vec2 size_cells{30, 30};

  void Start_Inventory(platform::GameObject& SquadeInformers);
  void Press_Close_Invent(bool Showafter);
  void RefreshInvent();
  void ReloadArtContainerInfo();
  void Refresh_Weapon_armore_info();
  void DblClcToWeapon(int IdWpn);
  void DblClcToArmore(int IdWArm);
  void Press_To_WarWeapon() { DblClcToWeapon(0); }
  void Press_To_WarArmore() { DblClcToArmore(0); }
  void Press_To_Warrior(int id_war_toopen);
  void open_need_warrior(int IdWarrior);
  void Press_to_Artifact(int IdBttn);
  // Positions in window pixels.
  void ShowInfoItem(const Inventory_Item_Scripts& Item, float PosX, float PosY);
  void HideInfoItem();
  void Press_changeName();
  void Press_Save_Name();
  void DownToStat();
  void UpToStat();
  void press_delete_selected_warrior();
  void update_health();
  void close_hiring();
  // The back key: the hiring box if it is open, else the panel (the squad's bar comes back).
  void back_key();

  Squade_Scripts* squad() const;
  Warrior_Scripts* selected() const;
  // The shown item buttons, in layout order.
  std::vector<Inventory_Item_Scripts*> buttons() const;
  // The squad-gone exit: the panel message, then the panel closes.
  void squad_gone();

  void Update() override;

 private:
  void equip(bool weapon, int id);
  void show_squad_info();
  bool closed_ = false;
};

class Inventory_Item_Scripts : public platform::Component, public platform::PointerTraits {
 public:
  platform::Ref<Inventory_Scripts> MainPanel;
  platform::Ref<platform::Image> Icn;
  platform::Ref<platform::Text> t_count;
  int Id = 0;
  std::string TagItem;
  int CountItems = 0;
  int NumInInvent = 0;
  double lastClick = -1000;  // real time
  float interval = 0.4f;

  void Use();
  // One unit of the clicked entry leaves the inventory.
  void Delete();

  bool wants_pointer() const override { return true; }
  bool takes_drags() const override { return false; }  // the grid behind it scrolls
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
};

// One warrior rank of the hiring box.
class Inventory_WarAdded_Scripts : public platform::Component {
 public:
  int IdRank = 0;
  int NeedgpLvl = 0;
  int Price = 0;
  std::string RandomName;
  platform::Ref<Inventory_Scripts> Invent;
  platform::Ref<platform::Text> t_label_name, t_label_rank, t_btn_buy_text;
  platform::Ref<platform::Image> Iconka;
  platform::Ref<platform::GameObject> blockImg;
  platform::Ref<platform::Button> btn_buy;

  // Fills the entry the first time the hiring box shows it.
  void first_shown();
  void Press_buy();

 private:
  bool filled_ = false;
};

// The HUD's inventory button: a new inventory panel on the player's squad. nullptr outside a
// running sector or for a squad without a living warrior.
Inventory_Scripts* open_inventory_panel(Squade_Scripts& squad);

void register_inventory_panel_template();

}  // namespace karvell
