// Navigation: building a mesh and one path query (the nearest mesh points of both ends, the
// polygon search and the straight path), as agents ask for it, on a map of 20 obstacles and on
// every shipped sector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/nav.h"
#include "world/content_store.h"
#include "world/sector_layout.h"

namespace {

using platform::NavObstacle;
using platform::Vec2;

// The seed is fixed, so BM_NavBuild and Map get the same obstacles on each call. Boxes are 0.6 to
// 2.4 wide (twice the half size). Indices 0, 3, ... 18 give seven rotated boxes, the other
// thirteen are axis-aligned.
std::vector<NavObstacle> twenty_obstacles() {
  std::mt19937 rng(20);
  std::uniform_real_distribution<float> pos(-6, 6), size(0.3f, 1.2f), angle(0, 90);
  std::vector<NavObstacle> out;
  for (int i = 0; i < 20; ++i) {
    // Braces evaluate left to right, which fixes the order of the draws; with a plain function
    // call's arguments the order would be unspecified and the map could differ between compilers.
    const Vec2 c{pos(rng), pos(rng)}, half{size(rng), size(rng)};
    out.push_back(i % 3 == 0 ? NavObstacle::rotated_box(c, half, angle(rng)) : NavObstacle::box(c - half, c + half));
  }
  return out;
}

// The mesh is built before the trips are drawn, because is_walkable asks that mesh. Trips of
// length 4 or less are rejected, so the queries are not dominated by near neighbours.
struct Map {
  platform::Engine engine;
  std::vector<std::pair<Vec2, Vec2>> trips;

  Map() {
    engine.nav().build(twenty_obstacles());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-6.5f, 6.5f);
    // Counts accepted trips, not tries, so the loop relies on the map leaving enough walkable
    // points more than 4 apart.
    while (trips.size() < 512) {
      const Vec2 a{pos(rng), pos(rng)}, b{pos(rng), pos(rng)};
      if (engine.nav().is_walkable(a) && engine.nav().is_walkable(b) && distance(a, b) > 4) trips.push_back({a, b});
    }
  }
};

// The obstacles are made outside the loop, so only the build is timed. Each iteration rebuilds in
// the same engine, and the polygon count is that of the last build.
void BM_NavBuild(benchmark::State& state) {
  platform::Engine engine;
  const auto obstacles = twenty_obstacles();
  for (auto _ : state) {
    if (!engine.nav().build(obstacles)) {
      state.SkipWithError("build failed");
      return;
    }
  }
  state.counters["polygons"] = engine.nav().polygon_count();
}

void BM_NavPathQuery(benchmark::State& state) {
  Map map;
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    // Cycles through the trips: iteration 512 is back at trip 0.
    const auto& [from, to] = map.trips[i++ % map.trips.size()];
    auto path = map.engine.nav().find_path(from, to);
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);

  // The figure asked for is the median single query; the loop above gives the mean.
  std::vector<double> us;
  // Runs after the benchmark loop, so the clock calls do not enter the library's mean. Each trip
  // gives one sample.
  for (const auto& [from, to] : map.trips) {
    const auto t0 = std::chrono::steady_clock::now();
    auto path = map.engine.nav().find_path(from, to);
    benchmark::DoNotOptimize(path.corners.data());
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  // With 512 samples the median is index 256 and the 99th percentile index 506 (512 * 99 = 50688,
  // divided by 100). Multiplying first matters: 99 / 100 alone would be 0.
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

// Every shipped sector's mesh, built from its content as a sector scene builds it, and queried
// between random walkable points.
void BM_NavSectors(benchmark::State& state) {
  platform::EngineOptions options;
  options.data_dir = std::filesystem::temp_directory_path() / "karvell-nav-bench";  // nothing is written there
  platform::Engine engine(options);
  auto& store = engine.service<karvell::ContentStore>();
  if (!store.ready()) {
    state.SkipWithError(store.error().c_str());
    return;
  }
  const auto& sectors = store.content().sectors;
  // The modulo keeps the index in range if the content has fewer sectors than the registered
  // arguments; the label set at the end tells which one ran.
  const auto& def = sectors[static_cast<size_t>(state.range(0)) % sectors.size()];
  const auto obstacles = karvell::sector_nav_obstacles(def);
  double build_ms = 0;
  {
    const auto t0 = std::chrono::steady_clock::now();
    engine.nav().build(obstacles);
    build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-6.5f, 6.5f);
  std::vector<std::pair<Vec2, Vec2>> trips;
  // The cap on tries ends the search on a sector where few pairs qualify, so there may be fewer
  // than 500 trips.
  for (int tries = 0; trips.size() < 500 && tries < 100000; ++tries) {
    const Vec2 a{pos(rng), pos(rng)}, b{pos(rng), pos(rng)};
    if (distance(a, b) > 4 && engine.nav().is_walkable(a) && engine.nav().is_walkable(b)) trips.push_back({a, b});
  }
  size_t i = 0;
  std::vector<double> us;
  for (auto _ : state) {
    const auto& [from, to] = trips[i++ % trips.size()];
    const auto t0 = std::chrono::steady_clock::now();
    auto path = engine.nav().find_path(from, to);
    // The sample is computed before push_back runs, so growth of the vector is left out of it,
    // though the library's own time includes it.
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(path.corners.data());
  }
  std::sort(us.begin(), us.end());
  state.counters["build_ms"] = build_ms;
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.SetLabel(def.key);
}

BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);
// DenseRange includes both ends: 18 runs, arguments 0 to 17.
BENCHMARK(BM_NavSectors)->DenseRange(0, 17)->Unit(benchmark::kMicrosecond);

}  // namespace
