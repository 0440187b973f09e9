// One simulation frame (1/60 s) of fixed scenarios on sector 0, built as karvell-sim bench builds
// them: "battle" (squads of the ten groups and mutants over the sector), "march" (one group's
// squads and mutants apart: nobody fights), each with 2,000 warriors and 200 mutants and with
// half as many; and a campaign's sector left to itself for ten minutes.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/dev/bench.h"

namespace {

using karvell::bench::Crowd;
using karvell::bench::SectorRun;

void run_crowd(benchmark::State& state, Crowd crowd) {
  const int warriors = static_cast<int>(state.range(0));
  SectorRun run(0, 11);
  if (!run.ok()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  karvell::bench::field(run, crowd, warriors, warriors / 10);
  for (int i = 0; i < 30; ++i) run.step();
  for (auto _ : state) run.step();
  state.counters["warriors_left"] = run.warriors();
  state.counters["fighting"] = run.fighting();
}

void BM_SimBattle(benchmark::State& state) { run_crowd(state, Crowd::Battle); }
void BM_SimMarch(benchmark::State& state) { run_crowd(state, Crowd::March); }

void BM_SimCampaignSector(benchmark::State& state) {
  SectorRun run(0, 21);
  if (!run.ok()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (int i = 0; i < 12000; ++i) run.step(0.05f);
  for (auto _ : state) run.step();
  state.counters["warriors"] = run.warriors();
}

// A frame changes the scenario (warriors fall, squads walk on): a bounded number of frames each.
BENCHMARK(BM_SimBattle)->Arg(1000)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimMarch)->Arg(1000)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimCampaignSector)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
