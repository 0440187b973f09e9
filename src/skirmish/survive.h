// The survival skirmish: waves of mutants come down from the top edge of the map and hunt the
// warriors of every group, which all stand together. A countdown runs between waves; each wave is
// larger and tougher in steps at fixed waves; clearing one pays every group, and the game ends
// when the player has no warrior left.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/text.h"
#include "skirmish/end_panel.h"
#include "units/seams.h"

namespace karvell {

// The wave values that change in steps (Increase_Mutant_Level).
struct SurvivalWaveStep {
  int mt_min_Monster = 0;
  int mt_max_Monster = 0;
  int bonus_armore = 0;
  int bonus_damage = 0;
  int LevelMutant = 0;
  int mt_MaxCount = 0;
  bool operator==(const SurvivalWaveStep&) const = default;
};

// The values of wave `wave` with `extra` mutants per wave for the other players and `kinds` mutant
// kinds in the catalogue: each listed step holds until the next; before wave 1, `before` holds.
SurvivalWaveStep survival_wave_step(int wave, int extra, int kinds, const SurvivalWaveStep& before = {});

class Survive_Scripts : public SkirmishGoalPanel, public SquadWatcher {
 public:
  platform::Ref<platform::Text> t_timer, t_wave_newxt, t_wave_now, t_reward_next, t_monster_next, t_monster_live, t_skip, t_wait_label;
  platform::Ref<platform::GameObject> btn_skip;
  int added_for_count = 0;
  int Wawe = 0;
  int Reward4wave = 0;
  int CountPlayers = 1;
  int TimeToWait = 30;
  int MonsterLive = 0;
  int mt_Count = 0;
  int mt_min_Monster = 0, mt_max_Monster = 0;
  int bonus_armore = 0, bonus_damage = 0;
  int LevelMutant = 0;
  int mt_MaxCount = 0;
  int hp_addded = 5;
  float TimeToRound = 30;
  float sec = 1;
  bool Wait = false;
  int sectime = 0;
  std::string surStartReplic = "survival_start";  // the announcer's line, in the interface language
  std::string In_Pda_alarm = "sfx/survival_alarm";
  std::string wawe_comes = "sfx/survival_wave";
  std::vector<platform::Ref<platform::GameObject>> AllWarriors;

  void Increase_Mutant_Level();
  void Start_Wait_Wave();
  void Press_SkipTime();
  void CreateWawe();
  void CreatePartion();
  void CreateMonster(int kind);
  // A wave mutant is gone.
  void Check_Wave_Complete();
  // A squad is gone: the game ends when the player has no live warrior left.
  void checkSquades() override;
  void endGame();

  // The opening sequence, when the panel comes alive.
  void Start() override;
  // The countdown, on game time.
  void Update() override;

 private:
  void show_live();
};

// On each wave mutant: its removal (killed, or the scene closing) tells the survival controller.
class surviveMonster_Scripts : public platform::Component {
 public:
  platform::Ref<Survive_Scripts> MainsurOnject;
  void OnDestroy() override;
};

void register_survival_template();

}  // namespace karvell
