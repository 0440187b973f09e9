// The sound set of a sector: clips of the group voice sets, the ambience lists and the single
// cues of the item and hazard rules. Asset names; the audio service loads them on first use.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"

namespace karvell {

struct GroupVoice {
  std::vector<std::string> Attack, Move, Spawn, Kill, Death, CapturePoint;
};

class VoicePref_Scripts : public platform::Component {
 public:
  std::vector<GroupVoice> ArrayGroup_voice;  // by a group's IdVoices
  std::vector<std::string> ambientDay;
  std::vector<std::string> ambientNight;
  std::vector<std::string> ShootDistanceArray;
  std::string WeaponChange, MedkitEat, ConservEat, Antirad, Tablet, InventClick, DetectorOpen;
  std::vector<std::string> BlowMes_Phase_1, BlowMes_Phase_2, BlowMes_Phase_3;
};

// The generated sound set: one voice set per key of the groups content ("voices/rough" ...) with
// the clips "<key>/<lang>/<list>_<n>", the ambience "ambient/day_<n>" and "ambient/night_<n>",
// the announcer's "voices/announcer/<lang>/blow_<phase>_<n>" and the item sounds under "sfx/".
void fill_default_voice_bank(VoicePref_Scripts& bank, const std::vector<std::string>& voice_set_keys,
                             const std::string& lang);

}  // namespace karvell
