// The world snapshot between the open campaign sector and the save record: Loader.SaveAllData
// writes the sector (and the campaign's counters) into the record, Loader.LoadAllData rebuilds
// the sector from it, populating a first visit and placing the squads of a journey.
#pragma once

namespace karvell {

class Loader;

bool save_world(Loader& loader);
bool load_world(Loader& loader);

// Makes Loader.SaveAllData and Loader.LoadAllData the full snapshot. Calling again is harmless.
void register_world_snapshot();

}  // namespace karvell
