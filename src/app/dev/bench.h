// The figures the game is held to, measured headless on fixed scenarios and seeds: simulation
// steps of crowded sectors, trigger contacts, path queries on every sector's navigation mesh and
// saving a full campaign record. `karvell-sim bench` prints them as one JSON object; the Google
// Benchmark programs in bench/ build the same scenarios from here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/save_record.h"
#include "platform/triggers.h"

namespace platform {
class Engine;
}

namespace karvell::bench {

// Order statistics of durations in seconds.
struct Summary {
  size_t n = 0;
  double median = 0, p95 = 0, p99 = 0, mean = 0, min = 0, max = 0;
};
Summary summarize(std::vector<double> seconds);
// {"median_us": ..., "p95_us": ..., ...}, microseconds with two decimals.
nlohmann::json to_json_us(const Summary& s);

// A new campaign (the player's group 0, medium) started in `sector` and running headless in a
// data folder of its own, removed at the end. Only one may exist at a time: a sector's static
// references are the run's.
class SectorRun {
 public:
  explicit SectorRun(int sector, uint64_t seed = 1);
  ~SectorRun();
  SectorRun(const SectorRun&) = delete;
  SectorRun& operator=(const SectorRun&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  platform::Engine& engine() { return *engine_; }

  // One frame of `dt` seconds; returns the wall time it took, in seconds.
  double step(float dt = 1.0f / 60.0f);
  // Every squad and mutant of the sector removed, for a scenario of its own.
  void clear_units();
  // Warriors locked on a target and mutants in a fight, now.
  int fighting() const;
  int warriors() const;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::Engine> engine_;
  std::string error_;
};

// The crowded sectors of the simulation figures, on a map cleared of its own units.
//   battle: squads of the ten groups in turn over the whole sector (mostly hostile), and mutants
//           among them;
//   march:  squads of the player's group only, walking over the western 8 of the map's 13
//           ground units, and the mutants over the eastern 1.5, out of every range: nobody
//           fights.
enum class Crowd { Battle, March };
void field(SectorRun& run, Crowd crowd, int warriors, int mutants);

// Moving spheres on the 920 x 920 map canvas: `small` bodies of radius 4..8 (not triggers) and
// `large` range spheres of radius 70..200 (triggers), the large ones spread over the creation
// order; `frames` snapshots of them moving.
std::vector<platform::trigger_detail::SphereSet> sphere_frames(int small, int large, int frames, uint32_t seed);

// A campaign record with all 18 sectors visited and populated: each sector played for a minute
// from a new campaign started there, topped up to 64 warriors (squads of the ten groups), and
// snapshot into the record as the game does.
saveclass full_campaign_record(uint64_t seed = 1);

struct Options {
  int repetitions = 3;     // of each measurement, interleaved with its partner
  int frames = 240;        // simulation frames measured per repetition
  std::vector<std::string> only;  // figure groups to run ("p1" ... "p4"); empty: all
};

// Every figure, with the machine's core count and the limits each is held to.
nlohmann::json run_figures(const Options& options);

}  // namespace karvell::bench
