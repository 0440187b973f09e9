// The encounter and item panels the runner opens for a squad as the player's own taps would: the
// interaction panel (the HUD's interaction button), the inventory, and what the interaction panel
// leads to (trade, exchange, quest dialogue), plus the journal.
#include "console/commands.h"
#include "console/console.h"
#include "encounters/interaction_panel.h"
#include "encounters/journal_panel.h"
#include "encounters/quest_panel.h"
#include "encounters/quests.h"
#include "items/exchange_panel.h"
#include "items/inventory_panel.h"
#include "items/trade_panel.h"
#include "items/trader.h"
#include "world/local.h"
#include "platform/engine.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using Args = Console::Args;

// The player's own squad named by `word`, or nullptr with the reason.
Squade_Scripts* own_squad(Console& c, const std::string& word, std::ostream& err, std::string_view what) {
  // find_squad has already written the reason, so nothing is added here.
  Squade_Scripts* squad = find_squad(c, word, err);
  if (!squad) return nullptr;
  // A missing Loader instance counts as not the player's, since there is no group to compare with.
  if (!Loader::lngc || squad->GroupId != Loader::lngc->IdGroup) {
    err << what << ": squad " << word << " is not the player's\n";
    return nullptr;
  }
  return squad;
}

// Panels open with an animation on real time; a few frames let it settle as a player would see it.
void settle(Console& c) { c.engine().run_for(0.3, c.frame_step); }

// Follows the pattern of the openers here: check the argument count, resolve the player's squad,
// ask the panel to open, then let it settle. Any refusal returns before frames are run, so a
// failed command does not advance the game.
bool open_interaction(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open interaction: SQUAD (id or call-sign)\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open interaction");
  if (!squad) return false;
  // The panel's own opening function has the last word: a valid squad is not enough if it returns
  // false.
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
  // Settling runs real engine frames, so the game also moves on by about 0.3 seconds unless it is
  // paused.
  settle(c);
  return true;
}

// Takes no squad, since the journal is opened from the engine alone.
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

// The first shown npc tagged `tag` at the local where the squad's first warrior stands, as its
// interaction panel would list it.
platform::GameObject* npc_where(Squade_Scripts& squad, std::string_view tag) {
  // The first living warrior stands for the whole squad. Without one, or without a Loader
  // instance, there is no place to search from.
  const auto warriors = squad.living_warriors();
  if (warriors.empty() || !Loader::lngc) return nullptr;
  const platform::Vec2 at = warriors.front()->gameObject().position();
  for (const auto& local : Loader::lngc->LocalsArray) {
    // The division brings the distance to the ground scale in which kInteractionReach is given. A
    // local exactly at the reach still counts; empty entries are skipped.
    if (!local || platform::distance(local->position(), at) / platform::kCanvasPerGround > kInteractionReach) continue;
    for (const auto& npc : local->GetComponent<Local_Scripts>()->Npc_on_local)
      if (npc && npc->activeInHierarchy() && npc->tag == tag) return npc.get();
    // The search ends with the first local in reach, even when it has no matching npc. If two
    // locals are in reach and only the second has a trader, the result is nullptr.
    return nullptr;
  }
  return nullptr;
}

bool open_trade(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open trade: SQUAD (id or call-sign) standing at a trader's local\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open trade");
  if (!squad) return false;
  // The pointer is not owned and is used at once, before settle runs frames that could change the
  // scene.
  platform::GameObject* trader = npc_where(*squad, kTagTrader);
  if (!trader) {
    err << "open trade: no trader where squad " << a[0] << " stands\n";
    return false;
  }
  // front() has an element here: npc_where returns an npc only when the squad has a living
  // warrior, and no frame has run since.
  if (!open_trade_panel(*squad, *trader, squad->living_warriors().front()->IconNPC)) {
    err << "open trade: the panel cannot open here\n";
    return false;
  }
  settle(c);
  return true;
}

bool open_exchange(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 2) {
    err << "open exchange: SQUAD OTHER (two of the player's squads standing together)\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open exchange");
  // The second squad is looked up only if the first was found, so one reason is written, and
  // testing `other` covers both failures.
  Squade_Scripts* other = squad ? own_squad(c, a[1], err, "open exchange") : nullptr;
  if (!other) return false;
  // Compares the squads, not the words, because an id and a call-sign can name the same squad.
  if (other == squad) {
    err << "open exchange: a squad does not exchange with itself\n";
    return false;
  }
  const platform::Vec2 at = squad->living_warriors().front()->gameObject().position();
  bool near = false;
  // Measures from the first living warrior of SQUAD to each living warrior of OTHER; one of them
  // within the reach, bound included, is enough.
  for (const Warrior_Scripts* w : other->living_warriors())
    near = near || platform::distance(w->gameObject().position(), at) / platform::kCanvasPerGround <= kInteractionReach;
  if (!near) {
    err << "open exchange: squad " << a[1] << " does not stand beside squad " << a[0] << "\n";
    return false;
  }
  if (!open_exchange_panel(*squad, *other)) {
    err << "open exchange: the panel cannot open here\n";
    return false;
  }
  settle(c);
  return true;
}

bool open_quest(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open quest: SQUAD (id or call-sign) standing at a quest-giver's local\n";
    return false;
  }
  Squade_Scripts* squad = own_squad(c, a[0], err, "open quest");
  if (!squad) return false;
  // Uses the same search as open_trade with another tag, so the quest-giver must be at the first
  // local in reach.
  platform::GameObject* quester = npc_where(*squad, kTagQuestNpc);
  if (!quester) {
    err << "open quest: no quest-giver where squad " << a[0] << " stands\n";
    return false;
  }
  if (!open_quest_panel(*squad, *quester)) {
    err << "open quest: the dialogue cannot open here\n";
    return false;
  }
  settle(c);
  return true;
}

}  // namespace

// These go into the panel map, so they are reached only through "open". For "open exchange 12 15"
// the console removes the first two words and open_exchange receives "12" and "15".
void add_encounter_commands(Console& c) {
  c.add_panel("interaction", "SQUAD",
              "the interaction panel of the player's squad (what it finds where it stands), as its interaction button would",
              open_interaction);
  c.add_panel("trade", "SQUAD",
              "the trade panel with the trader where the player's squad stands, as its interaction panel entry would",
              open_trade);
  c.add_panel("exchange", "SQUAD OTHER",
              "the exchange panel of two of the player's squads standing together, as the interaction panel's squad entry would",
              open_exchange);
  c.add_panel("quest", "SQUAD",
              "the dialogue with the quest-giver where the player's squad stands, as its interaction panel entry would",
              open_quest);
  c.add_panel("journal", "", "the journal (history and encyclopedia), as the PDA's journal tab shows it", open_journal_panel);
  c.add_panel("inventory", "SQUAD", "the inventory panel of the player's squad, as its inventory button would", open_inventory);
}

}  // namespace karvell
