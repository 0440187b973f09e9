// The goal panels of the team fight (locals held per team), the best group (each group's share of
// the locals) and the operation (wanted items found). Each decides its goal at the moments below
// and ends the game through the end panel.
//
// When they look: the team fight recounts when its panel starts or is unfolded and at every change
// of a local's owner, and is lost once the player has no warrior and no way to pay for one; the best group re-checks the two groups of every change of a local's
// owner; the operation counts the wanted item whenever a player's squad obtains one, and checks
// for defeat in every frame, so the moment the population reaches 0 ends it. As it starts it hides
// the wanted items in the stashes of as many sites.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/text.h"
#include "skirmish/end_panel.h"
#include "skirmish/skirmish_setup.h"
#include "world/groups.h"

namespace karvell {

class TeamfightPanel_Scripts : public SkirmishGoalPanel {
 public:
  bool Open = true;
  std::array<int, kTeamCount> TeamsLocals{};
  int PlayerTeam = 0;
  std::array<TeamFight_Class, kTeamCount> TeamsGroups;
  std::array<platform::Ref<platform::Text>, kTeamCount> t_label_team;
  platform::Ref<platform::Text> t_title;

  void reStart();
  void UpdateInfo();
  void checkToWinDef();
  void GameOwer(bool Win);
  void PressHideShow();

  // Every change of a local's owner: the standings are counted again.
  void local_changed_owner(int local_id, int new_group, int old_group) override;
  // A player without a warrior (none in training either), without the money for one and without
  // an advertisement on offer for money can no longer change the standings; rivals spare a weak
  // player's base, so nothing else would end it.
  void Update() override;
};

class BestGroupItem_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_name_groups, t_percent;
  int IdGp = kNone;

  void UpdateInfo();
  void ResGp() { UpdateInfo(); }
};

class BestGroup_Scripts : public SkirmishGoalPanel {
 public:
  bool Open = true;
  std::vector<platform::Ref<BestGroupItem_Scripts>> arrayGroups;
  platform::Ref<platform::Text> t_title;

  void Restart();
  void checkMyLocal(int gpid);
  void endGame(int winnerid);
  void Press_Showhide();

  void local_changed_owner(int local_id, int new_group, int old_group) override;
};

// Group `gpid`'s share of the sector's locals in whole percent (0 for an unknown group).
int best_group_share(int gpid);

class Operation_Scripts : public SkirmishGoalPanel {
 public:
  platform::Ref<platform::Text> t_titleoperation, t_item_name, t_title;
  int needitem = 0;
  int haveitem = 0;
  std::string tagitem = "Equip";  // the catalogue of the wanted item
  int iditem = 0;
  std::vector<int> hidden_at;  // the locals whose stash got a wanted item at the start

  void Rstart();
  void CheckToFindItem(int itemid);
  void checkSquades();
  void Win();
  void Lose();

  void item_obtained(int group, const std::string& tag, int id, int count) override;
  void Update() override;

 private:
  void caption();
  void hide_wanted_items();
};

void register_goal_panel_templates();

}  // namespace karvell
