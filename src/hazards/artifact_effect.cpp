/*
 * Applies the summed artifact effects to a squad and its living warriors on a repeating timer.
 */
#include "hazards/artifact_effect.h"

#include <algorithm>

#include "units/squade.h"
#include "units/warrior.h"

namespace karvell {

void Artifact_EffectSquade_Scripts::Awake() {
  // The first effect comes one full period after the component is added, not at once.
  InvokeRepeating([this] { GetEffect(); }, kArtifactEffectPeriod, kArtifactEffectPeriod);
}

void Artifact_EffectSquade_Scripts::GetEffect() {
  auto* squad = gameObject().GetComponent<Squade_Scripts>();
  if (!squad) return;
  // Clamped at both ends: 95 with +10 stops at 100, and 3 with -5 stops at 0.
  squad->Radiation = std::clamp(squad->Radiation + Rad_added_removed, 0, 100);
  squad->Hunger = std::clamp(squad->Hunger + Hun_added_removed, 0, 100);
  for (Warrior_Scripts* w : squad->living_warriors()) w->Health = std::clamp(w->Health + Hel_added, 0, kFullHealth);
  // Runs last, so it sees the new radiation value.
  squad->checkToRad();
}

}  // namespace karvell
