/*
 * Ends a skirmish and pays for it. A goal panel calls finish, which pauses the game, creates the
 * end panel, hands it the texts and the payout and calls Rstart. That writes the credits to the
 * preferences at once, so the counter that Update runs afterwards is display only. Both buttons go
 * through leave, which works once and gives the game its speed back. fit_body stands apart: it
 * lays out the lines of a goal panel.
 */
#include "skirmish/end_panel.h"

#include <algorithm>
#include <cmath>

#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/rect_transform.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "skirmish/skirmish_common.h"
#include "world/loader.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

void FastGame_EndPfb_Spripts::Rstart() {
  if (paid_) return;
  paid_ = true;
  platform::Engine& e = engine();
  if (MainScript* msc = skirmish::main_script()) msc->play_effect(ac_end_game);
  NowMapId = Loader::lngc ? Loader::lngc->IdSector : 0;
  if (t_exit) t_exit->text = skirmish::caps_text(e, 87);
  if (t_restart) t_restart->text = skirmish::caps_text(e, 107);
  // With 2250 credits the step is 22.5. Flooring makes that 22 a frame and the last step is
  // clipped to the total, so the counter arrives in the 103rd frame.
  SpeedChage = AddBaks / 100;
  show_counter();

  platform::Prefs& prefs = e.prefs();
  const int won = static_cast<int>(std::floor(AddBaks));
  prefs.SetInt(pref::pfmn, prefs.GetInt(pref::pfmn) + won);
  prefs.SetInt(pref::fgag, prefs.GetInt(pref::fgag) + 1);
  // A tie is no new best. The caption below reads the preference after this write, so a record
  // game shows its own amount.
  if (AddBaks > static_cast<float>(prefs.GetInt(pref::fgbs))) {
    prefs.SetInt(pref::fgbs, won);
    prefs.SetInt(pref::fgnbs, 1);
    new_best_ = true;
  }
  if (t_best) {
    std::string best = skirmish::caps_text(e, 485) + " " + skirmish::amount(prefs.GetInt(pref::fgbs)) + " CRDT";
    if (new_best_) best += "\n<color=#FFCB70>" + skirmish::caps_text(e, 486) + "</color>";
    t_best->text = best;
  }
}

void FastGame_EndPfb_Spripts::Update() {
  // The game stays paused behind the panel, whatever closes after it opened (a loot panel whose
  // find ended the game restores the speed as it closes).
  if (!leaving_ && engine().time.timeScale != 0) engine().time.timeScale = 0;
  if (!paid_ || StartBask == AddBaks) return;
  const float step = std::max(SpeedChage, 0.0f);
  const float moved = StartBask < AddBaks ? std::min(StartBask + step, AddBaks) : std::max(StartBask - step, AddBaks);
  StartBask = std::floor(moved);
  // A step below one credit would never arrive once floored.
  if (StartBask == std::floor(AddBaks) || step < 1) StartBask = AddBaks;
  show_counter();
}

void FastGame_EndPfb_Spripts::show_counter() {
  if (t_addcoin) t_addcoin->text = skirmish::amount(static_cast<long long>(StartBask)) + " CRDT";
}

void FastGame_EndPfb_Spripts::leave(int scene_index) {
  if (leaving_) return;
  // The flag also stops Update from forcing the pause, which would undo the speed set at the end.
  leaving_ = true;
  if (btn_exit) btn_exit->interactable = false;
  if (btn_restart) btn_restart->interactable = false;
  open_loading_screen(engine(), scene_index);
  engine().time.timeScale = static_cast<float>(sim::time_scale());
}

void FastGame_EndPfb_Spripts::Prss_reloadGame() { leave(sector_scene_index(NowMapId)); }

void FastGame_EndPfb_Spripts::Press_Exit() { leave(kLanguageSceneIndex); }

void SkirmishGoalPanel::fit_body(const std::vector<platform::GameObject*>& lines) {
  // Three shown lines land at -6, -24 and -42, and the body becomes 12 + 3 * 18 = 66 high. Hidden
  // and null lines take no slot.
  int shown = 0;
  for (platform::GameObject* line : lines)
    if (line && line->activeSelf())
      if (auto* rt = platform::ui::rect(line))
        rt->anchoredPosition.y = -kGoalLineTop / 2 - kGoalLineHeight * static_cast<float>(shown++);
  if (auto* rt = body ? platform::ui::rect(body.get()) : nullptr)
    rt->sizeDelta.y = kGoalLineTop + kGoalLineHeight * static_cast<float>(shown);
}

FastGame_EndPfb_Spripts* SkirmishGoalPanel::finish(const std::string& title, const std::string& result, float AddBaks) {
  if (ended()) return nullptr;
  ended_ = true;
  platform::Engine& e = engine();
  sim::pause_game(e);
  platform::GameObject* o = scene().Instantiate(end_panel_template, sim::interface_root(e));
  auto* panel = o ? o->GetComponent<FastGame_EndPfb_Spripts>() : nullptr;
  if (!panel) return nullptr;
  o->SetActive(true);
  if (panel->t_title_endgame) panel->t_title_endgame->text = title;
  if (panel->t_resinfo) panel->t_resinfo->text = result;
  // Must be set before Rstart, which pays this amount and derives the counter step from it.
  panel->AddBaks = AddBaks;
  panel->Rstart();
  end_panel_ = panel;
  return panel;
}

}  // namespace karvell
