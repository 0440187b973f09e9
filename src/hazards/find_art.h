// The artifact search a detector starts (template "FindArt", MainScript.find_art_template): a child
// of the squad's first warrior that, every ten seconds, may pull an artifact out of the anomaly and
// irradiates the squad. It ends on the trigger "end" and removes itself when its closing
// animation is over.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Animator;
}

namespace karvell {

class Squade_Scripts;

inline constexpr float kFindArtFirstTick = 8;
inline constexpr float kFindArtPeriod = 10;
inline constexpr int kFindArtDraws = 9;

class FindArt_Scripts : public platform::Component {
 public:
  float TimeToCatch = kFindArtFirstTick;
  int ArtMaxPrice = 0;
  platform::Ref<platform::GameObject> AnomaliesNow;
  platform::Ref<platform::GameObject> SquadeFinder;  // the squad's object
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::GameObject> sweep;  // the turning radar picture
  bool ending = false;

  // With no anomaly chosen: the first anomaly within 0.5 ground units of the search.
  void rStart();
  // One search tick.
  void ArtFind();
  // One draw from the anomaly: an artifact id, or 999 when the draw is above the detector's reach.
  int GetRandomArt();
  // Ends the search: the animation closes, then the object goes.
  void end();
  void Destroyedfinder();

  void Update() override;
};

void register_find_art_template();

}  // namespace karvell
