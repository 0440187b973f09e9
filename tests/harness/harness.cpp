#include "harness/harness.h"

#include <random>
#include <string>

namespace karvell::testing {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("karvell-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(uint64_t seed) {
  platform::EngineOptions options;
  options.seed = seed;
  options.data_dir = data_.path();
  options.headless = true;
  engine_ = std::make_unique<platform::Engine>(options);
}

void Harness::step_frames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->step(dt);
}

void Harness::step_seconds(double seconds, float dt) { engine_->run_for(seconds, dt); }

}  // namespace karvell::testing
