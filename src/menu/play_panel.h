// The menu panel every game starts from: the campaign side (the last save, the save list with its
// preview, a new campaign, the global map) and the skirmish side (statistics and sector tiles,
// some unlocked with credits).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "persistence/save_record.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Button;
class Dropdown;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace platform

namespace karvell {

class mm_main_scripts;
class mm_playpanel_scripts;

// A marker of the global map: one per sector id, shown once the sector was visited.
class mm_localKv_scripts : public platform::Component {
 public:
  int IdSector = 999;
  int influence = 0;
  platform::Ref<mm_playpanel_scripts> panel;
  void press();
};

// A skirmish sector tile.
class mm_fast_sector_scr : public platform::Component {
 public:
  int idlocal = 0;
  int Price = 0;
  bool Open = false;
  platform::Ref<platform::GameObject> BlockObject;
  platform::Ref<platform::Text> t_namelocal;
  platform::Ref<mm_playpanel_scripts> panel;

  void Start() override;
  void PressTis();
  void Openloc();
};

class mm_playpanel_scripts : public platform::Component {
 public:
  int local_to_play = 0;
  int local_select_on_global_map = 0;
  int id_group_new_game = 0;
  int IdMyGroup = 0;
  int current_skill_id = 1;
  int id_now_playtime = 0;  // 0 day, 1 night
  int id_fastlocal_play = 0;
  platform::Ref<mm_fast_sector_scr> current_select_map_in_gm;
  std::vector<std::string> all_saves_paths;
  std::vector<platform::Ref<platform::GameObject>> all_saves_items;
  int index_selected_savefile = -1;
  std::optional<saveclass> priveiw_savedata;
  std::vector<platform::Ref<mm_localKv_scripts>> ArrayLocalsGlobalMap;
  int lastid = 0;

  platform::Ref<mm_main_scripts> shell;

  // Campaign side.
  platform::Ref<platform::Text> t_panel_title, t_new_game, t_continue, t_load, t_nosaves, t_group, t_group_desc,
      t_groupname, t_info, t_clock, t_sector, t_sector_stats, t_global, t_map, t_play, t_tab_company, t_tab_fastgame;
  platform::Ref<platform::Button> btn_new_game, btn_continue, btn_load;
  platform::Ref<platform::GameObject> panel_nosaves, panel_info, panel_groups, panel_saves;
  platform::Ref<platform::Slider> sl_global;
  platform::Ref<platform::Text> t_global_value;
  platform::Ref<platform::Image> ic_save_sector;
  // The new-campaign group list and its difficulty panel.
  platform::Ref<platform::ScrollRect> groups_scroll;
  std::vector<platform::Ref<platform::Button>> group_buttons;
  platform::Ref<platform::GameObject> panel_difficulty;
  platform::Ref<platform::Button> btn_easy, btn_medium, btn_hard, btn_daynight, btn_start;
  platform::Ref<platform::Text> t_easy, t_medium, t_hard, t_skill_desc, t_skill_title, t_daynight, t_start,
      t_start_sector;
  platform::Ref<platform::Image> ic_daynight;
  platform::Ref<platform::Dropdown> dpdn_sector;
  // The save list and its preview.
  platform::Ref<platform::GameObject> saves_content, panel_preview;
  platform::Ref<platform::Text> t_saves_title, t_select_title, t_prev_name, t_prev_time, t_prev_stats, t_prev_load,
      t_prev_delete;
  platform::Ref<platform::Button> btn_prev_delete;
  // The global map.
  platform::Ref<platform::GameObject> panel_globalmap;
  platform::Ref<platform::Image> ic_globmap_sector;
  platform::Ref<platform::Text> t_globmap_info, t_goto, t_globmap_close;
  platform::Ref<platform::Button> btn_goto;

  // Skirmish side.
  platform::Ref<platform::Text> t_fast_title, t_fast_info, t_fast_stats, t_unlock;
  platform::Ref<platform::Button> btn_unlock;
  std::vector<platform::Ref<mm_fast_sector_scr>> tiles;

  // Labels and the first look (the panel's set-up).
  void setup();

  void CheckSavefileToContinue();
  void refresh_current_save_info();
  void refresh_all_info();
  void refresh_savefiles_list();
  void press_to_savefile(int index);
  void kv_press_load_selected_savefile();
  void press_delete_selected_savefile();
  void kv_press_showloadsfiles();
  void kv_press_continue();
  void kv_press_new_game();
  void kv_press_tonewgroupinfo(int IdMyroups);
  void press_skill_easy() { set_skill(0); }
  void press_skill_medium() { set_skill(1); }
  void press_skill_hard() { set_skill(2); }
  void press_change_day_night();
  void Karvell_CreateNewGame();
  void Karvell_Continue();
  void Press_Map_Info();
  void Press_to_globmap_sector(int idSector);
  void Press_Goes_to_select_sector();

  void fast_game_load_info();
  void press_map_to_fast_gamee(bool Open, int idlocal, int price, mm_fast_sector_scr* selected_map);
  void Press_OpenLocal();
  void Press_Start_FastGame();

  // "05:07" for 5 hours 7 minutes.
  static std::string clock_text(int hh, int mm);

 private:
  void set_skill(int skill);
  void show_view(platform::GameObject* view);
  std::string sector_name(int id) const;
  std::string group_name(int id) const;
};

// Builds the play panel ("PanelPlay" with "gamepanel_company" and "gamepanel_fastgame") under
// `content` and hands its parts to the shell.
mm_playpanel_scripts* build_play_panel(platform::GameObject* content, mm_main_scripts& shell);

}  // namespace karvell
