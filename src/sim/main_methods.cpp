#include "sim/main_methods.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "sim/sector_access.h"
#include "sim/voice_pref.h"
#include "world/loader.h"

namespace karvell {

namespace {

// One clip of `list`, drawn with the cosmetic source: sound never alters the course of a game.
void play_one_of(platform::Engine& engine, platform::AudioSource* source, const std::vector<std::string>& list) {
  if (!source || list.empty()) return;
  const int pick = engine.cosmetic().Range(0, static_cast<int>(list.size()) - 1);
  source->PlayOneShot(list[static_cast<size_t>(pick)]);
}

}  // namespace

void MainMethods_Scripts::play_captire_complete(int voice_set) {
  MainScript* msc = sim::main_script();
  VoicePref_Scripts* bank = Loader::Voice.get();
  if (!msc || !bank || voice_set < 0 || voice_set >= static_cast<int>(bank->ArrayGroup_voice.size())) return;
  play_one_of(msc->engine(), msc->AS_Replic.get(), bank->ArrayGroup_voice[static_cast<size_t>(voice_set)].CapturePoint);
}

void MainMethods_Scripts::ambientPlay() {
  MainScript* msc = sim::main_script();
  if (!msc) return;
  platform::Engine& engine = msc->engine();
  if (VoicePref_Scripts* bank = Loader::Voice.get())
    if (engine.cosmetic().Range(0, sim::time_scale() + 1) == 2)
      play_one_of(engine, msc->AS_Ambient.get(), msc->DayStatus == kDayStatusNight ? bank->ambientNight : bank->ambientDay);
  msc->Play_Music_Background();
}

void MainMethods_Scripts::BlowMessageComes(int phase) {
  if (auto& fn = main_script_services().BlowMessageComes) fn(phase);
  else platform::log::warn_once("sim.missing.BlowMessageComes", "BlowMessageComes: the blowout subsystem is not part of this build");
}

}  // namespace karvell
