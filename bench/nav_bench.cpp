// Navigation on a sector with 20 obstacles: building the mesh, and one path query (the nearest
// mesh points of both ends, the polygon search and the straight path), as agents ask for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/nav.h"

namespace {

using platform::NavObstacle;
using platform::Vec2;

std::vector<NavObstacle> twenty_obstacles() {
  std::mt19937 rng(20);
  std::uniform_real_distribution<float> pos(-6, 6), size(0.3f, 1.2f), angle(0, 90);
  std::vector<NavObstacle> out;
  for (int i = 0; i < 20; ++i) {
    const Vec2 c{pos(rng), pos(rng)}, half{size(rng), size(rng)};
    out.push_back(i % 3 == 0 ? NavObstacle::rotated_box(c, half, angle(rng)) : NavObstacle::box(c - half, c + half));
  }
  return out;
}

struct Map {
  platform::Engine engine;
  std::vector<std::pair<Vec2, Vec2>> trips;

  Map() {
    engine.nav().build(twenty_obstacles());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-6.5f, 6.5f);
    while (trips.size() < 512) {
      const Vec2 a{pos(rng), pos(rng)}, b{pos(rng), pos(rng)};
      if (engine.nav().is_walkable(a) && engine.nav().is_walkable(b) && distance(a, b) > 4) trips.push_back({a, b});
    }
  }
};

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
    const auto& [from, to] = map.trips[i++ % map.trips.size()];
    auto path = map.engine.nav().find_path(from, to);
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);

  // The figure asked for is the median single query; the loop above gives the mean.
  std::vector<double> us;
  for (const auto& [from, to] : map.trips) {
    const auto t0 = std::chrono::steady_clock::now();
    auto path = map.engine.nav().find_path(from, to);
    benchmark::DoNotOptimize(path.corners.data());
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
