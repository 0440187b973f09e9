// Wiring of the encounters into the game: the interaction, quest and journal templates and the
// runner's dump sections of the task list and the open encounter panels.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// Calling again is harmless.
void register_encounters(platform::Engine& engine);

}  // namespace karvell
