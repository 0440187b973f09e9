// The sector loader's sections of the headless runner's dump: "sector" (start-up values), "groups",
// "locals" and "save" (the save record's counters).
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

void register_world_dump_sections(platform::Engine& engine);

}  // namespace karvell
