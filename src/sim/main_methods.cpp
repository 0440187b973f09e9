/*
 * Turns game events into sounds on the main controller's audio sources, and also makes up squad
 * call-signs and forwards blowout announcements. A cue fetches the controller and its voice set or
 * mutant kind, gives up silently when one is missing, and lets play_one_of() choose a clip from
 * the list. Squad death and move lines must first pass a shared throttle kept in
 * MainScript::LastTimeSays. Sound draws come from the cosmetic random source, whereas call-signs
 * use the game's own.
 */
#include "sim/main_methods.h"

#include <array>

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

// One clip of `list`. Chances and clip choices draw on the cosmetic random source: what is heard
// never changes the course of a game.
void play_one_of(platform::Engine& engine, platform::AudioSource* source, const std::vector<std::string>& list) {
  // A missing source or an empty list returns before the draw, so Range() never gets an upper
  // bound of -1.
  if (!source || list.empty()) return;
  const int pick = engine.cosmetic().Range(0, static_cast<int>(list.size()) - 1);
  source->PlayOneShot(list[static_cast<size_t>(pick)]);
}

constexpr float kDeathPause = 2;
constexpr float kMovePause = 10;

// The result points into the sound set's own array and is meant for immediate use; an id outside
// the array gives nullptr.
const GroupVoice* voice_set(int id) {
  VoicePref_Scripts* bank = Loader::Voice.get();
  if (!bank || id < 0 || id >= static_cast<int>(bank->ArrayGroup_voice.size())) return nullptr;
  return &bank->ArrayGroup_voice[static_cast<size_t>(id)];
}

const Monster* mutant_kind(int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->array_all_mutant.size())) return nullptr;
  return &items->array_all_mutant[static_cast<size_t>(id)];
}

// One throttle for every squad line: a death also silences move orders for a while.
bool throttle_passed(MainScript& msc, float pause) {
  const float now = static_cast<float>(msc.engine().time.time);
  // A refused line leaves the stamp alone, so repeated requests don't prolong the silence. After a
  // line at 100 s, a death line can play once the clock is past 102 and a move line once it is
  // past 110.
  if (now - msc.LastTimeSays <= pause) return false;
  msc.LastTimeSays = now;
  return true;
}

}  // namespace

// The parameter hides the helper voice_set() inside this method, which is why the lookup and its
// range check are written out here.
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
  // At speed 1 the draw covers 0..2, a chance of one in three; at speed 3 it covers 0..4, one in
  // five. More game minutes pass per real second at higher speed, and the smaller chance offsets
  // that. Evening uses the day list.
  if (VoicePref_Scripts* bank = Loader::Voice.get())
    if (engine.cosmetic().Range(0, sim::time_scale() + 1) == 2)
      play_one_of(engine, msc->AS_Ambient.get(), msc->DayStatus == kDayStatusNight ? bank->ambientNight : bank->ambientDay);
  // Outside the sound set check, so music starts even without a voice bank.
  msc->Play_Music_Background();
}

void MainMethods_Scripts::BlowMessageComes(int phase) {
  MainScript* msc = sim::main_script();
  if (!msc) return;
  if (auto* hazards = msc->gameObject().GetComponent<HazardRules>()) hazards->BlowMessageComes(phase);
  else platform::log::warn_once("sim.missing.BlowMessageComes", "BlowMessageComes: the blowout subsystem is not part of this build");
}

std::string MainMethods_Scripts::get_squade_name() {
  static constexpr std::array<const char*, 6> kWords{"Alfa", "Bravo", "Delta", "Echo", "Fox", "Delta"};
  MainScript* msc = sim::main_script();
  if (!msc) return sim::event_text(6) + " " + kWords[0] + " 10";
  // Call-signs draw from the game's random source, word first and number second, so changing the
  // number or order of these draws shifts later game results. Nothing here prevents two squads
  // from getting the same name.
  platform::Random& rnd = msc->engine().random();
  const char* word = kWords[static_cast<size_t>(rnd.Range(0, static_cast<int>(kWords.size()) - 1))];
  return sim::event_text(6) + " " + word + " " + std::to_string(rnd.Range(10, 99));
}

void MainMethods_Scripts::Weapon_Shoot(const std::string& clip) {
  MainScript* msc = sim::main_script();
  if (!msc || !msc->AS_Fight || clip.empty()) return;
  if (msc->engine().cosmetic().Range(1, 2) == 2) msc->AS_Fight->PlayOneShot(clip);
}

void MainMethods_Scripts::WeapondistanceShoot() {
  MainScript* msc = sim::main_script();
  VoicePref_Scripts* bank = Loader::Voice.get();
  if (!msc || !bank) return;
  if (msc->engine().cosmetic().Range(1, 5) == 2) play_one_of(msc->engine(), msc->AS_Fight.get(), bank->ShootDistanceArray);
}

void MainMethods_Scripts::MutantAttack(int IdMonster) {
  MainScript* msc = sim::main_script();
  if (const Monster* m = mutant_kind(IdMonster); msc && m) play_one_of(msc->engine(), msc->AS_Fight.get(), m->AttackSound);
}

void MainMethods_Scripts::MutantDead(int IdMonster) {
  MainScript* msc = sim::main_script();
  if (const Monster* m = mutant_kind(IdMonster); msc && m) play_one_of(msc->engine(), msc->AS_Fight.get(), m->DeathSound);
}

void MainMethods_Scripts::Play_Squade_Death(int voice) {
  MainScript* msc = sim::main_script();
  const GroupVoice* set = voice_set(voice);
  // The throttle comes last because passing it stamps the time: an unknown voice id must not
  // silence the next valid line.
  if (!msc || !set || !throttle_passed(*msc, kDeathPause)) return;
  play_one_of(msc->engine(), msc->AS_Replic.get(), set->Death);
}

void MainMethods_Scripts::Play_Squade_Move(int voice) {
  MainScript* msc = sim::main_script();
  const GroupVoice* set = voice_set(voice);
  if (!msc || !set || !throttle_passed(*msc, kMovePause)) return;
  play_one_of(msc->engine(), msc->AS_Replic.get(), set->Move);
}

void MainMethods_Scripts::Play_Squade_Spawn(int voice) {
  MainScript* msc = sim::main_script();
  if (const GroupVoice* set = voice_set(voice); msc && set) play_one_of(msc->engine(), msc->AS_Replic.get(), set->Spawn);
}

}  // namespace karvell
