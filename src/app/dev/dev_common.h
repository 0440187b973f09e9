// What the development starts share: they wait for a running sector, then act on the player's
// first squad.
#pragma once

namespace karvell {

class Loader;
class Squade_Scripts;

// The first squad of the player's group with a living warrior, or nullptr.
Squade_Scripts* first_player_squad(const Loader& loader);

}  // namespace karvell
