// The parts of the world snapshot the sector loader carries out itself (see loader_snapshot.cpp);
// the full snapshot may call them for its share of the work.
#pragma once

#include "world/loader.h"

namespace karvell {

// Writes the live sector's records into the save record and marks the sector visited.
bool snapshot_sector_records(Loader& loader);
// Restores what the save record holds of the sector apart from its squads; a sector never
// visited keeps the state of its scene and is snapshotted at once.
bool restore_sector_records(Loader& loader);
// A journey's arrival: shows the exit leading back to the sector the squads came from and points
// the stored camera position at it.
void show_arrival_exit(Loader& loader);

}  // namespace karvell
