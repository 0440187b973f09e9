// The PDA's contacts page: the player's own squads and the leaders of the groups the player knows.
// A tap on a squad selects it on the map; a tap on a leader opens a dialogue (a transcript that
// grows line by line over a row of answer buttons) to call for help, buy a local or declare war.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "world/items.h"

namespace karvell {

class pda_panel_Scripts;

class Contakt_Scripts;

// One card of the list.
class Contakt_Npc_Scripts : public platform::Component {
 public:
  bool MySquade = false;
  platform::Ref<platform::GameObject> MyObjectingame;  // the squad's first living warrior
  int GroupIds = 999;
  platform::Ref<platform::Image> Ic_Sq;
  platform::Ref<platform::Text> t_name_sq, t_info_sq;
  platform::Ref<platform::Image> ic_hp, ic_rad, ic_hun;
  platform::Ref<platform::Slider> sl_relative;
  platform::Color SlidColor;
  platform::Ref<Contakt_Scripts> page;

  void Press();
};

class Contakt_Scripts : public platform::Component {
 public:
  static constexpr int kBuyPrice = 10000;
  static constexpr float kHelpWait = 60;  // seconds of game time between two calls for help
  static constexpr int kHelpers = 2;

  float posx = 5, posy = -5;
  int countContakt = 0;
  int al_line = 1;
  std::string name_actor = "You";
  std::string name_dialog_npc;
  int now_group_active = 999;
  int selected_local_to_buy = 999;
  platform::Ref<platform::Text> t_title, t_dialogue_text, t_dialog_legend_name, t_dialog_legend_status;
  platform::Ref<platform::Image> ic_dealog_legend;
  platform::Ref<platform::GameObject> panel_dialogue, list_content, button_row, button_template;
  platform::Ref<platform::GameObject> card_template;
  platform::Ref<pda_panel_Scripts> PanelMain;

  // The list, built when the page is first shown.
  void Start() override;
  void build_list();
  void show_dialogue_panel(int group, const std::string& name, const AssetKey& portrait);
  void start_buttons();
  void press_dialogue_call_help_sq();
  void press_dialogue_helo_local(int local_id);
  void get_help(int local_id);
  void press_dialogue_cancell_help();
  void press_dialogue_ok_help_no();
  void press_dialogue_buylocal();
  void get_list_locals();
  void press_dialogue_tolocal(int local_id);
  void press_dialogue_localbuy_agree();
  void press_dialogue_cancell_buylocal();
  void press_dialogue_war();
  void press_dialogue_make_war();
  void press_dialogue_no_war();
  void press_close_dialogue_panel();
  void clear_buttons();

  // The relation band text of value v (the leader's group towards the player).
  static int band_line(int v);
  // The answer buttons now shown, in order.
  std::vector<platform::Button*> buttons() const;
  std::vector<Contakt_Npc_Scripts*> cards() const;

 private:
  void add_line(bool player, const std::string& text);
  platform::Button* add_button(const std::string& label, std::function<void()> action, bool usable = true);
  Contakt_Npc_Scripts* add_card();
  void close_pda();
  bool built_ = false;
};

// The contacts page built into `page` for the PDA `pda`.
Contakt_Scripts* make_contacts_page(platform::GameObject& page, pda_panel_Scripts& pda);

}  // namespace karvell
