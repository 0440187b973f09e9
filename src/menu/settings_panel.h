// The menu's settings: the interface language, the frame-rate limit and the icon packs.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Button;
class Text;
class Toggle;
}  // namespace platform

namespace karvell {

class mm_main_scripts;

class mm_setting_panel_scripts : public platform::Component {
 public:
  platform::Ref<mm_main_scripts> shell;
  platform::Ref<platform::Toggle> tgl_60fps;
  platform::Ref<platform::Button> tgl_rus, tgl_eng;
  platform::Ref<platform::Button> bnt_zl_ic_def, btn_zl_ic_new, bnt_mt_ic_def, btn_mt_ic_new;
  platform::Ref<platform::GameObject> rct_selecter_icons, rct_selecter_iconsmutant;
  platform::Ref<platform::Text> t_icons, t_mutants, t_zelkers, t_fps, t_language, t_policy, t_zl_def, t_zl_new,
      t_mt_def, t_mt_new;

  void Start() override;
  // Labels and the first look, once (the menu's start runs it; Start is the fallback).
  void init();
  bool inited_ = false;
  void on_shown();
  void CheckIconSeetting();
  void Press_ZlkIconChange(int Ind);
  void Press_MutIconChange(int Ind);
  void press_max_fps_toggle();
  void Prees_change_tgl_eng();
  void Prees_change_tgl_ru();
  void reload_game();
};

mm_setting_panel_scripts* build_settings_panel(platform::GameObject* content, mm_main_scripts& shell);

}  // namespace karvell
