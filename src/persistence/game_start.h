// Putting a game in place before its sector scene loads: a new campaign record, a campaign
// continued from a save file, or a skirmish sector, with the game mode stored. The menu's play
// set-up, the development options of the game window and the runner, and the tests start here.
#pragma once

#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace karvell {

struct NewCampaign {
  int group = 0;
  std::optional<int> sector;  // none: the group's start sector
  int skill = 1;              // 0 easy, 1 medium, 2 hard
  bool night = false;         // start at 3:00 instead of 5:00
};

// The scene to load, or why the start is refused.
struct SectorStart {
  int scene = -1;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes "IdGame" 1 and puts a new campaign record in place.
SectorStart prepare_new_campaign(platform::Engine& engine, const NewCampaign& campaign);
// Loads the save named `name` (as the save list shows it) as the current record and writes
// "IdGame" 1; the scene is the record's last sector.
SectorStart prepare_saved_campaign(platform::Engine& engine, const std::string& name);
// Writes "IdGame" 2 and puts a new default record in place.
SectorStart prepare_skirmish(platform::Engine& engine, int sector);

// The starting hour of a new campaign: 3 at night, 5 by day.
constexpr int new_campaign_hour(bool night) { return night ? 3 : 5; }

}  // namespace karvell
