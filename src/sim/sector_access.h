// What the simulation core reads from the open sector's loader, in one place.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

class Local_Scripts;
class MainScript;

namespace sim {

// The open sector's main controller (Loader::msc), or nullptr.
MainScript* main_script();
// Event text `n`, or an empty text when the table has no such line.
const std::string& event_text(int n);
// Sector name by sector id; empty when unknown.
std::string sector_name(int sector_id);
int game_mode();          // 1 campaign, 2 skirmish
int player_group_id();    // 999 outside a sector
int time_scale();         // the player's chosen speed
int difficulty();         // the save record's skill as the loader took it
int money4local();
int exp4local();
int influence_share();    // AdInfFCapt
// The sector's locals in LocalId order.
std::vector<Local_Scripts*> locals();
Local_Scripts* local(int local_id);
platform::GameObject* night_objects();
// Where message boxes and panels go: the in-game interface, else the default canvas.
platform::GameObject* interface_root(platform::Engine& engine);
void pause_game(platform::Engine& engine);
void resume_game(platform::Engine& engine);
// "ru" or "en", from the stored language.
std::string language(platform::Engine& engine);

}  // namespace sim
}  // namespace karvell
