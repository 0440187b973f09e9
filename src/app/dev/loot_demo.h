// Development: show corpses and the loot panel without the interaction panel. Once a sector runs
// with a squad of the player, two fresh corpses beside its first warrior are looted into a loot
// panel, and a third one is left lying a little further off.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

void schedule_loot_demo(platform::Engine& engine);

}  // namespace karvell
