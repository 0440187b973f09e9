// The headless runner's JSON picture of the world. Every subsystem adds its own section, so a
// reviewer or a test sees the whole game state without a window.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace karvell {

using DumpSection = std::function<nlohmann::json(platform::Engine&)>;

// Sections appear in the dump under their name, in registration order; a second registration
// under the same name replaces the first.
void register_dump_section(const std::string& name, DumpSection section);
nlohmann::json dump_world(platform::Engine& engine);

}  // namespace karvell
