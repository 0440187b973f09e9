// What the artifacts in a squad's container do over time: every five seconds of game time they
// change the squad's radiation and hunger and its warriors' health. The squad controller adds
// the component with the first artifact and sets the three sums; the inventory panel removes it
// when the container empties.
#pragma once

#include "platform/object.h"

namespace karvell {

class Squade_Scripts;

inline constexpr float kArtifactEffectPeriod = 5;

class Artifact_EffectSquade_Scripts : public platform::Component {
 public:
  int Rad_added_removed = 0;
  int Hel_added = 0;
  int Hun_added_removed = 0;

  void GetEffect();

  void Awake() override;
};

}  // namespace karvell
