// Registers the game's scenes with the engine: scene 0 the language screen, "MainMenuScene" once
// the menu exists, sector s at index s + 1, with the templates and dump sections they need.
#pragma once

#include "world/scenes.h"

namespace platform {
class Engine;
}

namespace karvell {

void register_scenes(platform::Engine& engine);

}  // namespace karvell
