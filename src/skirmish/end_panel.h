// The end panel every skirmish variant ends in: the result, the credits won counted up, the best
// result, and the way to play the sector again or back to the menu. The goal panels open it
// through SkirmishGoalPanel::finish, once; the credits are added when it starts.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "sim/seams.h"

namespace karvell {

inline constexpr const char* kEndPanelTemplate = "FastGameEndPanel";
// The lines of a goal panel's body: the first one's top, and the height of each.
inline constexpr float kGoalLineTop = 12;
inline constexpr float kGoalLineHeight = 18;

class FastGame_EndPfb_Spripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_title_endgame, t_addcoin, t_resinfo, t_exit, t_restart, t_best;
  platform::Ref<platform::Button> btn_exit, btn_restart;
  float AddBaks = 0;     // credits won
  float StartBask = 0;   // credits shown so far
  float SpeedChage = 0;  // counter step per frame
  int NowMapId = 0;
  std::string ac_end_game = "sfx/end_game";

  // After the creator set AddBaks and the texts: the captions, the jingle, and the credits paid
  // into the preferences with the count of games and the best result. Runs once.
  void Rstart();
  // The sector again, or the menu (scene 0); both through the loading screen, at the player's speed.
  void Prss_reloadGame();
  void Press_Exit();

  bool paid() const { return paid_; }
  bool new_best() const { return new_best_; }
  // Holds the game paused, and runs the counter frame by frame.
  void Update() override;

 private:
  void show_counter();
  void leave(int scene_index);
  bool paid_ = false;
  bool new_best_ = false;
  bool leaving_ = false;
};

// What every goal panel shares: the game ends once, paused, in the end panel. The rules' news
// (sim/seams.h) goes to the panels that care; the others ignore it.
class SkirmishGoalPanel : public platform::Component, public SkirmishGoals {
 public:
  std::string end_panel_template = kEndPanelTemplate;

  void item_obtained(int, const std::string&, int, int) override {}
  void local_changed_owner(int, int, int) override {}

  bool ended() const { return static_cast<bool>(end_panel_) || ended_; }
  // The folding body of the panel's box. fit_body stacks the shown ones of `lines` (children of
  // the body) from its top without gaps and sizes the body to them.
  platform::Ref<platform::GameObject> body;
  void fit_body(const std::vector<platform::GameObject*>& lines);
  FastGame_EndPfb_Spripts* end_panel() const { return end_panel_.get(); }

 protected:
  // Pauses the game and opens the end panel with `title`, `result` and the payout; nullptr and
  // no change once the game has ended.
  FastGame_EndPfb_Spripts* finish(const std::string& title, const std::string& result, float AddBaks);

 private:
  platform::Ref<FastGame_EndPfb_Spripts> end_panel_;
  bool ended_ = false;
};

void register_end_panel_template();

}  // namespace karvell
