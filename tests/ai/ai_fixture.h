// A small sector for the commander's tests: locals where the test puts them, the main controller
// from its template, a loader that does not run its start-up, and commanders attached by hand.
#pragma once

#include <string>
#include <vector>

#include "ai/bot_gc_scripts.h"
#include "harness/harness.h"
#include "persistence/save_record.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {

struct LocalSetup {
  platform::Vec2 at;   // map position, canvas units
  int owner = kNone;
  bool base = false;
};

struct AiSectorSetup {
  std::vector<LocalSetup> locals;
  int player = 0;
  int skill = 1;
  int player_level = 0;
  int population = 0;  // the save record's current_warriors_count
};

class AiSector {
 public:
  explicit AiSector(const AiSectorSetup& setup, uint64_t seed = 1);
  ~AiSector();

  Harness h;
  Loader* loader = nullptr;
  MainScript* msc = nullptr;
  std::vector<Local_Scripts*> locals;

  platform::Engine& engine() { return h.engine(); }
  platform::Scene& scene() { return h.scene(); }
  Groups_Scripts& group(int id) { return *msc->group(id); }
  saveclass& record();

  // Attaches a commander to `group` and runs the frame in which it takes charge.
  Bot_gc_Scripts& attach_commander(int group);
  // A computer squad of `group` with `warriors` novices, formed at map position `at` and sent
  // there, as the world restore forms one.
  Squade_Scripts* make_squad(int group, platform::Vec2 at, int warriors = 1);
  // Removes every warrior through the squad controller, the last one taking the squad with it.
  static void kill_squad(Squade_Scripts& squad);
  std::vector<Squade_Scripts*> squads_of(int group);

  // The local a squad was last sent to (its warriors' move targets lie within the spread of
  // the order around the local), or -1.
  int target_of(const Squade_Scripts& squad) const;
  // Its warriors' move targets, averaged (ground).
  static platform::Vec3 move_target(const Squade_Scripts& squad);
};

// Ground position of a map position, as orders use it.
platform::Vec3 ground(platform::Vec2 map);

}  // namespace karvell::testing
