// The world snapshot between the live sector and the save record, as far as the sector's own
// records go: clock, counters, perks, tasks, groups, locals, exits and the squads' records. The
// live squads' rebuilding, the training queue, anomalies, the first-visit population and the
// squads arriving from a journey belong to the full snapshot, which takes over through
// LoaderServices when it is part of the game.
#include "world/loader_snapshot.h"

#include <algorithm>

#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sim/main_script.h"
#include "sim/way_scripts.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;

namespace {

// Gives a pointer into the save record itself, so writes through it change the record at once. An
// id outside 0 to kSectorCount - 1 gives null, which keeps the array index in range.
SectorSvcls* sector_entry(Loader& loader) {
  if (loader.IdSector < 0 || loader.IdSector >= kSectorCount) return nullptr;
  return &loader.record().ArraySector[static_cast<size_t>(loader.IdSector)];
}

// Copies the squad field by field into an entry of its own. The warriors come from
// living_warriors(), so the entry counts those and not the squad's full slots.
Squade_SectorSvcls squad_entry(const Squade_Scripts& sq) {
  Squade_SectorSvcls out;
  out.Inventory = sq.Inventory;
  out.NameSquade = sq.PlNameSq;
  out.GroupId = sq.GroupId;
  out.Hunger = sq.Hunger;
  out.Radiation = sq.Radiation;
  out.merc_tag = sq.merc_tag;
  out.commander_tag = sq.commander_tag;
  out.bot_target_local = sq.bot_target_local;
  out.ArtArray = std::vector<int>(sq.ArtArray.begin(), sq.ArtArray.end());
  std::vector<Warrior_SquadeSectorSvcls> warriors;
  for (const Warrior_Scripts* w : sq.living_warriors()) {
    Warrior_SquadeSectorSvcls e;
    e.Health = w->Health;
    e.IdWarrior = w->IdWarrior;
    e.Index_Weapon = w->Index_Weapon;
    e.Index_Armore = w->Index_Armore;
    e.IdRank = w->IdRank;
    e.NameWarrior = w->NameWarrior;
    // position() is in map units, while MovePosition is a ground point whose second coordinate is
    // z. The two pairs can't be compared without a conversion.
    const platform::Vec2 p = w->gameObject().position();
    e.xpos = p.x;
    e.ypos = p.y;
    e.xpos_move = w->MovePosition.x;
    e.ypos_move = w->MovePosition.z;
    warriors.push_back(std::move(e));
  }
  out.Warriors = std::move(warriors);
  return out;
}

}  // namespace

// Also returns true when there is no main script or the sector id is out of range. The fields are
// then left as they were, so the result doesn't tell whether anything was stored.
bool snapshot_sector_records(Loader& loader) {
  MainScript* msc = Loader::msc.get();
  SectorSvcls* s = sector_entry(loader);
  if (!msc || !s) return true;
  // `s` points into this same record, so nothing below may replace or resize ArraySector while `s`
  // is in use.
  saveclass& rec = loader.record();

  rec.lastsectorplay = loader.IdSector;
  rec.hh = msc->hh;
  rec.mm = msc->mm;
  rec.other_mission_complete = msc->other_mission_complete;
  rec.GlobalInfluence = msc->GlobalInfluence;
  s->Sector_Influence = msc->SectorInfluence;
  s->IdSector = loader.IdSector;
  const Groups_Scripts* player = loader.group(loader.IdGroup);
  s->warriorinsector = player ? player->WarriorInSector : 0;
  s->sector_captured = msc->ThisSectorCaptured;

  rec.up_arhunt = msc->up_arhunt;
  rec.up_art_price = msc->up_art_price;
  rec.up_attacking = msc->up_attacking;
  rec.up_capturing = msc->up_capturing;
  rec.up_defence_tactic = msc->up_defence_tactic;
  rec.up_loot_chance = msc->up_loot_chance;
  rec.up_muthunt = msc->up_muthunt;
  rec.up_sale_percent = msc->up_sale_percent;
  rec.hour_to_blow = msc->HourToBlow;
  rec.uppoint = msc->upPoint;

  // A first visit stores no camera position: the arrival may still move it.
  if (s->isArrived == 1) {
    const platform::Vec2 cam = loader.engine().camera().ground_position();
    rec.lpx = cam.x;
    rec.lpz = cam.y;
  }

  rec.ArrayTask = msc->ArrayMyTask;
  // One slot for each entry of AllGC, filled by IdGroup and not by position: with 5 groups,
  // IdGroup 3 lands in slot 3 wherever it stands in AllGC, and IdGroup 5 is skipped. A slot that
  // no group claims keeps its default values.
  std::vector<Groups_Svcls> groups(msc->AllGC.size());
  for (const auto& ref : msc->AllGC) {
    const Groups_Scripts* g = ref ? ref->GetComponent<Groups_Scripts>() : nullptr;
    if (!g || g->IdGroup < 0 || g->IdGroup >= static_cast<int>(groups.size())) continue;
    Groups_Svcls& e = groups[static_cast<size_t>(g->IdGroup)];
    e.money = g->money;
    e.level = g->LevelGroup;
    e.expirence = g->Exp;
    e.RelToTrader = g->RelToTrader;
    e.Relatives = std::vector<int>(g->Relative.begin(), g->Relative.end());
    e.Open = g->Open;
  }
  rec.ArrayGroups = std::move(groups);

  std::vector<Local_SectorSvcls> locals;
  for (const auto& ref : loader.LocalsArray) {
    const Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
    // An entry is stored even when the local is gone, so that index n here still means index n of
    // LocalsArray.
    Local_SectorSvcls e;
    if (l) {
      e.IdGroupCapturer = l->IdGpCapture;
      e.IdLocal = l->LocalId;
      e.idopen = l->Status;
      e.IsBase = l->Base;
      // Only whether the stash holds anything is kept here, not its items.
      e.HaveSecret = l->array_Secret.empty() ? 0 : 1;
    }
    locals.push_back(e);
  }
  s->ArrayLocals = std::move(locals);

  std::vector<Way_Svcls> ways;
  // One flag per exit in the order of WaysOnSector, with 0 for a hidden or a missing one.
  // activeSelf() is the exit's own switch.
  for (const auto& way : msc->WaysOnSector) ways.push_back(Way_Svcls{way && way->activeSelf() ? 1 : 0});
  s->ArrayWay = std::move(ways);

  // The new list replaces the stored one even when it is empty, as it is without a squad
  // container. Inactive squads are left out.
  std::vector<Squade_SectorSvcls> squads;
  if (loader.m_squade_cnt)
    for (GameObject* o : loader.m_squade_cnt->children())
      if (o->activeSelf())
        if (const auto* sq = o->GetComponent<Squade_Scripts>()) squads.push_back(squad_entry(*sq));
  s->ArraySquade = std::move(squads);

  // Set last because the camera step above reads the old value: the first snapshot of a sector
  // skips the camera, and the next one stores it.
  s->isArrived = 1;
  return true;
}

}  // namespace karvell
