// Squads on a small sector: the simulation core's test sector (tests/sim/) with the units'
// templates and seams, a walkable ground without obstacles, a catalogue and rank templates
// chosen by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../sim/sim_fixture.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/items.h"

namespace karvell::testing {

// Registers the units before the sector's main controller is made (it clones the route line).
struct UnitsRegistered {
  UnitsRegistered();
};

struct UnitsSectorSetup {
  SectorSetup sector;
  // Player group 0; group 1 is at war with it in the default relations, group 3 is not. The
  // locals stand in a row along the bottom edge (y -420), local 0 the player's base.
  UnitsSectorSetup() {
    sector.locals = 4;
    sector.owners = {0, 1};
    sector.bases = {0, 1};
  }
};

class UnitsSector : private UnitsRegistered {
 public:
  explicit UnitsSector(const UnitsSectorSetup& setup = {}, uint64_t seed = 1);
  ~UnitsSector();

  SimSector s;
  Items items;
  InterfaceMock* ui = nullptr;

  platform::Engine& engine() { return s.engine(); }
  platform::Scene& scene() { return s.scene(); }
  MainScript& msc() { return *s.msc; }
  saveclass& record();

  // Weapon w: damage 10 * (w + 1), range 150, one shot a second; armour a: 10 * a percent.
  // Every group's rank r carries weapon r and armour r; its bot weapons are 5, 6, 7.
  void default_catalogue();

  // A squad built by formation: ranks per slot (999 empty), at map position `at`, its move
  // target where it stands.
  Squade_Scripts* squad(int group, std::array<int, 4> ranks, platform::Vec2 at, bool bot = false);
  Squade_Scripts* squad1(int group, platform::Vec2 at, int rank = 0) { return squad(group, {rank, kNone, kNone, kNone}, at); }

  void step(double seconds) { s.h.step_seconds(seconds); }
  void frames(int n) { s.h.step_frames(n); }
};

// Whether `name` is a call-sign: event text 6, one of the words, a number 10..99.
bool is_call_sign(const std::string& name);

// Records which clips are played, in order, by asset name (the file name without folder and
// extension is not enough: clips are told apart by their folder too).
class RecordingAudio final : public platform::AudioBackend {
 public:
  bool open() override { return true; }
  std::string_view name() const override { return "recording"; }
  platform::ClipId load(const std::filesystem::path& file) override;
  double length(platform::ClipId) const override { return 1; }
  platform::VoiceId play(platform::ClipId clip, float volume, bool loop) override;
  bool is_playing(platform::VoiceId) const override { return false; }
  void stop(platform::VoiceId) override {}
  void set_volume(platform::VoiceId, float) override {}
  void stop_all() override {}

  std::vector<std::string> played;  // asset-relative paths without extension

 private:
  std::vector<std::string> files_;
};

// Installs a RecordingAudio on the engine and returns it.
RecordingAudio& record_audio(platform::Engine& engine);

}  // namespace karvell::testing
