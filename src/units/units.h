// Wiring of squads, warriors and mutants into a sector: their scene templates and dump sections,
// the training queue on the in-game interface, and the rules the main controller carries out
// under its own name (sim/seams.h).
#pragma once

#include <string>

#include "platform/object.h"
#include "sim/seams.h"

namespace platform {
class Engine;
}

namespace karvell {

class MainScript;

// Squad formation, mutants and the squads' side of capture and war, on the main controller's
// object.
class UnitRules_Scripts : public platform::Component, public UnitRules {
 public:
  Squade_Scripts* create_new_squade(const CreaterSqClass& s_q_c, int IdGroups, platform::Vec3 position_spawn,
                                    platform::Vec3 position_move, bool created_bot) override;
  // nullptr when slot `IIS` is not a free slot of the squad.
  Warrior_Scripts* added_warrior_to_squade(Squade_Scripts& SquadeInformer, int GroupId, int IIS, int RankWarrior,
                                           const std::string& NameWarrior) override;
  Squade_Scripts* Create_Legend_Squade(int id_group) override;
  // A navigation agent that never turns, never re-paths on its own and walks through other agents.
  platform::NavAgent* AddedNavMesh(platform::GameObject& object) override;
  void CallMutant() override;
  void go_war_to_actor(int group) override;
  float nearest_warrior(const platform::GameObject& squad, platform::Vec2 point) const override;
  void leave_shelter(platform::GameObject& squad) override;

 private:
  MainScript& main() const;
};

// The templates: squad, warrior, destination flag, tracer, route line, mutant.
void register_unit_templates();
// The templates and the dump sections "squads", "warriors" and "training_queue". Calling again is
// harmless.
void register_units(platform::Engine& engine);
// The rules above on the main controller's object `main`.
void attach_unit_rules(platform::GameObject& main);
// The player's training queue lives on the in-game interface `ui`, whichever builds it.
void attach_training_queue(platform::GameObject& ui);

}  // namespace karvell
