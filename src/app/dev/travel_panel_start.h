#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// Once a campaign sector runs, the player's squads are put at exit `exit_index`, the camera looks
// at it and its travel panel opens, as after a tap (once, in the first sector).
void schedule_travel_panel(platform::Engine& engine, int exit_index);

}  // namespace karvell
