// The skirmish set-up panel: the variant, and for each player row a group, a starting local and a
// team (row 0 is the human player, the other rows computer groups). Start checks the choice,
// writes the relations from the teams, gives every chosen group its base with a trader and its
// legend squad, starts the sector game and opens the variant's goal panel. The game stays paused
// while the panel is open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "world/groups.h"

namespace platform {
class Engine;
}

namespace karvell {

class FG_Config_Panel;

// What a skirmish start needs from the sector's start-up; the start-up on the loader's object
// implements it (it sits above the skirmish).
class SkirmishSectorStart {
 public:
  virtual ~SkirmishSectorStart() = default;
  virtual void GetDependence() = 0;
  virtual void load_my_group_data() = 0;
  // Activates the locals, counts them, attaches commanders of `character_id` to the computer
  // groups holding a base, and runs the sector game.
  virtual void Start_Game_Enables(int character_id) = 0;
  virtual void camera_looktolastpos() = 0;
};

// The four variants, in the order of the variant drop-down.
enum SkirmishVariant : int { kVariantSurvival = 0, kVariantOperation = 1, kVariantTeamFight = 2, kVariantBestGroup = 3 };
inline constexpr int kVariantCount = 4;
inline constexpr int kTeamCount = 5;

// The goal panels' templates, by variant.
inline constexpr std::array<const char*, kVariantCount> kGoalPanelTemplates = {"SurvivePanel", "OperationPanel",
                                                                               "TeamfightPanel", "BestGroupPanel"};
inline constexpr const char* kSetupPanelTemplate = "FG_Config_Panel";

class FG_Config_Player : public platform::Component {
 public:
  int GroupId = kNone;
  int LocalId = kNone;
  int TeamId = 0;
  platform::Ref<platform::Dropdown> dd_group, dd_local, dd_team;
  platform::Ref<FG_Config_Panel> MainFGPanel;

  void Reselect_Group();
  void Reselect_Local();
  void Reselect_Team();
};

class FG_Config_Panel : public platform::Component {
 public:
  std::array<TeamFight_Class, kTeamCount> TeamsGroups;
  std::vector<platform::Ref<FG_Config_Player>> PlayersArray;
  std::vector<int> ArrayClosetGroup;  // the groups rows hold, 999 a free place
  std::vector<int> ArrayClosetLocal;  // the locals rows hold, 999 a free place
  platform::Ref<platform::Dropdown> dd_game_variable;
  std::array<std::string, kVariantCount> goal_templates{kGoalPanelTemplates[0], kGoalPanelTemplates[1],
                                                        kGoalPanelTemplates[2], kGoalPanelTemplates[3]};
  platform::Ref<platform::Text> t_player_label, t_exit, t_start;
  platform::Ref<platform::Text> t_head_group, t_head_local, t_head_team, t_you;  // column heads, row 0's mark
  std::vector<platform::Ref<platform::Dropdown>> dpdns;  // the rows' group and local drop-downs
  int AllPlayersCount = 0;
  bool NeedEnemy = false;
  int CharBot = 0;

  // Opens the panel (the sector start-up of a skirmish).
  void Enable_Panel();
  void ReloadGameVariable();
  // Fill a row's list just before it shows.
  void Open_DropDown_Group(FG_Config_Player& row);
  void Open_DropDown_Local(FG_Config_Player& row);
  bool CheckToFreeGroup(int id) const;
  bool CheckToFreeLocal(int id) const;
  void AddedToClosetGroup(int oldId, int newid);
  void AddedToClosetLocal(int oldId, int newid);
  // The start button: a refusal shows a panel message and changes nothing.
  void Prss_Start_Game();
  void start_Game();
  void ReloadRelative();
  void CreateTeamRelatives();
  void LoadGamePanels();
  void Press_to_menu();

  int variant() const;
  bool started() const { return started_; }
  // The event text of the last refusal (0 when none was refused since the panel opened).
  int last_refusal() const { return last_refusal_; }

  // Holds the game paused while the panel is open, whatever else sets the speed (the loading
  // screen fading out sets it to 1).
  void Update() override;

 private:
  bool started_ = false;
  bool leaving_ = false;
  int last_refusal_ = 0;
};

// The set-up panel of the open skirmish sector, cloned into the interface and opened; nullptr
// outside a sector, without the template, or when one is open already.
FG_Config_Panel* open_skirmish_setup(platform::Engine& engine);
// The open set-up panel, or nullptr.
FG_Config_Panel* skirmish_setup(platform::Engine& engine);

void register_skirmish_setup_template();

}  // namespace karvell
