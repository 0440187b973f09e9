// Crowds for looking at and measuring a busy map: many squads fielded at once over the open
// sector through the rules' own squad formation, each walking to a point of its own.
#pragma once

#include <vector>

namespace platform {
class Engine;
}

namespace karvell {

struct CrowdOptions {
  int warriors = 300;       // in squads of four; the last squad takes what is left
  std::vector<int> groups;  // whose squads, in turn; empty: the ten groups 0..9
  int mutants = 0;          // mutants of random kinds spread over the map as well
  bool wander = true;       // each squad (and mutant) is sent to a random reachable point
  // Ground x of the strip everyone is placed and sent in; the whole map by default.
  float min_x = -6.5f, max_x = 6.5f;
};

// Fields the crowd in the open sector, from the game's random source (a fixed seed gives the same
// crowd). Returns the warriors placed: 0 when no sector runs or it has no navigation mesh.
int spawn_crowd(platform::Engine& engine, const CrowdOptions& options);

// Development starts: once a sector runs, spawn_crowd with these options.
void schedule_crowd(platform::Engine& engine, CrowdOptions options);

}  // namespace karvell
