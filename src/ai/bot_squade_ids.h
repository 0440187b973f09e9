// The ranks of a new computer squad.
#pragma once

#include <array>

namespace karvell {

class Loader;

// Rank ids drawn by the player's group level; 999 for an empty place.
std::array<int, 4> get_bot_squade_ids(Loader& loader);

}  // namespace karvell
