// Saving a full campaign record (all 18 sectors visited and populated): the binary save format
// against the record's JSON form, the game's own save (fsync and rename) and its load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/dev/bench.h"
#include "persistence/save_checks.h"
#include "persistence/save_format.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace {

using karvell::saveclass;
namespace save_format = karvell::save_format;

// Built on the first call and kept until the process ends, so the benchmarks here all work on one
// and the same record.
const saveclass& record() {
  static const saveclass r = karvell::bench::full_campaign_record();
  return r;
}

// Declare it before the engine that uses the directory: locals are destroyed in reverse order, so
// the engine is gone before its files are removed.
struct Folder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "karvell-save-bench";
  Folder() { std::filesystem::create_directories(dir); }
  ~Folder() {
    // The error_code overload reports a failed removal here instead of throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SaveEncode(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = save_format::encode(record());
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveEncodeJson(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = save_format::to_json(record());
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Encoded and interleaved with its JSON form, so that the ratio comes from one run.
void BM_SaveEncodeVsJson(benchmark::State& state) {
  // Times are summed over all iterations and divided once at the end, so long iterations weigh
  // more than short ones. The middle clock reading ends one measurement and starts the other.
  double binary = 0, json = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto a = save_format::encode(record());
    benchmark::DoNotOptimize(a.data());
    auto t1 = std::chrono::steady_clock::now();
    auto b = save_format::to_json(record());
    benchmark::DoNotOptimize(b.data());
    auto t2 = std::chrono::steady_clock::now();
    binary += std::chrono::duration<double>(t1 - t0).count();
    json += std::chrono::duration<double>(t2 - t1).count();
  }
  // Above 1 means JSON is slower: 10 ms against 2 ms gives 5. A zero binary time gives 0 instead
  // of a division by zero.
  state.counters["json_ratio"] = binary > 0 ? json / binary : 0;
}

void BM_SaveFsyncRename(benchmark::State& state) {
  Folder folder;
  platform::EngineOptions options;
  options.data_dir = folder.dir;
  platform::Engine engine(options);
  for (auto _ : state) {
    // The encoding sits inside the timed loop, so the figure is encode plus write. The target name
    // stays the same, so from the second iteration on an existing file is replaced.
    if (!engine.files().write_atomic(folder.dir / "full.kvf", save_format::encode(record()))) {
      state.SkipWithError("save failed");
      return;
    }
  }
}

void BM_SaveLoad(benchmark::State& state) {
  Folder folder;
  const auto file = folder.dir / "full.kvf";
  const auto bytes = save_format::encode(record());
  // The stream is a temporary, closed at the end of this statement, so the bytes have left its
  // buffer before the loop reads the file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  platform::EngineOptions options;
  options.data_dir = folder.dir;
  platform::Engine engine(options);
  for (auto _ : state) {
    // As the game loads a save: read whole, checked and decoded, values brought into range.
    auto read = engine.files().read_bytes(file, save_format::kMaxFileBytes);
    if (!read) {
      state.SkipWithError("read failed");
      return;
    }
    // Decoding gets the bytes just read, not the encoder's buffer, so each iteration covers the
    // whole way from disk to record.
    auto decoded = save_format::decode(*read);
    if (!decoded) {
      state.SkipWithError("load failed");
      return;
    }
    // Works in place on the decoded record, with default limits, so this benchmark needs no
    // content loaded.
    karvell::bring_into_range(*decoded, karvell::SaveLimits{});
    benchmark::DoNotOptimize(decoded.value);
  }
}

BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEncodeJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEncodeVsJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFsyncRename)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
