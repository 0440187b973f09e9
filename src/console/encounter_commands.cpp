// The encounter and item panels the runner opens for a squad as the player's own taps would: the
// interaction panel (the HUD's interaction button), the inventory, and what the interaction panel
// leads to (trade, exchange, quest dialogue), plus the journal.
#include "console/commands.h"
#include "console/console.h"
#include "encounters/interaction_panel.h"
#include "encounters/journal_panel.h"
#include "items/inventory_panel.h"
#include "platform/engine.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using Args = Console::Args;

// The player's own squad named by `word`, or nullptr with the reason.
Squade_Scripts* own_squad(Console& c, const std::string& word, std::ostream& err, std::string_view what) {
  Squade_Scripts* squad = find_squad(c, word, err);
  if (!squad) return nullptr;
  if (!Loader::lngc || squad->GroupId != Loader::lngc->IdGroup) {
    err << what << ": squad " << word << " is not the player's\n";
    return nullptr;
  }
  return squad;
}

// Panels open with an animation on real time; a few frames let it settle as a player would see it.
void settle(Console& c) { c.engine().run_for(0.3, c.frame_step); }

bool open_interaction(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open interaction: SQUAD (id or call-sign)\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open interaction");
  if (!squad) return false;
  if (!open_interaction_panel(*squad)) {
    err << "open interaction: the panel cannot open here\n";
    return false;
  }
  settle(c);
  return true;
}

bool open_inventory(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open inventory: SQUAD (id or call-sign)\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open inventory");
  if (!squad) return false;
  if (!open_inventory_panel(*squad)) {
    err << "open inventory: the panel cannot open here\n";
    return false;
  }
  settle(c);
  return true;
}

bool open_journal_panel(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!a.empty()) {
    err << "open journal: no arguments\n";
    return false;
  }
  if (!open_journal(c.engine())) {
    err << "open journal: no sector is running\n";
    return false;
  }
  settle(c);
  return true;
}

}  // namespace

void add_encounter_commands(Console& c) {
  c.add_panel("interaction", "SQUAD",
              "the interaction panel of the player's squad (what it finds where it stands), as its interaction button would",
              open_interaction);
  c.add_panel("journal", "", "the journal (history and encyclopedia), as the PDA's journal tab shows it", open_journal_panel);
  c.add_panel("inventory", "SQUAD", "the inventory panel of the player's squad, as its inventory button would", open_inventory);
}

}  // namespace karvell
