// The custom group editor (the player's own group 10) with its icon picker and equipment panel.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class AudioSource;
class Button;
class Dropdown;
class Image;
class InputField;
class Text;
}  // namespace platform

namespace karvell {

class mm_main_scripts;
class mm_profile_my_groups_scripts;
class Panel_Select_Icons;

inline constexpr int kEditorRanks = 5;
// A new group's warriors all start with this icon of the picker.
inline constexpr int kDefaultWarriorIcon = 46;
inline constexpr int kMaxEquipOptions = 50;
// The relation the editor marks a hostile group with.
inline constexpr int kHostileRelation = -500;

class mm_icon_scr : public platform::Component {
 public:
  int Idicon = 0;
  int IconClass = 0;  // 0 warrior icon, 1 group icon
  platform::Ref<Panel_Select_Icons> picker;
  void press();
};

class Panel_Select_Icons : public platform::Component {
 public:
  std::vector<std::string> ArrayIconsWarrior;
  std::vector<std::string> ArrayIconGroups;
  platform::Ref<platform::GameObject> content;
  float posx = 5;
  float posy = -5;
  platform::Ref<mm_profile_my_groups_scripts> editor;

  void show_warriors(mm_profile_my_groups_scripts* gpw);
  void show_groups(mm_profile_my_groups_scripts* gpw);
  void selfsestroy();

 private:
  void lay_out(const std::vector<std::string>& icons, int icon_class, float row_step, float tail);
};

class mm_profile_my_groups_scripts : public platform::Component {
 public:
  platform::Ref<mm_main_scripts> shell;

  platform::Ref<platform::InputField> inp_name_gp, inp_legendname;
  int id_icon_cur = 0;
  std::array<int, kEditorRanks> WarriorIconIds{};
  std::array<int, kEditorRanks> Weapons{};
  std::array<int, kEditorRanks> Armores{};
  std::array<int, kEditorRanks> Weapon_Max_Prices{};
  std::array<int, kEditorRanks> Armore_Max_Prices{};
  std::vector<int> WeaponIds;  // option position -> weapon catalogue index
  std::vector<int> ArmoreIds;
  int current_warrior_id = 0;
  int WarriorIdWaitIcon = 0;
  platform::Ref<platform::Dropdown> dpdn_voice_groups;
  std::vector<std::string> ArrayVociesSample;  // one sample clip per voice option
  std::vector<std::string> voice_names;
  std::vector<int> RelativeArray;  // one per group of the relation list; below 0 hostile
  std::vector<platform::Ref<platform::Text>> array_t_label_relat_group;

  // Widgets.
  platform::Ref<platform::GameObject> panel_empty, panel_group, panel_equip, panel_delete;
  platform::Ref<platform::Image> ic_group;
  std::array<platform::Ref<platform::Image>, kEditorRanks> ic_warriors;
  std::array<platform::Ref<platform::Text>, kEditorRanks> t_rank_names, t_rank_hints, t_rank_equip;
  platform::Ref<platform::Dropdown> dpdn_weapon, dpdn_armore;
  platform::Ref<platform::Text> t_voice, t_delete_question, t_delete_confirm, t_delete_refuse, t_delete, t_commander,
      t_relat_hint, t_relations, t_create, t_equip_title, t_ranks, t_save, t_save_equip, t_empty_title, t_voice_label,
      t_play_voice, t_weapon, t_armore, t_emblem;
  platform::Ref<platform::AudioSource> AS_voice;
  // Whether the rank's item was among the options the lists opened with, and whether the player
  // chose in them since.
  bool weapon_listed = false, armour_listed = false, weapon_touched = false, armour_touched = false;

  void Start() override;
  // Labels and the first look, once (the menu's start runs it; Start is the fallback).
  void init();
  bool inited_ = false;
  // The panel was shown.
  void on_shown();
  void LoadMyGroups();
  void Load_Relatives();
  void Press_Create_New_Null();
  void change_voice();
  void play_voice();
  void Press_Change_Status_group(int GroupId);
  void ReloadRelative();
  void Press_Change_Equip(int IdWarrior);
  void Press_Save_Equip();
  void Press_to_warriorIcon(int IdWarrior);
  void Press_to_Groups();
  void SetNewIconGroup(int IcId, const std::string& Icon);
  void SetNewIconWarrior(int IcId, const std::string& Icon);
  void PressSave();
  bool have_enemy() const;
  void SaveMyGroups();
  void Press_Delete_Groups();
  void load_icn_nm_group();
  void Press_Delete_Ask();
  void Press_Delete_Cancel();

  const std::vector<std::string>& warrior_icons() const { return warrior_icons_; }
  const std::vector<std::string>& group_icons() const { return group_icons_; }

 private:
  void show_icons();
  Panel_Select_Icons* open_picker();
  std::vector<std::string> warrior_icons_, group_icons_;
};

mm_profile_my_groups_scripts* build_group_editor(platform::GameObject* content, mm_main_scripts& shell);
void register_group_editor_templates();

}  // namespace karvell
