// Development: show the hazards without waiting hours of game time. Once a sector runs with a
// squad of the player, that squad stands at the sector's first anomaly and searches it with a
// detector, and the next blowout is due at the end of the current game minute.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

void schedule_hazards_demo(platform::Engine& engine);

}  // namespace karvell
