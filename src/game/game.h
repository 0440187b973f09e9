// Registers the game's scenes with the engine: scene 0 the language screen, "MainMenuScene",
// sector s at index s + 1. Until those exist the demo scene stands at index 0.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

void register_scenes(platform::Engine& engine);

}  // namespace karvell
