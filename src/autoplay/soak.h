// The soak: the player bot plays a long campaign while the invariants are checked after every
// game hour, and every change of sector is checked for scene objects left over from the sector
// before.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/autoplay.h"

namespace platform {
class Engine;
}

namespace karvell {

struct SoakRun {
  AutoplayRun play;
  // Registers the game's scenes in an engine. The leak check builds every sector once in an
  // engine of its own with it, before the campaign starts, to know what a fresh load holds.
  std::function<void(platform::Engine&)> register_scenes;
  // Findings kept word for word in the report; the rest are only counted.
  size_t keep_violations = 50;
  // Called with each finding as it is made (all of them).
  std::function<void(const std::string&)> on_violation;
};

struct SoakReport {
  double game_hours = 0;
  std::vector<int> sectors_visited;
  long checks = 0;         // hourly invariant checks run
  long scene_changes = 0;  // scene changes checked for left-over objects
  long violation_count = 0;
  std::vector<std::string> violations;  // "hh:mm sector S: what", the first ones
  double real_seconds = 0;
  nlohmann::json bot;  // the bot's own summary at the end
  nlohmann::json to_json() const;
};

// Counts what a scene change must leave behind: the objects of a fresh load of the new scene, the
// run's kept objects (the save store, the ads service, the one loading screen) and the squads on
// their journey. `fresh` holds the object count of a fresh load of each scene index.
class SceneChangeCheck {
 public:
  explicit SceneChangeCheck(std::vector<size_t> fresh) : fresh_(std::move(fresh)) {}
  // Object counts of a fresh load of every sector's scene (by scene index; 0 for other scenes),
  // each built in an engine of its own on data folder `data_dir`.
  static std::vector<size_t> fresh_counts(const std::function<void(platform::Engine&)>& register_scenes,
                                          const std::filesystem::path& data_dir);
  // Call at the end of every frame; after a scene load it returns what it found, else nothing.
  std::vector<std::string> after_frame(platform::Engine& engine);
  long checked() const { return checked_; }

 private:
  std::vector<size_t> fresh_;
  uint64_t loads_seen_ = 0;
  bool started_ = false;
  long checked_ = 0;
  // Sizes of the run's kept singletons at the first change: they must not grow.
  size_t store_size_ = 0, ads_size_ = 0, loading_size_ = 0;
};

// Plays `run.play` with `bot` from a new campaign, checking as above; false with the reason when
// the campaign cannot start or the game clock stops. Violations do not stop the run.
bool run_soak(platform::Engine& engine, const SoakRun& run, AutoPlayer& bot, SoakReport& report, std::string& error);

}  // namespace karvell
