/*
 * Adds or removes a squad's radiation component to match its dose, and while it is there hits the
 * living warriors at a fixed period.
 */
#include "hazards/radiation.h"

#include <vector>

#include "platform/engine.h"
#include "units/squade.h"
#include "units/warrior.h"

namespace karvell {


Rdiation_effect_scripts* radiation_effect(const Squade_Scripts& squad) {
  return squad.gameObject().GetComponent<Rdiation_effect_scripts>();
}

void radiation_switch(Squade_Scripts& squad) {
  Rdiation_effect_scripts* effect = radiation_effect(squad);
  if (squad.Radiation > 0 && !effect) {
    // CoreSq is set at once, because Update does nothing without it.
    squad.gameObject().AddComponent<Rdiation_effect_scripts>()->CoreSq = &squad;
  } else if (squad.Radiation <= 0 && effect) {
    squad.scene().DestroyComponent(effect);
  }
}

void Rdiation_effect_scripts::Update() {
  timework -= engine().time.deltaTime;
  // timework starts at 0, so the first hit comes on the first update and not a full period later.
  if (timework > 0) return;
  timework = timetohit;
  Squade_Scripts* squad = CoreSq.get();
  if (!squad) return;
  // A hit may kill a warrior and, with the last one, the squad: hold them by handle.
  std::vector<platform::Ref<Warrior_Scripts>> present;
  for (Warrior_Scripts* w : squad->living_warriors()) present.emplace_back(w);
  for (const auto& w : present) {
    // Checked before each hit, since the one before may have ended the squad.
    if (!CoreSq || !w || !w->is_living()) continue;
    w->HitRad(CoreSq->Radiation);
  }
}

}  // namespace karvell
