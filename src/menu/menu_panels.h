// The main menu scene "MainMenuScene" as a whole: its panels in the shell's list, and what the
// game registers for it.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// "MainMenuScene" is loaded by name; its index follows the sectors' (1..18).
inline constexpr int kMainMenuSceneIndex = 19;

// Positions in the shell's `Panels` (OpenPanel's argument).
inline constexpr int kPanelPlay = 0;
inline constexpr int kPanelSettings = 1;
inline constexpr int kPanelMyGroup = 2;
inline constexpr int kPanelMercenary = 3;

// Builds the menu scene: background, start screen, shell, its panels and the exit question.
void build_main_menu_scene(platform::Engine& engine);
// Registers "MainMenuScene" and the templates of the menu and of the campaign ending.
void register_menu(platform::Engine& engine);

}  // namespace karvell
