// A player bot: it plays the player's side of a campaign through the actions a player has (move
// orders, training, hiring, item use, shelter before blowouts, travel), so a whole campaign runs headless
// at any speed, the player's bot against the commanders. It decides without any random draw of
// its own, so a seed and a frame step give the same game every time.
//
// The squads keep together. While some sector is still unvisited the bot explores: in a sector seen
// for the first time it takes the free local nearest to it (a base to train at, and money), then
// heads for the exit on the shortest way over the global map to the nearest unvisited sector,
// passing through visited ones without stopping. Once every sector is visited it completes them:
// it takes all it may in a sector, then moves on to the nearest sector not yet complete that still
// holds something to take; with none left it tours. A player left with no squad and no means to
// train where it stands walks alone towards a sector where it has squads or a base.
#pragma once

#include <functional>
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
class Local_Scripts;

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
  // Sectors visited and completed, squads lost, the player's level and money, journeys made and
  // the route ([game hour, sector] per arrival).
  nlohmann::json summary() const;

  static constexpr float kThinkSeconds = 2.0f;

  // The sector to head for from `from` and the first step on the way there: the nearest sector
  // (fewest journeys; lower ids first among equals) for which `wanted` holds, and the neighbour
  // of `from` the way starts with. {-1, -1} when none is reachable. `links[s]` lists the sectors
  // the exits of s lead to, in exit order.
  struct Route {
    int goal = -1;
    int next = -1;
  };
  static Route route(const std::vector<std::vector<int>>& links, int from, const std::function<bool(int)>& wanted);

 private:
  struct Journey {
    int exit = -1;         // index in MainScript.WaysOnSector
    double gathering = 0;  // game seconds spent gathering at the shown exit
  };

  void dismiss_panels();
  void arrive(MainScript& msc, Loader& loader);
  void keep_count(MainScript& msc, Loader& loader);
  bool shelter(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);
  void tend(MainScript& msc, Squade_Scripts& squad);
  void train(MainScript& msc, Loader& loader, bool has_squads);
  bool training(Loader& loader) const;
  void hire(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);
  // The locals still to take here before moving on; empty once the work here is done.
  std::vector<const Local_Scripts*> work(MainScript& msc, Loader& loader);
  void capture(MainScript& msc, const std::vector<const Local_Scripts*>& open, const std::vector<Squade_Scripts*>& squads);
  // The exit to leave through, or -1 when the bot stays.
  int choose_exit(MainScript& msc, Loader& loader);
  void travel(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads);
  const std::vector<std::vector<int>>& links();

  platform::Engine& engine_;
  // The main controller of the sector the counts refer to; a handle, because the next sector's
  // controller may be built where the last one was freed.
  platform::Ref<MainScript> sector_;
  std::set<unsigned long long> squads_seen_;
  int target_local_ = 999;  // the local the squads are taking
  Journey journey_;
  std::vector<std::vector<int>> links_;  // the global map, read once from the content
  std::set<int> entered_;                // sectors the bot has been in
  bool arrival_pending_ = true;          // the next round of decisions is the first in a sector
  bool first_visit_ = false;             // the open sector is new to the bot
  std::map<int, long> last_entered_;     // sector -> minutes_ when the bot last arrived there
  double arrived_ = 0;                   // game time the bot arrived in the open sector
  int held_at_arrival_ = 0;              // locals the player held here on arrival
  nlohmann::json route_ = nlohmann::json::array();  // [game hour, sector] per arrival
  double next_think_ = 0;
  double next_training_ = 0;
  double next_hiring_ = 0;
  double paused_since_ = -1;  // real time a pausing panel was first seen
  int last_clock_ = -1;  // hh * 60 + mm at the last frame
  long minutes_ = 0;
  int squads_lost_ = 0;
  int journeys_ = 0;
  int items_used_ = 0;
  int trained_ = 0;
  int hired_ = 0;
};

struct AutoplayRun {
  NewCampaign campaign;
  double hours = 1;        // game hours to play
  float speed = 4;         // game speed
  float dt = 1.0f / 60.0f;  // frame step, real seconds
};

// Starts a new campaign in `engine` (its scenes registered) and plays it with `bot` until
// `run.hours` game hours have passed; false with the reason when the campaign cannot start or the
// game clock stops. `each_frame`, when given, runs after every frame, the bot's turn included.
bool run_autoplay(platform::Engine& engine, const AutoplayRun& run, AutoPlayer& bot, std::string& error,
                  const std::function<void()>& each_frame = {});

}  // namespace karvell
