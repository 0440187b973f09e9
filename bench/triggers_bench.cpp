// Contact finding on a crowded sector: 1,800 warrior bodies (radius 4..8, not triggers) and 400
// range spheres (radius 70..200, triggers) on the 920 x 920 map canvas, all moving every frame.
// The grid and the all-pairs reference run on the same frames and must find the same pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/dev/bench.h"
#include "platform/engine.h"
#include "platform/triggers.h"

namespace {

namespace td = platform::trigger_detail;

// Together 2,200 spheres a frame, which makes 2200 * 2199 / 2 = 2,418,900 unordered pairs.
constexpr int kSmall = 1800;
constexpr int kLarge = 400;
constexpr int kFrames = 64;

// kFrames snapshots of the moving scene, shared by every variant.
const std::vector<td::SphereSet>& frames() {
  // Generated once with a fixed seed. The first caller pays for it, and the reference handed out
  // stays valid until the process ends.
  static const auto all = karvell::bench::sphere_frames(kSmall, kLarge, kFrames, 42);
  return all;
}

// The result is cached in a static, so the benchmarks that ask share one check over all 64 frames.
// It stops at the first frame that differs.
bool grid_matches_reference() {
  static const bool ok = [] {
    td::GridPairs grid;
    std::vector<td::PairKey> a, b;
    for (const auto& s : frames()) {
      // Only the reference's vector is emptied here; find is handed b with the last frame's pairs
      // still in it.
      a.clear();
      td::all_pairs(s, a);
      grid.find(s, b);
      // Only the grid's keys are normalised and sorted. The comparison therefore relies on
      // all_pairs giving ordered keys in ascending order, and it also catches a pair reported
      // twice, as the lengths would differ.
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
    // Clearing keeps the capacity, so once the vector has grown, later frames mostly run without
    // allocating.
    out.clear();
    td::all_pairs(frames()[f], out);
    benchmark::DoNotOptimize(out.data());
    pairs += out.size();
    f = (f + 1) % kFrames;
  }
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}

void BM_TriggerPairs_Grid(benchmark::State& state) {
  // Checked before the loop, so the check is not timed and a wrong grid yields an error instead of
  // a figure.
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

// Both on the same frame, one after the other, so that the ratio comes from one run.
void BM_TriggerPairs_GridVsAllPairs(benchmark::State& state) {
  if (!grid_matches_reference()) {
    state.SkipWithError("grid and reference found different pairs");
    return;
  }
  td::GridPairs grid;
  std::vector<td::PairKey> a, b;
  std::vector<double> grid_t, all_t;
  size_t f = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    grid.find(frames()[f], b);
    auto t1 = std::chrono::steady_clock::now();
    // Falls between the second and third clock readings, so emptying the vector counts towards the
    // reference's time.
    a.clear();
    td::all_pairs(frames()[f], a);
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    grid_t.push_back(std::chrono::duration<double>(t1 - t0).count());
    all_t.push_back(std::chrono::duration<double>(t2 - t1).count());
    f = (f + 1) % kFrames;
  }
  const auto g = karvell::bench::summarize(grid_t), r = karvell::bench::summarize(all_t);
  // Reference over grid, so above 1 means the grid is faster: medians of 900 and 100 give 9.
  // Medians keep a few interrupted frames from moving the ratio.
  state.counters["ratio_of_medians"] = g.median > 0 ? r.median / g.median : 0;
}

// The whole contact step on scene objects: positions from the objects, pair finding, the merge
// with last frame's contacts, and the callbacks (a counting listener on every range sphere).
class Counter : public platform::Component {
 public:
  explicit Counter(size_t* n) : n_(n) {}
  // Enter and exit add to the same number, so a contact that begins and ends on one listener
  // counts twice.
  void OnTriggerEnter(platform::Body&, platform::Body&) override { ++*n_; }
  void OnTriggerExit(platform::Body&, platform::Body&) override { ++*n_; }

 private:
  // Not owned: it points at World::events, so a World must stay at its address while its listeners
  // live.
  size_t* n_;
};

// Object i stands for sphere i in every snapshot, so the snapshots must agree in count and order.
// Radius and trigger flag are taken from snapshot 0 only; frame() moves positions alone.
struct World {
  platform::Engine engine;
  std::vector<platform::GameObject*> objects;
  size_t events = 0;
  size_t f = 0;

  explicit World(bool reference) {
    // Chosen before the first step, so that every step of this world uses the same pair finder.
    engine.triggers().use_reference_pairs(reference);
    const td::SphereSet& s = frames()[0];
    for (size_t i = 0; i < s.size(); ++i) {
      const bool trigger = s.trigger[i] != td::kPlain;
      platform::GameObject* o = engine.scene().Create(trigger ? "range" : "body");
      o->tag = trigger ? "wrc" : "warrior";
      o->localPosition = {s.x[i], s.y[i]};
      auto* b = o->AddComponent<platform::Body>();
      b->radius = s.r[i];
      b->is_trigger = trigger;
      if (trigger) o->AddComponent<Counter>(&events);
      objects.push_back(o);
    }
    // Settles snapshot 0, so the first timed frame already has earlier contacts to merge with.
    engine.triggers().step();
  }
  void frame() {
    // Advances before reading, because the constructor has used snapshot 0: the first call shows
    // 1, and 63 is followed by 0.
    f = (f + 1) % kFrames;
    const td::SphereSet& s = frames()[f];
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->localPosition = {s.x[i], s.y[i]};
    engine.triggers().step();
  }
};

// Runs both finders side by side for 32 frames, once per process. Besides the pairs it compares
// the running callback totals, which include those of the constructor's step.
bool worlds_agree() {
  static const bool ok = [] {
    World grid(false), ref(true);
    for (int f = 0; f < 32; ++f) {
      grid.frame();
      ref.frame();
      // Plain auto makes copies, so ordering and sorting leave the engines' own state alone.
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
  // Takes out the callbacks of the constructor's step, so the average covers the timed frames
  // only.
  const size_t start_events = world.events;
  for (auto _ : state) world.frame();
  // The contacts of the last frame, not an average.
  state.counters["contacts"] = static_cast<double>(world.engine.triggers().contact_count());
  state.counters["callbacks/frame"] =
      benchmark::Counter(static_cast<double>(world.events - start_events), benchmark::Counter::kAvgIterations);
}

void BM_TriggerStep_AllPairs(benchmark::State& state) { run_world(state, true); }
void BM_TriggerStep_Grid(benchmark::State& state) { run_world(state, false); }

BENCHMARK(BM_TriggerPairs_AllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerPairs_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerPairs_GridVsAllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_AllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_Grid)->Unit(benchmark::kMicrosecond);

}  // namespace
