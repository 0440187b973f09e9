// The main menu's shell: its start-up, the consent panel, the message box, and the shell itself
// (texts, credits, the switch between its panels, the advertisement offers).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/menu_look.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class AudioSource;
class Button;
class Text;
class Toggle;
}  // namespace platform

namespace karvell {

// The credit advertisement grants this many credits.
inline constexpr int kCreditAdReward = 1000;
// The consent panel's six lines (language switch, title, description, agreement, play, link)
// start here in each language's menu file.
inline constexpr int kConsentLanguageLine = 141;
// Further menu lines of the shell and its panels.
inline constexpr int kMenuLineSettings = 147;
inline constexpr int kMenuLineExit = 148;
inline constexpr int kMenuLineOk = 149;

class mm_main_scripts : public platform::Component {
 public:
  // The open menu's shell; reads empty outside the menu scene.
  inline static platform::Ref<mm_main_scripts> MainMenuClass;

  struct sectorClass {
    std::string NameSector;
    int IdSector = 0;
    std::string IconLocal;
  };
  struct groupClass {
    std::string NameGroup;
    int IdLocalStart = 0;
    int IdGroup = 0;
  };

  // Menu text N is line N of the language's menu text file.
  std::vector<std::string> EventText;
  std::vector<sectorClass> AllSectorarray;  // by sector id
  std::vector<groupClass> AllGroupsarray;   // by group id; 10 is the custom group
  std::vector<platform::Ref<platform::Text>> NamesGroupsinNewGame;

  platform::Ref<platform::GameObject> PanelPlay, gamepanel_company, gamepanel_fastgame, gamepanel_setting,
      gamepanel_mygroup, gamepanel_mercenary, gamepanel_exit;
  std::vector<platform::Ref<platform::GameObject>> Panels;
  platform::Ref<platform::GameObject> EnabledPanel;

  bool check_ads = false;
  bool block_default = false;
  float time_to_check_ads = 5;
  float timetodefaultinter = 15;
  platform::Ref<platform::Button> btn_watch_ad_500;
  bool block = false;  // the start screen has been tapped

  // Widgets the shell writes.
  platform::Ref<platform::GameObject> shell, start_screen;
  platform::Ref<platform::Text> t_money, t_name_btn, t_prompt, t_company, t_fastgame, t_mygroups, t_mercenary,
      t_settings, t_exit, t_watch_ad, t_exit_question, t_exit_refuse, t_exit_confirm, t_version;
  platform::Ref<platform::Button> btn_main;
  platform::Ref<platform::AudioSource> AS_music;
  // What the shell's main button does (the skirmish side sets it).
  std::function<void()> on_main_button;
  // Run after each shown panel change (panels refresh what they show).
  std::function<void(platform::GameObject*)> on_panel_shown;
  // The panels' own set-up, run once the shell has its texts (at the menu's start).
  std::vector<std::function<void()>> on_activated;

  menu_look::MenuFiles files;

  void activate_main_script();
  bool ReloadedLangGroups();
  void localize();
  // The one way the menu changes credits: false, and nothing changes, when they would drop
  // below 0.
  bool reload_main_money(int NewValue);
  void refresh_my_group_info();
  void TouchToPlay();

  void press_company();
  void press_fastgame();
  void press_settings();
  void press_mygroups();
  void press_mercanary();
  void press_exit_panel();
  void OpenPanel(int IdPanel);
  void EnableNowPanelPanel();

  void Exit();
  void press_policy();
  void press_watch_ad_500();
  void claim_credit_reward();
  void call_mm_message(const std::string& message);
  void play_effect_click();

  // Menu text `n` as the file has it, and in capitals.
  const std::string& menu_text(int n) const;
  std::string menu_upper(int n) const;
  // Shows menu text n in capitals on `t`, when the panel has that label.
  void set_upper(const platform::Ref<platform::Text>& t, int n) const;
  std::string upper(const std::string& s) const;
  std::string lang() const;
  // "2.500 CRDT".
  static std::string credits_text(int credits);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void show_only(platform::GameObject* shown, std::initializer_list<platform::GameObject*> hidden);
  int lang_member_ = 0;  // which member of each file pair is in use
};

class mm_start_scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Gob;
  void Start() override;
  // Bound to the menu's opening sequence.
  void CheckPrivacyPanel();
  void play_mm_music();
};

class mm_panelmessage_scr : public platform::Component {
 public:
  platform::Ref<platform::Text> t_title, t_message, t_close;
  void ShowMessage(const std::string& title, const std::string& message);
  void press_close();
  void selfdestr();
};

class mm_privacypanel : public platform::Component {
 public:
  platform::Ref<platform::Text> t_language, t_title, t_description, t_agree, t_play, t_link, t_exit;
  platform::Ref<platform::Toggle> tgl_agree;
  platform::Ref<platform::Button> btn_go;
  int target_language = 1;

  void Start() override;
  void press_otherlanguage();
  void on_toggle_change();
  void press_go();
  void selfdestruction();
  void press_link_privatepolicy();
  void press_exit();
};

// The privacy-policy page of the settings; empty when the content has none.
std::string privacy_policy_url(platform::Engine& engine);

// Registers the templates "mm_message" and "mm_privacypanel".
void register_menu_shell_templates();

}  // namespace karvell
