// The world snapshot between the open campaign sector and the save record: SaveAllData writes the
// sector (and the campaign's counters) into the record, LoadAllData rebuilds the sector from it,
// populating a first visit and placing the squads of a journey. It builds on every layer below,
// so it sits with the sector start-up.
#pragma once

namespace karvell {

class Loader;
class Squade_Scripts;
struct Squade_SectorSvcls;

bool SaveAllData(Loader& loader);
bool LoadAllData(Loader& loader);
// One live squad in the squad container from a saved squad; nullptr without the templates.
Squade_Scripts* Instance_Squade_from_load(Loader& loader, const Squade_SectorSvcls& newsq);
// A sector entered for the first time: a hostile group takes the free locals, with squads.
void create_aliffe_vision(Loader& loader);
// The squads arriving from a journey stand at the exit leading back; the camera looks there.
void CheckWaySquade(Loader& loader);

}  // namespace karvell
