// Wiring of the skirmish into the game: the panels' templates and the runner's "skirmish" dump
// section (the set-up, the goal with its wave or counts, the end panel, the credits).
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// Calling again is harmless.
void register_skirmish(platform::Engine& engine);

}  // namespace karvell
