// The mercenary panel: squads bought with credits wait in the mercenary slots until the PDA calls
// them into a campaign sector.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace karvell {

class mm_main_scripts;

// One squad level offered in the shop. Its position in array_merc_class is the level number that
// slots and preferences store; the lookups do not use id.
struct merc_class {
  int id = 0;
  int price = 0;
  int id_descript = 0;
  std::string sp_icon;
};

class mm_profilePanel_merc_item_scripts : public platform::Component {
 public:
  // 1 means filled, and any other value is treated as empty. lvl_squade has a meaning only while
  // this is 1.
  int SqExist = 0;
  int IndexThisContainer = 0;
  int lvl_squade = 0;
  platform::Ref<platform::Text> t_name;
  platform::Ref<platform::Image> ic_icon;
};

class mm_profilePanel_scripts : public platform::Component {
 public:
  // Stands for no slot. It has to lie beyond the last slot index, because Press_Buy_Merc rejects
  // it by its range check alone.
  static constexpr int kNone = 999;
  platform::Ref<mm_main_scripts> shell;
  std::vector<merc_class> array_merc_class;
  std::vector<platform::Ref<mm_profilePanel_merc_item_scripts>> ArrayMercs;
  std::string empty_slot_icon = "ui/slot_empty";

  int IdNowSqMercOpen = kNone;
  // The level on show in the shop, and the one Press_Buy_Merc will charge for.
  int current_merc_squade_level = 0;
  platform::Ref<platform::GameObject> spn_mymerc, spn_buymerc;
  platform::Ref<platform::Button> btn_hire;
  // This array and the next two are parallel, with the level as index: 0 regular, 1 veteran, 2
  // master.
  std::array<platform::Ref<platform::Button>, 3> level_buttons;
  std::array<platform::Ref<platform::Text>, 3> level_names;
  std::array<platform::Ref<platform::Text>, 3> level_button_texts;
  std::vector<platform::Ref<platform::Image>> merc_squade_portrets;
  platform::Ref<platform::Text> t_shop_title, t_info_title, t_info, t_money_note, t_hire, t_mymerc_title, t_description,
      t_buy, t_back;

  void Start() override;
  // Labels and the first look, once (the menu's start runs it; Start is the fallback).
  void init();
  bool inited_ = false;
  void on_shown();
  void load_merc_squades_data();
  void ResetInfoSquadeMerc(int id);
  void update_btn_hire_status();
  void press_hire_new_squade();
  void Press_toSquade(int slot);
  void Open_Buy_New_Merc_Panel(int idMercContainer);
  void press_regular_squade() { choose_level(0); }
  void press_veteran_squade() { choose_level(1); }
  void press_master_squade() { choose_level(2); }
  void Press_Buy_Merc();
  void press_close_buy_panel();

 private:
  void choose_level(int level);
};

// Adds the panel, hidden, under content, records its root in the shell and returns its script. The
// captions stay empty until init runs.
mm_profilePanel_scripts* build_mercenary_panel(platform::GameObject* content, mm_main_scripts& shell);

}  // namespace karvell
