// The scene templates of the simulation core: the main controller (with its audio channels, sound
// set and the eleven group objects), the message boxes, the capture marker, the sector-complete
// panel and the route line. Call once before a sector scene is built; calling again is harmless.
#pragma once

#include "platform/object.h"
#include "platform/scene.h"

namespace karvell {

struct GameContent;

void register_sim_templates();

// The runner's dump sections: game_clock, history, messages, influence, captures.
void register_sim_dump_sections(platform::Engine& engine);

// The main controller's object as its template builds it, from `content` (nullptr: no groups,
// default colours and volumes).
platform::GameObject* make_main_script(platform::Scene& scene, platform::GameObject* parent, const GameContent* content);

}  // namespace karvell
