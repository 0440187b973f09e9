/*
 * Short paths to what the panels share: texts through MainScript and the interface language,
 * groups through the open sector's MainScript, the save record through the scene's controller.
 */
#include "skirmish/skirmish_common.h"

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"

namespace karvell::skirmish {

const std::string& text(int n) { return MainScript::event_text(n); }

std::string caps(platform::Engine& engine, const std::string& s) { return platform::upper(s, sim::language(engine)); }

std::string caps_text(platform::Engine& engine, int n) { return caps(engine, text(n)); }

std::string amount(long long value) { return platform::money(value); }

MainScript* main_script() { return sim::main_script(); }

Groups_Scripts* player_group() {
  MainScript* msc = main_script();
  return msc ? msc->player_group() : nullptr;
}

int player_level() {
  const Groups_Scripts* g = player_group();
  // The payouts multiply by this level, so a missing group pays nothing.
  return g ? g->LevelGroup : 0;
}

// A reference into the controller's data: start_Game writes its warrior count through it.
saveclass& save_record(platform::Engine& engine) { return ensure_savefile_controller(engine.scene()).savedata; }

}  // namespace karvell::skirmish
