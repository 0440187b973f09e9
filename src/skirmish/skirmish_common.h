// Small helpers the skirmish panels share: texts in the player's language and the open sector's
// records.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace karvell {

class Groups_Scripts;
class MainScript;
struct saveclass;

namespace skirmish {

// Event text `n` of the open sector, empty when there is none.
const std::string& text(int n);
// Upper case by the interface language.
std::string caps(platform::Engine& engine, const std::string& s);
// caps(text(n)).
std::string caps_text(platform::Engine& engine, int n);
// "12.500": the thousands separated by ".".
std::string amount(long long value);

MainScript* main_script();
// The player's group record, or nullptr.
Groups_Scripts* player_group();
// The player group's level (0 without a group).
int player_level();
saveclass& save_record(platform::Engine& engine);

}  // namespace skirmish
}  // namespace karvell
