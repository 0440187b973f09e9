// The parts of the world snapshot the sector loader carries out itself (see loader_snapshot.cpp);
// the full snapshot may call them for its share of the work.
#pragma once

#include "world/loader.h"

namespace karvell {

// Writes the live sector's records into the save record and marks the sector visited.
bool snapshot_sector_records(Loader& loader);

}  // namespace karvell
