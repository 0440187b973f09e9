// The test harness: boots the engine headless with a seed and a temporary data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine.h"

namespace karvell::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Harness {
 public:
  explicit Harness(uint64_t seed = 1);
  platform::Engine& engine() { return *engine_; }
  platform::Scene& scene() { return engine_->scene(); }
  const std::filesystem::path& data_dir() const { return data_.path(); }

  void step_frames(int frames, float dt = 1.0f / 60.0f);
  void step_seconds(double seconds, float dt = 1.0f / 60.0f);

 private:
  TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace karvell::testing
