// A small sector for the simulation core's tests: a loader that does not run its start-up, the
// main controller from its template, locals with trigger spheres in a row, squads of warriors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/seam_mocks.h"
#include "platform/random.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {

struct SectorSetup {
  int locals = 6;
  int player = 0;
  int game_mode = 1;  // campaign
  int skill = 1;
  std::vector<int> owners;  // per local; missing entries are 999
  std::vector<int> bases;   // locals that are their owner's base
};

// A squad record of `count` warriors of `group` at map position `at`, as formation would leave it,
// in the squad container `parent`.
Squade_Scripts* make_test_squad(platform::Scene& scene, MainScript& msc, platform::GameObject* parent, int group,
                                platform::Vec2 at, int count = 1);

class SimSector {
 public:
  explicit SimSector(const SectorSetup& setup = {}, uint64_t seed = 1);
  ~SimSector();

  Harness h;
  Loader* loader = nullptr;
  MainScript* msc = nullptr;
  std::vector<Local_Scripts*> locals;
  HazardsMock* hazards = nullptr;
  CorpsesMock* corpses = nullptr;

  platform::Engine& engine() { return h.engine(); }
  platform::Scene& scene() { return h.scene(); }
  Groups_Scripts& group(int id) { return *msc->group(id); }
  Groups_Scripts& player() { return group(loader->IdGroup); }

  // Map position of local i (canvas units): a row along x, 200 apart.
  static platform::Vec2 local_position(int i) { return {-400.0f + 200.0f * static_cast<float>(i), 0}; }

  // A squad of `count` warriors of `group` standing at `at` (map canvas units).
  Squade_Scripts* make_squad(int group, platform::Vec2 at, int count = 1);
  // Moves every warrior of the squad to `at`.
  static void move_squad(Squade_Scripts& squad, platform::Vec2 at);

  // Runs frames until the next game minute has passed (one frame).
  void tick_minute();
  void step_game_seconds(double seconds) { h.step_seconds(seconds); }

  // Objects of the message kinds now in the scene, in creation order.
  std::vector<platform::GameObject*> objects_named(const std::string& name);
  std::vector<std::string> fast_texts();

  static std::string ev(int n) { return "ev" + std::to_string(n); }
};

// A commander that counts what it is told.
class CountingCommander : public GroupCommander {
 public:
  int checks = 0, helps = 0, finishes = 0, states = 0;
  int last_target = -1;
  void call_help_to_point(platform::GameObject&) override { ++helps; }
  void squade_finish_capture(int target) override {
    ++finishes;
    last_target = target;
  }
  void update_group_state() override { ++states; }
  void check_squades() override { ++checks; }
  void squade_dead(int) override {}
};

class CountingQueue : public TrainingQueue {
 public:
  int cancelled = 0;
  void CancelledAll() override { ++cancelled; }
};

// Silent WAV clips under a temporary asset folder, which the engines created meanwhile use.
class TestClips {
 public:
  explicit TestClips(const std::vector<std::string>& names);
  ~TestClips();

 private:
  TempDir dir_;
  std::string previous_;
  bool had_previous_ = false;
};

// A random source that plays back the values it is given, then repeats the last one.
class ScriptedRandom : public platform::Random {
 public:
  std::vector<float> values;   // for value()
  std::vector<int> integers;   // for Range(int, int); clamped into the range
  uint64_t next_u64() override { return 0; }
  float value() override;
  int Range(int min, int max) override;
  using platform::Random::Range;
  int last_min = 0, last_max = 0;  // the last integer range asked for

 private:
  size_t vi_ = 0, ii_ = 0;
};

}  // namespace karvell::testing
