// Registers the game's scenes with the engine: scene 0 the language screen, "MainMenuScene" once
// the menu exists, sector s at index s + 1; the engine demo stays as a development scene.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

inline constexpr int kLanguageSceneIndex = 0;
inline constexpr int kDemoSceneIndex = 100;

// Also registers the templates and dump sections the scenes need.
void register_scenes(platform::Engine& engine);

}  // namespace karvell
