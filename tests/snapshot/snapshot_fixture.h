// Campaign sectors of the game's own content, started, reloaded and left as the game does it,
// with a picture of what a sector holds (locals, anomalies, exits, squads and warriors) to compare
// a sector before and after.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/harness.h"
#include "persistence/savefile_controller.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"

namespace karvell::testing {

class Campaign {
 public:
  explicit Campaign(uint64_t seed = 1);
  ~Campaign();

  Harness h;

  platform::Engine& engine() { return h.engine(); }
  Loader& loader() { return *Loader::lngc; }
  MainScript& msc() { return *Loader::msc; }
  saveclass& record() { return store().savedata; }
  SavefileController_scr& store() { return ensure_savefile_controller(h.scene()); }

  // A new campaign of `group` in `sector`, as the menu prepares it, through its start-up.
  void start(int sector, int group = 0);
  // The record as a continued campaign holds it (not a new game) and `sector` opened from it.
  void open_from_record(int sector);
  // Frames until the loader of `sector` has run its start-up (the loading screen still fades
  // out); false if it never does.
  bool arrive(int sector);

  // A squad built by formation at map position `at`, ranks by slot (999 empty), standing still.
  Squade_Scripts& squad(int group, std::array<int, 4> ranks, platform::Vec2 at, bool bot = false);
  // The squads of the squad container, in its order.
  std::vector<Squade_Scripts*> squads();
  // The open sector's exit leading to `sector`.
  platform::GameObject& exit_to(int sector);
  int exit_index(int sector);
  // The camera position of the record, where the start-up points the camera, is `exit`'s ground
  // position (the camera controller may stop short of it to keep its view inside the map).
  void expect_camera_at(const platform::GameObject& exit);

  // Locals, anomalies, exits, and every squad of the container but those in `except` (object ids)
  // with its warriors in slot order (slot numbers left out: a restore closes the gaps). Positions
  // are the only floating-point numbers in it.
  nlohmann::json picture(const std::set<uint64_t>& except = {});

  // What the game logged since the campaign began, warnings left out.
  static std::vector<std::string>& log();
};

// Equal but for positions, which may differ by `tolerance` canvas units (one frame of walking).
void expect_same_world(const nlohmann::json& expected, const nlohmann::json& actual, double tolerance = 1.0,
                       const std::string& where = "");

}  // namespace karvell::testing
