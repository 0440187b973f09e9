// The headless runner's JSON picture of the world. Every subsystem adds its own sections to the
// engine's registry when the game's scenes are registered, so a reviewer or a test sees the whole
// game state without a window.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace karvell {

using DumpSection = std::function<nlohmann::json(platform::Engine&)>;

// One per engine: a test that builds its own engine starts with no sections.
class WorldDumpSections : public platform::Service {
 public:
  explicit WorldDumpSections(platform::Engine&) {}
  // Sections appear in the dump under their name, in registration order; a second registration
  // under the same name replaces the first.
  void add(const std::string& name, DumpSection section);
  const std::vector<std::pair<std::string, DumpSection>>& sections() const { return sections_; }
  // Leaves a section (or "section.field") out of the state hash: what only the player's view
  // holds, or what follows real time.
  void exclude_from_hash(const std::string& path) { hash_excluded_.push_back(path); }
  const std::vector<std::string>& hash_excluded() const { return hash_excluded_; }

 private:
  std::vector<std::pair<std::string, DumpSection>> sections_;
  std::vector<std::string> hash_excluded_;
};

void register_dump_section(platform::Engine& engine, const std::string& name, DumpSection section);
nlohmann::json dump_world(platform::Engine& engine);

// The dump as text; text that is not valid UTF-8 is written with replacement characters, so a
// dump is always written whole.
std::string dump_text(const nlohmann::json& dump, int indent = 2);

// The hash of everything in the dump that matters for play, as 16 hex digits: the same seed,
// input and frame steps give the same hash in any build, with or without a window. Left out:
// real time (clock.unscaled_time, clock.frame), the camera and what follows it (save.lpx,
// save.lpz), the message banners on screen (their content is in the history) and the list of
// scene objects (widgets placed for the window's size), plus what sections exclude themselves.
std::string state_hash(platform::Engine& engine);
std::string state_hash(const nlohmann::json& dump, const std::vector<std::string>& excluded = {});

}  // namespace karvell
