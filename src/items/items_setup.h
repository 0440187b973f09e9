// Wires the items subsystem into the game: the corpse and loot panel templates, the corpse
// upkeep of the minute tick and the runner's "corpses" and "loot_panel" dump sections. Call once
// before a sector scene is built; calling again is harmless.
#pragma once

namespace karvell {

void register_items();

}  // namespace karvell
