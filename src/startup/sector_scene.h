// The scene of one sector: its layout from the content, the map picture, the markers with the
// controllers of every layer (locals, exits, anomalies), the navigation mesh and the sector loader
// with its start-up, which runs in the scene's first frame.
#pragma once

#include "world/scenes.h"

namespace platform {
class Engine;
}

namespace karvell {

struct SectorDef;

// The templates a sector scene needs beyond the simulation core's (the in-game interface). Call
// once before a sector scene is built.
void register_sector_templates();
// False (with a log line) when the content cannot be read or has no such sector: the scene then
// stays empty.
bool build_sector_scene(platform::Engine& engine, int sector_id);
// The same from a sector description that need not come from the content (tests).
bool build_sector_scene(platform::Engine& engine, const SectorDef& sector);

}  // namespace karvell
