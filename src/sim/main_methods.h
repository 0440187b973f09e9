// The sound cues of the simulation core, played through the main controller's channels from the
// open sector's sound set (Loader::Voice).
#pragma once

namespace karvell {

class MainMethods_Scripts {
 public:
  // A clip of the voice set's CapturePoint list on the voice channel.
  static void play_captire_complete(int voice_set);
  // Once per game minute: at speed s an ambience clip plays when a draw from 0..s+1 gives 2.
  static void ambientPlay();
  // The blowout announcement of `phase` (0 warning, 1 start, 2 end); carried out by the hazards.
  static void BlowMessageComes(int phase);
};

}  // namespace karvell
