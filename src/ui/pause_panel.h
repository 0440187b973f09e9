// The pause menu: continue, the save files (save under a name, overwrite, load, delete), settings
// (camera speed and inertia, five volumes), turbo (double speed, unlocked by a rewarded
// advertisement), and leaving for the main menu with or without saving. Saving works only in a
// campaign. Every way out restores the player's chosen game speed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace karvell {

class PausePanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> main_page, current_panel;
  platform::Ref<platform::GameObject> panel_savefile, panel_settings, panel_turbo;
  int current_selected_file = 999;  // an index into all_saves_paths
  int lastsvindex = 0;
  std::vector<std::string> all_saves_paths;  // oldest first, as the save store lists them
  std::vector<platform::Ref<platform::GameObject>> all_saves_items;  // newest first
  platform::Ref<platform::GameObject> list_content, file_selecter, spn_newfile, spn_file_operation;
  platform::Ref<platform::InputField> ipf_namesavegame;
  platform::Ref<platform::Slider> sl_speedCam, sl_inertiaCam, sl_music, sl_fight, sl_replic, sl_interface, sl_ambient;
  platform::Ref<platform::Button> btn_savefiles, btn_saveandexit, btn_turbo, btn_watch_ad_turbo, btn_activating_turbo;
  platform::Ref<platform::Text> t_watch_ad_turbo, t_activating_turbo;

  // Creation: volumes, camera, labels, what a skirmish may not do; then OnEnable's part.
  void Start() override;
  void LoadVolume();
  // The showing: no file selected, the name field pre-filled, the list rebuilt.
  void shown();

  void press_show_savefile_panel();
  void press_show_settings_panel();
  void press_show_turbo_panel();
  void press_backtomain();
  void Press_Continue();
  void Press_Exit();
  void Destr();

  void reload_files_list();
  // `id_item` is the index into all_saves_paths of the entry tapped.
  void press_to_item(int id_item);
  void press_save_new_file();
  void press_saveandexit();
  void press_resave_file();
  void press_load_selected_game();
  void press_delete_selected_game();

  void Save_Setting_change();
  void SaveVolume();

  void refresh_turbo_panel();
  void press_watch_ad();
  void claim_turbo_reward();
  void press_activate_turbo();

  // The displayed name of save file `index`.
  std::string file_name(int index) const;

 private:
  bool blowout_refuses();
  bool save_under(const std::string& name);
  void select_nothing();
  bool started_ = false;
  bool closing_ = false;
};

// The "PausePanel" template.
void register_pause_panel_template();

}  // namespace karvell
