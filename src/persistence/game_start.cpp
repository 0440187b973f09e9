/*
 * Checks a requested start and puts the game mode and the campaign record in place for the sector
 * scene. Each prepare function returns a scene index, or scene -1 with the reason for the refusal;
 * loading the scene is left to the caller. The record belongs to the savefile controller: a new
 * campaign and a skirmish overwrite it with fresh values, a continued campaign fills it from a
 * save.
 */
#include "persistence/game_start.h"

#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "world/content_store.h"
#include "world/scenes.h"

namespace karvell {

namespace {

bool valid_sector(int sector) { return sector >= 0 && sector < kSectorCount; }

}  // namespace

SectorStart prepare_new_campaign(platform::Engine& engine, const NewCampaign& c) {
  SectorStart out;
  ContentStore& store = engine.service<ContentStore>();
  if (!store.ready()) return {-1, "no content: " + store.error()};
  if (c.group < 0 || c.group >= kGroupCount) return {-1, "group " + std::to_string(c.group) + " does not exist (0.." + std::to_string(kGroupCount - 1) + ")"};
  if (c.skill < 0 || c.skill > 2) return {-1, "difficulty must be 0, 1 or 2"};
  // Used when no sector is given and no group definition matches; if several match, the last one
  // decides.
  int sector = 0;
  if (c.sector) {
    sector = *c.sector;
  } else {
    for (const GroupDef& def : store.content().groups.groups)
      if (def.IdGroup == c.group) sector = def.IdLocalStart;
  }
  if (!valid_sector(sector)) return {-1, "sector " + std::to_string(sector) + " does not exist (0.." + std::to_string(kSectorCount - 1) + ")"};

  platform::Prefs& prefs = engine.prefs();
  // Refusals above this line leave the preferences and the record untouched; the custom group
  // check below comes after the mode is stored.
  prefs.SetInt(pref::IdGame, pref::kGameCampaign);
  // The menu sends the player to the group editor instead; without it there is nothing to play.
  if (c.group == kCustomGroup && !pref::custom_group_exists(prefs))
    return {-1, "the custom group (10) does not exist yet: make it in the group editor first"};

  saveclass& rec = ensure_savefile_controller(engine.scene()).savedata;
  // Clears whatever an earlier game left in the record, so the fields not set below hold their
  // defaults.
  rec = saveclass{};
  rec.lastsectorplay = sector;
  rec.play_group_id = c.group;
  rec.hh = new_campaign_hour(c.night);
  rec.mm = 0;
  rec.current_warriors_count = 0;
  rec.isNewgame = 1;
  rec.skill = c.skill;
  out.scene = sector_scene_index(sector);
  return out;
}

SectorStart prepare_saved_campaign(platform::Engine& engine, const std::string& name) {
  SavefileController_scr& store = ensure_savefile_controller(engine.scene());
  const auto paths = store.GetAllSavefilesPaths();
  int index = -1;
  // loadgame takes a position in this list, not a name. If two files show the same name, the later
  // one is used.
  for (size_t i = 0; i < paths.size(); ++i)
    if (SavefileController_scr::GetNameFileFromPath(paths[i]) == name) index = static_cast<int>(i);
  if (index < 0) return {-1, "no save named '" + name + "'"};
  if (!store.loadgame(index)) return {-1, "the save '" + name + "' cannot be read: " + store.last_error()};
  const int sector = store.savedata.lastsectorplay;
  // The sector is known only after loading, so the record is already replaced when this refuses;
  // the mode is not yet written.
  if (!valid_sector(sector)) return {-1, "the save '" + name + "' names sector " + std::to_string(sector)};
  engine.prefs().SetInt(pref::IdGame, pref::kGameCampaign);
  return {sector_scene_index(sector), {}};
}

SectorStart prepare_skirmish(platform::Engine& engine, int sector) {
  if (!valid_sector(sector)) return {-1, "sector " + std::to_string(sector) + " does not exist (0.." + std::to_string(kSectorCount - 1) + ")"};
  engine.prefs().SetInt(pref::IdGame, pref::kGameSkirmish);
  ensure_savefile_controller(engine.scene()).savedata = saveclass{};
  return {sector_scene_index(sector), {}};
}

}  // namespace karvell
