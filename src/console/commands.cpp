/*
 * Fills a console with the commands and panels of all six areas.
 */
#include "console/commands.h"

namespace karvell {

void add_all_commands(Console& console) {
  add_core_commands(console);
  add_skirmish_commands(console);
  add_world_commands(console);
  add_menu_commands(console);
  add_encounter_commands(console);
  add_hud_commands(console);
}

}  // namespace karvell
