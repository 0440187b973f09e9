// Wiring of the zone hazards into a sector: their templates and dump sections, and the rules that
// the main controller (blowouts, anomalies) and the squads (radiation, worn artifacts, artifact
// searches) hand to them.
#pragma once

#include "platform/object.h"
#include "sim/seams.h"
#include "units/seams.h"

namespace platform {
class Engine;
}

namespace karvell {

// Blowouts and anomalies, for the main controller.
class HazardRules_Scripts : public platform::Component, public HazardRules {
 public:
  void CallBlow() override;
  void ReloadAllAnomalies() override;
  void BlowMessageComes(int phase) override;
};

// Radiation, worn artifacts and artifact searches, for the squads.
class SquadHazards_Scripts : public platform::Component, public SquadHazards {
 public:
  void radiation_switch(Squade_Scripts& squad) override;
  void artifact_effect(Squade_Scripts& squad, int rad, int hel, int hun) override;
  void leave_artifact_search(Squade_Scripts& squad) override;
};

// Templates (blowout, artifact search) and the dump sections "mutants", "anomalies", "blowout".
void register_hazards(platform::Engine& engine);
// Both kinds of rules above on the main controller's object `main`.
void attach_hazard_rules(platform::GameObject& main);

}  // namespace karvell
