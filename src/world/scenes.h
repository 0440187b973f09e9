// The game's scenes: scene 0 the language screen, "MainMenuScene", and sector s at index s + 1.
#pragma once

namespace karvell {

inline constexpr int kLanguageSceneIndex = 0;
inline constexpr const char* kMainMenuScene = "MainMenuScene";

// Scene index of sector s.
constexpr int sector_scene_index(int sector_id) { return sector_id + 1; }

}  // namespace karvell
