// Contact finding on a crowded sector: 1,800 warrior bodies (radius 4..8, not triggers) and 400
// range spheres (radius 70..200, triggers) on the 920 x 920 map canvas, all moving every frame.
// The grid and the all-pairs reference run on the same frames and must find the same pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/triggers.h"

namespace {

namespace td = platform::trigger_detail;

constexpr int kSmall = 1800;
constexpr int kLarge = 400;
constexpr int kFrames = 64;
constexpr float kHalf = 460.0f;

struct Sphere {
  float x, y, vx, vy, r;
  bool trigger;
};

std::vector<Sphere> make_spheres(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-kHalf, kHalf), small(4, 8), large(70, 200), vel(-3, 3);
  std::vector<Sphere> out;
  for (int i = 0; i < kSmall + kLarge; ++i) {
    const bool big = i % 11 < 2;  // 400 range spheres spread over the creation order
    out.push_back({pos(rng), pos(rng), vel(rng), vel(rng), big ? large(rng) : small(rng), big});
  }
  return out;
}

void move(std::vector<Sphere>& spheres) {
  for (Sphere& s : spheres) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < -kHalf || s.x > kHalf) s.vx = -s.vx;
    if (s.y < -kHalf || s.y > kHalf) s.vy = -s.vy;
  }
}

// kFrames snapshots of the moving scene, shared by both variants.
const std::vector<td::SphereSet>& frames() {
  static const std::vector<td::SphereSet> all = [] {
    std::vector<td::SphereSet> out;
    auto spheres = make_spheres(42);
    for (int f = 0; f < kFrames; ++f) {
      td::SphereSet s;
      for (size_t i = 0; i < spheres.size(); ++i)
        s.add(spheres[i].x, spheres[i].y, spheres[i].r, spheres[i].trigger, i, static_cast<uint32_t>(i));
      s.shared_owners = false;  // one body per object, as the service finds on such a scene
      out.push_back(std::move(s));
      move(spheres);
    }
    return out;
  }();
  return all;
}

bool grid_matches_reference() {
  static const bool ok = [] {
    td::GridPairs grid;
    std::vector<td::PairKey> a, b;
    for (const auto& s : frames()) {
      a.clear();
      td::all_pairs(s, a);
      grid.find(s, b);
      for (td::PairKey& k : b) k = td::ordered(k);
      std::sort(b.begin(), b.end());
      if (a != b) return false;
    }
    return true;
  }();
  return ok;
}

void BM_TriggerPairs_AllPairs(benchmark::State& state) {
  std::vector<td::PairKey> out;
  size_t f = 0, pairs = 0;
  for (auto _ : state) {
    out.clear();
    td::all_pairs(frames()[f], out);
    benchmark::DoNotOptimize(out.data());
    pairs += out.size();
    f = (f + 1) % kFrames;
  }
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}

void BM_TriggerPairs_Grid(benchmark::State& state) {
  if (!grid_matches_reference()) {
    state.SkipWithError("grid and reference found different pairs");
    return;
  }
  td::GridPairs grid;
  std::vector<td::PairKey> out;
  size_t f = 0, pairs = 0;
  for (auto _ : state) {
    grid.find(frames()[f], out);
    benchmark::DoNotOptimize(out.data());
    pairs += out.size();
    f = (f + 1) % kFrames;
  }
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}

// The whole contact step on scene objects: positions from the objects, pair finding, the merge
// with last frame's contacts, and the callbacks (a counting listener on every range sphere).
class Counter : public platform::Component {
 public:
  explicit Counter(size_t* n) : n_(n) {}
  void OnTriggerEnter(platform::Body&, platform::Body&) override { ++*n_; }
  void OnTriggerExit(platform::Body&, platform::Body&) override { ++*n_; }

 private:
  size_t* n_;
};

struct World {
  platform::Engine engine;
  std::vector<Sphere> spheres = make_spheres(42);
  std::vector<platform::GameObject*> objects;
  size_t events = 0;

  explicit World(bool reference) {
    engine.triggers().use_reference_pairs(reference);
    for (const Sphere& s : spheres) {
      platform::GameObject* o = engine.scene().Create(s.trigger ? "range" : "body");
      o->tag = s.trigger ? "wrc" : "warrior";
      o->localPosition = {s.x, s.y};
      auto* b = o->AddComponent<platform::Body>();
      b->radius = s.r;
      b->is_trigger = s.trigger;
      if (s.trigger) o->AddComponent<Counter>(&events);
      objects.push_back(o);
    }
    engine.triggers().step();
  }
  void frame() {
    move(spheres);
    for (size_t i = 0; i < spheres.size(); ++i) objects[i]->localPosition = {spheres[i].x, spheres[i].y};
    engine.triggers().step();
  }
};

bool worlds_agree() {
  static const bool ok = [] {
    World grid(false), ref(true);
    for (int f = 0; f < 32; ++f) {
      grid.frame();
      ref.frame();
      auto a = grid.engine.triggers().last_pairs();
      auto b = ref.engine.triggers().last_pairs();
      for (td::PairKey& k : a) k = td::ordered(k);
      std::sort(a.begin(), a.end());
      if (a != b || grid.events != ref.events) return false;
    }
    return true;
  }();
  return ok;
}

void run_world(benchmark::State& state, bool reference) {
  if (!worlds_agree()) {
    state.SkipWithError("grid and reference worlds disagree");
    return;
  }
  World world(reference);
  const size_t start_events = world.events;
  for (auto _ : state) world.frame();
  state.counters["contacts"] = static_cast<double>(world.engine.triggers().contact_count());
  state.counters["callbacks/frame"] =
      benchmark::Counter(static_cast<double>(world.events - start_events), benchmark::Counter::kAvgIterations);
}

void BM_TriggerStep_AllPairs(benchmark::State& state) { run_world(state, true); }
void BM_TriggerStep_Grid(benchmark::State& state) { run_world(state, false); }

BENCHMARK(BM_TriggerPairs_AllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerPairs_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_AllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_Grid)->Unit(benchmark::kMicrosecond);

}  // namespace
