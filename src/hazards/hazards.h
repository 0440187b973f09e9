// Wiring of the zone hazards and the mutants into the game: the main controller's slots, the
// templates, the anomalies of a sector scene and the runner's dump sections.
#pragma once

namespace karvell {

void register_hazards();

}  // namespace karvell
