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

 private:
  std::vector<std::pair<std::string, DumpSection>> sections_;
};

void register_dump_section(platform::Engine& engine, const std::string& name, DumpSection section);
nlohmann::json dump_world(platform::Engine& engine);

}  // namespace karvell
