#include "app/dev/travel_panel_start.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "travel/travel.h"
#include "ui/camera_scroll.h"
#include "world/loader.h"

namespace karvell {

void schedule_travel_panel(platform::Engine& engine, int exit_index) {
  engine.add_hook_until(platform::Phase::LateFrame, [&engine, exit_index] {
    // The start-up gives the game speed back once the sector runs.
    if (!Loader::lngc || engine.time.timeScale <= 0) return false;
    std::string why;
    platform::GameObject* exit = show_exit(exit_index, why);
    if (!exit) {
      platform::log::warn("travel panel: " + why);
      return true;
    }
    bring_player_squads(*exit);
    // Through the camera controller, which keeps the view inside the map at an edge exit.
    const platform::Vec2 ground = platform::map_to_ground(exit->position());
    camera_look_at(*Loader::lngc, {ground.x, 10, ground.y});
    if (!open_travel_panel(*exit)) platform::log::warn("travel panel: the template is missing");
    return true;
  });
}

}  // namespace karvell
