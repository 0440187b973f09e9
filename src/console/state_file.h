// The window's state, written to a file for a script that drives the window from outside (real X
// clicks under Xvfb) and must know what the game shows before it clicks and after: the "texts"
// listing with each widget's place in window pixels, the world dump without its object list, and
// where the warriors and locals are on the screen.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace karvell {

// How often the state is looked at and written. Real seconds.
struct StateFileTiming {
  // The widgets must keep their listing and places this long before a state counts as settled
  // (panels slide in, the camera glides).
  double settle = 0.15;
  // A settled state is written again after this long even when the widgets did not change, so
  // that what moves on the map (warriors) stays current.
  double refresh = 0.5;
  // A state that never settles (a counter running on real time) is written anyway after this
  // long, marked "settled": false.
  double unsettled = 1.0;
};

// The state as it is now. `seq` counts the writes.
nlohmann::json window_state(platform::Engine& engine, uint64_t seq, bool settled);

// From the next frame on, writes window_state to `file` whenever the widgets have settled into a
// listing other than the last one written, and at the timing's intervals otherwise. Each write
// replaces the file whole (a temporary file renamed over it), so a reader never sees half of one.
void attach_state_file(platform::Engine& engine, const std::filesystem::path& file, StateFileTiming timing = {});

}  // namespace karvell
