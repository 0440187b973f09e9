// The in-game interface's panels as the HUD's buttons open them: the PDA on one of its tabs, the
// perk panel (on its own or inside the PDA's task page), the pause menu. Each is cloned from its
// template into the interface and pauses the game while it is open.
#pragma once

#include <string>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

class pda_panel_Scripts;
class upgrade_panel_scripts;
class PausePanel_Scripts;

enum class PdaTab { Info, Squads, Contacts, Journal };

// The PDA opened on `tab`, or nullptr outside a running sector.
pda_panel_Scripts* open_pda(platform::Engine& engine, PdaTab tab);
// The perk panel: on its own (with its close button) when `container` is null, else filling the
// container (the task page's), whose owner closes it.
upgrade_panel_scripts* open_upgrade_panel(platform::Engine& engine, platform::GameObject* container);
// The pause menu; the caller has paused the game.
PausePanel_Scripts* open_pause_panel(platform::Engine& engine);

// Registers the PDA, task, perk, contacts and pause menu templates.
void register_hud_panel_templates();

}  // namespace karvell
