// Development: the five message channels on screen without playing up to them. Once a sector
// runs, three fast messages are sent at once (they queue), with a top message and two quick
// messages (the second waits for the first); a panel message follows a few seconds later.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// Real seconds after the sector starts running at which the panel message opens.
inline constexpr double kMessagesDemoPanelAfter = 6.0;

void schedule_messages_demo(platform::Engine& engine);

}  // namespace karvell
