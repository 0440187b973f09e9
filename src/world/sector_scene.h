// The scene of one sector: its layout from the content, the map picture, the markers, the
// navigation mesh and the sector loader, whose start-up runs in the scene's first frame.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

struct SectorDef;

// Scene index of sector s.
constexpr int sector_scene_index(int sector_id) { return sector_id + 1; }

// Controllers that subsystems built on top of the sector scene attach to its objects; each hook
// runs after the scene has set the object up for drawing.
struct SectorLayoutHooks;
SectorLayoutHooks& sector_object_hooks();

// The templates a sector scene needs beyond the simulation core's (the interface until the HUD
// brings its own). Call once before a sector scene is built.
void register_sector_templates();
// False (with a log line) when the content cannot be read or has no such sector: the scene then
// stays empty.
bool build_sector_scene(platform::Engine& engine, int sector_id);
// The same from a sector description that need not come from the content (tests).
bool build_sector_scene(platform::Engine& engine, const SectorDef& sector);

}  // namespace karvell
