// The PDA: the player's pocket computer with the time, money, population and an advertisement
// for money, and four tabs (tasks and status, squads, contacts, journal). The squads tab is the
// roster: composing a squad of the group's four ranks and queueing it for training, or deploying a
// mercenary squad bought in the main menu. The PDA pauses the game while it is open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui/hud_panels.h"
#include "world/item_records.h"
#include "world/items.h"

namespace karvell {

class Pda_SquadePanel_Scripts;
class pda_panel_Scripts;

// One of the four rank buttons of the roster.
class Pda_Warrior_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_stat_warrior, t_price;
  platform::Ref<Pda_SquadePanel_Scripts> MainPanelSq;
  platform::Ref<platform::GameObject> BlockPanel;
  platform::Ref<platform::Image> ic_rank;  // the rank's portrait in the player's icon pack
  int WarriorId = 0;
  int NeedGroupsLevel = 0;

  // The lock: hidden once the group has the level the rank needs.
  void Reset();
  void Prss_to_Warrior();
};

class Pda_SquadePanel_Scripts : public platform::Component {
 public:
  CreaterSqClass NowCreatedSquade = empty_composition();
  std::array<platform::Ref<Pda_Warrior_Scripts>, 4> ArrayWarriorBtn;
  std::array<platform::Ref<platform::Image>, 4> SquadeWarriorCreater;
  AssetKey NulSq = "ui/slot_empty";
  platform::Ref<platform::Button> btn_create_new_squade;
  platform::Ref<platform::Text> t_name_new_squade, t_weapon_new_squade;
  platform::Ref<platform::Text> t_name_novic, t_name_regular, t_name_veteran, t_name_master;
  platform::Ref<platform::GameObject> Panel_Squade, Panel_sq_create, Panel_Merc, subPanel_merc_target;
  platform::Ref<platform::Button> Btn_squademy_open, btn_merc_open;
  std::vector<platform::Ref<platform::Button>> ArrayMercs;
  int NowMercSqEnable = kNone;
  platform::Ref<platform::Dropdown> DroplistLocals;
  platform::Ref<platform::Button> btn_create_merc_squade;
  platform::Ref<platform::Text> t_merc_null, t_mercPanel_label, t_btn_create_merc, t_btn_mercpanelshow,
      t_btn_warriorspanelshow, t_subpanel_label_tartget, t_btn_queue;
  platform::Ref<pda_panel_Scripts> PanelMain;

  static CreaterSqClass empty_composition();

  // The captions, then the rank buttons.
  void Start() override;
  void ReloadSquades();
  void Add_warrior_to_New_Squade(int rank);
  void Press_to_clean_warrior(int place);
  void UpdateInfo_NowCreatedSquade();
  void Prss_Button_Create_New();
  void Press_Show_MySquadePanel();
  void Press_Show_MercSquadePanel();
  void LoadMercInfo();
  void Press_to_MercSquade(int slot);
  void SelectLocalIndpl();
  void Press_Create_MercSquade();

  // The portrait of rank `rank` of the player's group in the chosen icon pack.
  static AssetKey rank_icon(int rank);

 private:
  bool started_ = false;
};

class pda_panel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> MGC;
  platform::Ref<platform::Text> t_label_population, t_label_watch_ad, t_sq_btn_create, t_money, t_time;
  platform::Ref<platform::Text> t_btn_info, t_btn_contact, t_btn_journal;
  platform::Ref<platform::Button> btn_info, btn_squades, btn_contact, btn_journal;
  platform::Ref<platform::GameObject> panel_info, panel_squades, panel_contact, panel_journal;
  platform::Ref<platform::Button> btn_watchad_5k;
  platform::Ref<platform::GameObject> current_panel;
  platform::Ref<platform::Button> current_button;
  bool check_ads = false;
  float time_to_ad_check = 3;

  // Opening: pause, captions, the tab, population, the advertisement's first look.
  void r_Start(PdaTab tab);
  void Update() override;
  void UpdateMoney();
  void update_population();
  void press_info_panel();
  void press_squades_panel();
  void press_contact_panel();
  void press_journal_panel();
  void reenable_current_panel(platform::GameObject* page, platform::Button* button);
  void press_watch_ad_5k();
  void claim_5k_reward();
  void check_ad();
  void Press_Close_Pda();

  // The open sector's PDA, or nullptr.
  static pda_panel_Scripts* of(platform::Engine& engine);
};

// The templates "PdaPanel" and its pages.
void register_pda_template();

}  // namespace karvell
