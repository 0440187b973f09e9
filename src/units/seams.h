// Where squads, warriors and mutants call into the layers built on them: the in-game interface
// (selection, panels that close or refresh with their unit), the survival panel, and the hazards
// a squad switches on and off itself. Each is an interface that the higher layer implements in a
// component; an absent one is reported once and changes nothing.
#pragma once

namespace karvell {

class Local_Scripts;
class Monster_Scripts;
class Squade_Scripts;

// The in-game interface (GameUI_Scripts), on the interface's object (Loader.GameUI).
class GameInterface {
 public:
  virtual ~GameInterface() = default;
  // A click on a warrior: its squad becomes the selection and its panel opens (call_bot_panel).
  virtual void select_squad(Squade_Scripts& squad) = 0;
  // The squad lost its last warrior: close its panel if shown.
  virtual void CheckToDeath(Squade_Scripts& squad) = 0;
  // The squad lost a warrior: refresh its panel if shown.
  virtual void CheckToRefresh(Squade_Scripts& squad) = 0;
  // A click on a mutant: it becomes the selection and its panel opens (call_bot_panel).
  virtual void select_monster(Monster_Scripts& mutant) = 0;
  // The mutant is dying: if the squad panel shows it, the panel stops updating and closes.
  virtual void mutant_gone(Monster_Scripts& mutant) = 0;
  // A click on a local's marker: it becomes the selection and its panel opens.
  virtual void select_local(Local_Scripts& local) = 0;
};

// The survival skirmish's panel (Survive_Scripts), on Loader.SurvivePanel while it exists.
class SquadWatcher {
 public:
  virtual ~SquadWatcher() = default;
  // A squad is gone: the panel counts what is left.
  virtual void checkSquades() = 0;
};

// The hazards' effects on a squad, on the main controller's object.
class SquadHazards {
 public:
  virtual ~SquadHazards() = default;
  // Starts or stops the radiation sickness to match the squad's Radiation (Squade_Scripts.checkToRad).
  virtual void radiation_switch(Squade_Scripts& squad) = 0;
  // The worn artifacts' effect over time on the squad's radiation, health and hunger.
  virtual void artifact_effect(Squade_Scripts& squad, int rad, int hel, int hun) = 0;
  // The squad walks away from its artifact search: the search ends.
  virtual void leave_artifact_search(Squade_Scripts& squad) = 0;
};

// The open sector's implementations, or nullptr. The interface and the survival panel are simply
// absent at times; missing hazards are reported once.
GameInterface* game_interface();
SquadWatcher* squad_watcher();
SquadHazards* squad_hazards();

}  // namespace karvell
