// Radiation sickness: a component on a squad exactly while its dose (Squade_Scripts.Radiation)
// is above zero. Every five seconds of game time each present warrior takes a hit of the dose,
// softened by its radiation resistance.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace karvell {

class Squade_Scripts;

inline constexpr float kRadiationPeriod = 5;

class Rdiation_effect_scripts : public platform::Component {
 public:
  platform::Ref<Squade_Scripts> CoreSq;
  float timetohit = kRadiationPeriod;
  float timework = 0;

  void Update() override;
};

// The switch behind Squade_Scripts.checkToRad: adds the effect when the squad's Radiation is
// above 0 and it has none, removes it when Radiation is 0 or below.
void radiation_switch(Squade_Scripts& squad);
// The squad's radiation effect, or nullptr.
Rdiation_effect_scripts* radiation_effect(const Squade_Scripts& squad);

}  // namespace karvell
