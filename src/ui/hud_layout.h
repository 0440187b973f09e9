// The in-game interface's frame, in canvas units: the bars along the top and bottom edges (the map
// camera lets the map's edges come out from under them) and the side panel at the right.
#pragma once

namespace karvell::hud_layout {

inline constexpr float kTopBar = 24;
inline constexpr float kBottomBar = 32;
inline constexpr float kSideWidth = 210;
inline constexpr float kSideHeight = 300;
// The side panel is centred between the bars.
inline constexpr float kSideOffsetY = (kBottomBar - kTopBar) / 2;

}  // namespace karvell::hud_layout
