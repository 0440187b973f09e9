// Where the simulation core calls into subsystems that are built on top of it: the commander AI,
// the training queue, blowouts, anomalies, corpses and mutants. Each of those implements the
// interface or fills the slot named after its own operation; until it does, the call reports once
// that the subsystem is missing and changes nothing.
#pragma once

#include <functional>

#include "platform/object.h"

namespace karvell {

class MainScript;
class Squade_Scripts;

// The commander of a computer group (Bot_gc_Scripts derives from this), on the group's object
// beside its Groups_Scripts. A group "has a commander" when its object carries one.
class GroupCommander : public platform::Component {
 public:
  // One of the group's locals was taken by another group.
  virtual void call_help_to_point(platform::GameObject& local) = 0;
  // A squad of the group took local `target_id`.
  virtual void squade_finish_capture(int target_id) = 0;
  // The group has a new base.
  virtual void update_group_state() = 0;
  // The group's strength changed (money arrived: Groups_Scripts.call_new_squades).
  virtual void check_squades() = 0;
};

// The player's training queue (Creater_Scripts derives from this).
class TrainingQueue : public platform::Component {
 public:
  // Cancels every order in the queue, slot by slot.
  virtual void CancelledAll() = 0;
};

// Operations of the main controller, the cue table and the squad controller that other
// subsystems carry out.
struct MainScriptServices {
  std::function<void(MainScript&)> CallBlow;            // start a blowout
  std::function<void(MainScript&)> ReloadAllAnomalies;  // refill every anomaly
  std::function<void(MainScript&)> delete_corpse;       // remove expired corpses
  std::function<void(MainScript&)> CallMutant;          // spawn a mutant pack
  std::function<void(int phase)> BlowMessageComes;      // blowout voice announcement
  // Squade_Scripts.go_war_to_actor: the squad's group turned hostile to the player.
  std::function<void(Squade_Scripts&)> go_war_to_actor;
};

// The one table of the run; a subsystem sets its slots when it starts (tests may set them too).
MainScriptServices& main_script_services();

}  // namespace karvell
