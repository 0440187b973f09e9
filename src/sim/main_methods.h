// The sound cues: call-signs, the squads' voices, combat and mutant sounds, ambience and the
// blowout announcements, all played through the main controller's channels from the open sector's
// sound set (Loader::Voice).
#pragma once

#include <string>

namespace karvell {

class MainMethods_Scripts {
 public:
  // A clip of the voice set's CapturePoint list on the voice channel.
  static void play_captire_complete(int voice_set);
  // Once per game minute: at speed s an ambience clip plays when a draw from 0..s+1 gives 2.
  static void ambientPlay();
  // The blowout announcement of `phase` (0 warning, 1 start, 2 end); carried out by the hazards.
  static void BlowMessageComes(int phase);

  // Call-signs and the combat and squad cues. The squad voices take a voice set id; the death and
  // move lines share one throttle (MainScript::LastTimeSays).
  static std::string get_squade_name();
  static void Weapon_Shoot(const std::string& clip);  // chance 1/2
  static void WeapondistanceShoot();                  // chance 1/5, a distant shot
  static void MutantAttack(int IdMonster);
  static void MutantDead(int IdMonster);
  static void Play_Squade_Death(int voice_set);  // not within 2 s of the last squad line
  static void Play_Squade_Move(int voice_set);   // not within 10 s of the last squad line
  static void Play_Squade_Spawn(int voice_set);
};

}  // namespace karvell
