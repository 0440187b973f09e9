// A player bot: it plays the player's side of a campaign through the actions a player has (move
// orders, training, item use, shelter before blowouts, travel), so a whole campaign runs headless
// at any speed, the player's bot against the commanders. It decides without any random draw of
// its own, so a seed and a frame step give the same game every time.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/game_start.h"
#include "platform/handle.h"

namespace platform {
class Engine;
}

namespace karvell {

class Loader;
class MainScript;
class Squade_Scripts;

class AutoPlayer {
 public:
  explicit AutoPlayer(platform::Engine& engine);

  // Once a frame: counts the game time and, every kThinkSeconds of game time in a running
  // campaign sector, decides.
  void frame();
  // One round of decisions in the open sector.
  void think();

  // Game minutes played since the bot started (across sectors).
  long minutes_played() const { return minutes_; }
  // Sectors visited and completed, squads lost, the player's level and money, journeys made.
  nlohmann::json summary() const;

  static constexpr float kThinkSeconds = 2.0f;

 private:
  struct Journey {
    int exit = -1;         // index in MainScript.WaysOnSector
    double since = 0;      // game time the squads were sent there
  };

  void dismiss_panels();
  void keep_count(MainScript& msc, Loader& loader);
  bool shelter(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);
  void tend(MainScript& msc, Squade_Scripts& squad);
  void train(MainScript& msc, Loader& loader);
  void capture(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);
  void travel(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);

  platform::Engine& engine_;
  // The main controller of the sector the counts refer to; a handle, because the next sector's
  // controller may be built where the last one was freed.
  platform::Ref<MainScript> sector_;
  std::set<unsigned long long> squads_seen_;
  std::map<unsigned long long, int> targets_;  // squad object id -> local it was sent to
  Journey journey_;
  double next_think_ = 0;
  double next_training_ = 0;
  double paused_since_ = -1;  // real time a pausing panel was first seen
  int last_clock_ = -1;  // hh * 60 + mm at the last frame
  long minutes_ = 0;
  int squads_lost_ = 0;
  int journeys_ = 0;
  int items_used_ = 0;
  int trained_ = 0;
};

struct AutoplayRun {
  NewCampaign campaign;
  double hours = 1;        // game hours to play
  float speed = 4;         // game speed
  float dt = 1.0f / 60.0f;  // frame step, real seconds
};

// Starts a new campaign in `engine` (its scenes registered) and plays it with `bot` until
// `run.hours` game hours have passed; false with the reason when the campaign cannot start.
bool run_autoplay(platform::Engine& engine, const AutoplayRun& run, AutoPlayer& bot, std::string& error);

}  // namespace karvell
