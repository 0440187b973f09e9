/*
 * Copies the open sector into the save record and builds it up again from there. Saving gathers
 * clock, groups, locals, exits and squads first, then the creation queue and the artifacts.
 * Loading restores the campaign values and groups, then either rebuilds a visited sector or
 * populates a new one and saves it at once, and last brings in the squads of a journey. The
 * isArrived flag chooses between the two, so it is raised only after it has been read. Lists are
 * matched by position, which is why missing objects still take up an entry.
 */
#include "startup/world_snapshot.h"

#include <algorithm>

#include "hazards/anomalies.h"
#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "world/way_scripts.h"
#include "ai/bot_squade_ids.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {
// Returns a reference into the controller's own record, so writes through it are kept without a
// further step.
saveclass& record(Loader& loader) { return ensure_savefile_controller(loader.scene()).savedata; }

constexpr int kBlowoutRunning = 999;
constexpr int kBlowoutAfterInterruption = 2;
}  // namespace

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Draws above these raise a squad, and make it the local's keeper.
constexpr float kRaiseSquadDraw = 0.2f;
// This draw is made only for a squad that was raised. Draws of 0.5 and then 0.2 give a squad that
// stays idle; 0.5 and then 0.4 give a keeper.
constexpr float kKeeperDraw = 0.3f;
// Above this population a kept local gets a second squad.
constexpr int kSecondKeeperPopulation = 16;
// Spread of arriving squads around the exit, ground units: move targets and warriors.
constexpr float kArrivalMoveSpread = 0.2f;
// Used along x only, before conversion to canvas units.
constexpr float kArrivalStandSpread = 0.3f;

// The entry points into the save record itself. Null means the loader's sector number is outside
// the record, and both saving and loading then do nothing.
SectorSvcls* sector_entry(Loader& loader) {
  if (loader.IdSector < 0 || loader.IdSector >= kSectorCount) return nullptr;
  return &record(loader).ArraySector[static_cast<size_t>(loader.IdSector)];
}

// Null covers three cases: a position past the end, an empty reference and an object without the
// component. Callers can therefore walk a saved list that is longer than the scene's.
Anomalies_Scripts* anomaly(const Loader& loader, size_t i) {
  GameObject* o = i < loader.ArrayAnomalies.size() ? loader.ArrayAnomalies[i].get() : nullptr;
  return o ? o->GetComponent<Anomalies_Scripts>() : nullptr;
}

// The map's second axis becomes the ground's z; the height is zero.
Vec3 ground_of(const GameObject& o) {
  const Vec2 g = platform::map_to_ground(o.position());
  return {g.x, 0, g.y};
}

// An icon pack the rank does not have falls back to its first icon: pack 5 with three icons gives
// icon 0. An unknown group or rank, or a rank without icons, gives an empty key.
AssetKey rank_icon(const Groups_Scripts* group, int rank, int pack) {
  if (!group || rank < 0 || rank >= static_cast<int>(group->ArrayWarrior.size())) return {};
  const std::vector<AssetKey>& icons = group->ArrayWarrior[static_cast<size_t>(rank)].ArrayIcon;
  if (pack >= 0 && pack < static_cast<int>(icons.size())) return icons[static_cast<size_t>(pack)];
  return icons.empty() ? AssetKey() : icons.front();
}

// The scene may hand a group its base before the start-up has derived BaseLocal from the locals.
bool has_base(const Loader& loader, const Groups_Scripts& group) {
  if (group.BaseLocal) return true;
  for (size_t i = 0; i < loader.LocalsArray.size(); ++i) {
    const Local_Scripts* l = loader.local(static_cast<int>(i));
    if (l && l->IdGpCapture == group.IdGroup && l->Base == 1) return true;
  }
  return false;
}

// A hostile group that already holds a local is preferred, and the first one in list order wins.
// Only when there is none is a group drawn at random from the available hostile ones; kNone means
// there is nobody to take the sector.
int occupying_group(Loader& loader, const MainScript& msc) {
  for (size_t i = 0; i < loader.LocalsArray.size(); ++i) {
    const Local_Scripts* l = loader.local(static_cast<int>(i));
    if (l && l->IdGpCapture != kNone && msc.GetRelSq(l->IdGpCapture) == 2) return l->IdGpCapture;
  }
  std::vector<int> hostile;
  for (size_t g = 0; g < msc.AllGC.size(); ++g) {
    const Groups_Scripts* rec = msc.group(static_cast<int>(g));
    if (rec && rec->GroupAwailible && msc.GetRelSq(static_cast<int>(g)) == 2) hostile.push_back(static_cast<int>(g));
  }
  if (hostile.empty()) return kNone;
  // The upper bound is the last valid index; with a single candidate both bounds are 0.
  return hostile[static_cast<size_t>(loader.engine().random().Range(0, static_cast<int>(hostile.size()) - 1))];
}

// The squad is created at the object's place, given both as a map position and as a ground
// position. Callers must expect nullptr.
Squade_Scripts* raise_bot_squad(Loader& loader, MainScript& msc, int group, const GameObject& at) {
  CreaterSqClass c;
  c.Warrior_Array_idsrank = get_bot_squade_ids(loader);
  // Unused slots hold kNone and are not counted: two ranks followed by kNone entries give a count
  // of 2.
  c.warriorscount = static_cast<int>(std::count_if(c.Warrior_Array_idsrank.begin(), c.Warrior_Array_idsrank.end(),
                                                   [](int rank) { return rank != kNone; }));
  c.NameSq = MainMethods_Scripts::get_squade_name();
  const Vec2 map = at.position();
  return msc.create_new_squade(c, group, {map.x, map.y, 0}, ground_of(at), true);
}

// Finds the way back: a squad coming from sector 3 arrives at the exit whose IdNextLocal is 3.
// Exits that are switched off are found too, and the caller switches the result on.
GameObject* arrival_exit(const MainScript& msc, int from_sector) {
  for (const auto& way : msc.WaysOnSector) {
    const Way_Scripts* w = way ? way->GetComponent<Way_Scripts>() : nullptr;
    if (w && w->IdNextLocal == from_sector) return way.get();
  }
  return nullptr;
}

// The shorter of the two lists sets the limit, so a record with fewer groups leaves the remaining
// ones at their start values. WarriorInSector is not restored here: it grows as the warriors are
// placed.
void restore_groups(MainScript& msc, const std::vector<Groups_Svcls>& entries) {
  for (size_t i = 0; i < entries.size() && i < msc.AllGC.size(); ++i) {
    Groups_Scripts* g = msc.AllGC[i] ? msc.AllGC[i]->GetComponent<Groups_Scripts>() : nullptr;
    if (!g) continue;
    // Money is stored at the group's id, the rest read at its list position: the two agree
    // because every sector lists its groups in id order.
    if (g->IdGroup >= 0 && g->IdGroup < static_cast<int>(entries.size()))
      g->money = entries[static_cast<size_t>(g->IdGroup)].money;
    const Groups_Svcls& e = entries[i];
    // Relations are optional in the record. Without them the group keeps what it has, and surplus
    // entries are ignored.
    if (e.Relatives)
      for (size_t k = 0; k < e.Relatives->size() && k < g->Relative.size(); ++k) g->Relative[k] = (*e.Relatives)[k];
    g->Open = e.Open;
    g->LevelGroup = e.level;
    g->Exp = e.expirence;
    g->RelToTrader = e.RelToTrader;
  }
}

// Applies the saved state by position: entry i belongs to exit, anomaly or local i of the scene.
// Reordering a sector's lists would hand saved states to the wrong objects.
void restore_sector_state(Loader& loader, MainScript& msc, const SectorSvcls& s) {
  if (s.ArrayWay)
    for (size_t i = 0; i < s.ArrayWay->size() && i < msc.WaysOnSector.size(); ++i)
      if (msc.WaysOnSector[i]) msc.WaysOnSector[i]->SetActive((*s.ArrayWay)[i].status == 1);
  for (size_t i = 0; i < s.ArrayAnomalies.size(); ++i)
    if (Anomalies_Scripts* a = anomaly(loader, i)) a->ArtHave = s.ArrayAnomalies[i].Artifact_have;
  for (size_t i = 0; i < s.ArrayLocals.size(); ++i) {
    Local_Scripts* l = loader.local(static_cast<int>(i));
    if (!l) continue;
    const Local_SectorSvcls& e = s.ArrayLocals[i];
    l->IdGpCapture = e.IdGroupCapturer;
    l->Base = e.IsBase;
    l->Status = e.idopen;
    // The record only knows whether a secret was left, not what it was. A found secret is
    // therefore emptied here, while an unfound one keeps the scene's own contents.
    if (e.HaveSecret == 0) l->array_Secret.clear();
  }
}

// The perk levels carry the same names in the save record and the main controller; one list
// serves both directions, so a perk cannot be saved without being restored.
template <typename From, typename To>
void copy_upgrades(const From& from, To& to) {
  to.up_arhunt = from.up_arhunt;
  to.up_art_price = from.up_art_price;
  to.up_attacking = from.up_attacking;
  to.up_capturing = from.up_capturing;
  to.up_defence_tactic = from.up_defence_tactic;
  to.up_loot_chance = from.up_loot_chance;
  to.up_muthunt = from.up_muthunt;
  to.up_sale_percent = from.up_sale_percent;
}

// The counterpart of Instance_Squade_from_load: a field added here must be read there as well. The
// relation to the player is not stored, since loading works it out again from the group.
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
  // The fallen are not stored, so a squad can end up with an empty list; SaveAllData removes such
  // entries afterwards.
  for (const Warrior_Scripts* w : sq.living_warriors()) {
    Warrior_SquadeSectorSvcls e;
    e.Health = w->Health;
    e.IdWarrior = w->IdWarrior;
    e.Index_Weapon = w->Index_Weapon;
    e.Index_Armore = w->Index_Armore;
    e.IdRank = w->IdRank;
    e.NameWarrior = w->NameWarrior;
    const platform::Vec2 p = w->gameObject().position();
    e.xpos = p.x;
    e.ypos = p.y;
    e.xpos_move = w->MovePosition.x;
    // The move target lies on the ground, so its z goes into the second saved coordinate, and
    // loading puts it back into z. The standing position above is in map units instead.
    e.ypos_move = w->MovePosition.z;
    warriors.push_back(std::move(e));
  }
  out.Warriors = std::move(warriors);
  return out;
}

// Clock, counters, perks, camera, tasks, groups, locals, exits and squads; marks the sector
// visited.
bool snapshot_sector_records(Loader& loader) {
  MainScript* msc = Loader::msc.get();
  SectorSvcls* s = sector_entry(loader);
  // Without an open sector there is nothing to write, and this still counts as success.
  if (!msc || !s) return true;
  saveclass& rec = record(loader);

  rec.lastsectorplay = loader.IdSector;
  rec.hh = msc->hh;
  rec.mm = msc->mm;
  rec.other_mission_complete = msc->other_mission_complete;
  rec.GlobalInfluence = msc->GlobalInfluence;
  s->Sector_Influence = msc->SectorInfluence;
  s->IdSector = loader.IdSector;
  const Groups_Scripts* player = msc->group(loader.IdGroup);
  // The count is saved for information about this sector; on loading, the live count is built up
  // from the warriors themselves.
  s->warriorinsector = player ? player->WarriorInSector : 0;
  s->sector_captured = msc->ThisSectorCaptured;

  copy_upgrades(*msc, rec);
  rec.hour_to_blow = msc->HourToBlow;
  rec.uppoint = msc->upPoint;

  // A first visit stores no camera position: the arrival may still move it.
  if (s->isArrived == 1) {
    const platform::Vec2 cam = loader.engine().camera().ground_position();
    rec.lpx = cam.x;
    rec.lpz = cam.y;
  }

  rec.ArrayTask = msc->ArrayMyTask;
  // One entry for each list position, filled by group id below. An entry that no group claims
  // keeps its default values.
  std::vector<Groups_Svcls> groups(msc->AllGC.size());
  for (const auto& ref : msc->AllGC) {
    const Groups_Scripts* g = ref ? ref->GetComponent<Groups_Scripts>() : nullptr;
    // The id is used as an index into the new list, so an id outside it is skipped rather than
    // written past the end.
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
    // A missing local still adds an entry with default values. Leaving it out would shift all
    // later locals by one when restore_sector_state reads them by position.
    Local_SectorSvcls e;
    if (l) {
      e.IdGroupCapturer = l->IdGpCapture;
      e.IdLocal = l->LocalId;
      e.idopen = l->Status;
      e.IsBase = l->Base;
      e.HaveSecret = l->array_Secret.empty() ? 0 : 1;
    }
    locals.push_back(e);
  }
  s->ArrayLocals = std::move(locals);

  std::vector<Way_Svcls> ways;
  // A missing exit is stored as 0, like a hidden one, to keep the positions of those after it.
  for (const auto& way : msc->WaysOnSector) ways.push_back(Way_Svcls{way && way->activeSelf() ? 1 : 0});
  s->ArrayWay = std::move(ways);

  std::vector<Squade_SectorSvcls> squads;
  // Inactive squads are left out. A squad set aside for a journey is switched off and detached
  // from this container, so it is not saved in the sector it leaves.
  if (loader.m_squade_cnt)
    for (GameObject* o : loader.m_squade_cnt->children())
      if (o->activeSelf())
        if (const auto* sq = o->GetComponent<Squade_Scripts>()) squads.push_back(squad_entry(*sq));
  s->ArraySquade = std::move(squads);

  // Set last, because the camera step above still needs to know whether this was the first visit.
  s->isArrived = 1;
  return true;
}

}  // namespace

// Extends the snapshot with what it leaves out: the creation queue and the anomalies' artifacts.
// The result is true on every path, also when no sector is open and nothing was written.
bool SaveAllData(Loader& loader) {
  MainScript* msc = Loader::msc.get();
  SectorSvcls* s = sector_entry(loader);
  if (!msc || !s) return true;
  saveclass& rec = record(loader);

  // Must come before the clean-up below, which works on the squad list this call has just
  // replaced.
  snapshot_sector_records(loader);

  if (Creater_Scripts* queue = Creater_Scripts::of(loader.scene()))
    for (size_t i = 0; i < rec.ArraySquadesCreator.size() && i < queue->array_Squades.size(); ++i)
      rec.ArraySquadesCreator[i] = queue->array_Squades[i];
  // Only entries already in the record are updated; the list does not grow here, so an anomaly
  // without an entry is not saved.
  for (size_t i = 0; i < s->ArrayAnomalies.size(); ++i)
    if (const Anomalies_Scripts* a = anomaly(loader, i)) s->ArrayAnomalies[i].Artifact_have = a->ArtHave;
  // A squad whose last warrior fell this frame is on its way out: nothing of it is left to save.
  std::erase_if(s->ArraySquade, [](const Squade_SectorSvcls& e) { return !e.Warriors || e.Warriors->empty(); });
  return true;
}

// The order matters: groups come before squads, because a squad takes its relation, colour and
// icons from its group, and arriving squads come last, when the exits have their saved state.
bool LoadAllData(Loader& loader) {
  MainScript* msc = Loader::msc.get();
  SectorSvcls* s = sector_entry(loader);
  if (!msc || !s) return true;
  saveclass& rec = record(loader);

  msc->hh = rec.hh;
  msc->mm = rec.mm;
  msc->other_mission_complete = rec.other_mission_complete;
  msc->SectorInfluence = s->Sector_Influence;
  msc->GlobalInfluence = rec.GlobalInfluence;
  msc->ThisSectorCaptured = s->sector_captured;
  copy_upgrades(rec, *msc);
  // A blowout's timeline is not part of the record. A record written while one ran (the save of a
  // completed sector can fall in a blowout) holds 999 with nothing left to end it, and the
  // countdown would then need 998 game hours to reach zero: the interrupted blowout comes again
  // two hours after the load instead, with its warning an hour before.
  msc->HourToBlow = rec.hour_to_blow == kBlowoutRunning ? kBlowoutAfterInterruption : rec.hour_to_blow;
  msc->upPoint = rec.uppoint;

  Creater_Scripts* queue = Creater_Scripts::of(loader.scene());
  if (queue)
    for (size_t i = 0; i < rec.ArraySquadesCreator.size() && i < queue->array_Squades.size(); ++i)
      queue->array_Squades[i] = rec.ArraySquadesCreator[i].value_or(Creater_Scripts::free_slot());
  msc->ArrayMyTask = rec.ArrayTask;
  if (rec.ArrayGroups) restore_groups(*msc, *rec.ArrayGroups);

  // Tested before anything below raises the flag; SaveAllData in the other branch does so itself.
  if (s->isArrived == 1) {
    restore_sector_state(loader, *msc, *s);
    for (const Squade_SectorSvcls& saved : s->ArraySquade) Instance_Squade_from_load(loader, saved);
  } else {
    create_aliffe_vision(loader);
    // Puts the new population into the record at once, so the next load restores the same
    // occupation instead of drawing another. Squads still on their journey are not part of this
    // save, as they are placed afterwards.
    SaveAllData(loader);
  }
  // Runs for known and new sectors alike. It overwrites the saved camera position when an exit
  // leads back to where the journey began.
  CheckWaySquade(loader);
  s->isArrived = 1;
  // Called only now that the queue's slots, the groups and the squads are all in place.
  if (queue) queue->FindNewNow();
  return true;
}

// Builds the squad object first, then its warriors under it, and activates it only when its slots
// are filled. Each call adds to the owner's warrior count, so loading the same squad twice would
// count it twice.
Squade_Scripts* Instance_Squade_from_load(Loader& loader, const Squade_SectorSvcls& newsq) {
  MainScript* ms = Loader::msc.get();
  if (!ms) return nullptr;
  platform::Scene& sc = loader.scene();
  GameObject* squad_object = sc.Instantiate(ms->squade_template, loader.m_squade_cnt.get());
  Squade_Scripts* squad = squad_object ? squad_object->GetComponent<Squade_Scripts>() : nullptr;
  if (!squad) {
    platform::log::warn_once("snapshot.no_squad_template", "load: the squad template is missing; saved squads are lost");
    return nullptr;
  }
  squad_object->localPosition = {0, 0};
  squad_object->localScale = 1;

  squad->GroupId = newsq.GroupId;
  squad->PlNameSq = newsq.NameSquade.value_or(std::string());
  squad->Hunger = newsq.Hunger;
  squad->Radiation = newsq.Radiation;
  // Cleared first, so a saved list shorter than the array leaves the remaining places empty rather
  // than holding the template's values. A longer list is cut to the array's size.
  squad->ArtArray.fill(kNone);
  if (newsq.ArtArray)
    std::copy_n(newsq.ArtArray->begin(), std::min(newsq.ArtArray->size(), squad->ArtArray.size()), squad->ArtArray.begin());
  squad->merc_tag = newsq.merc_tag;
  squad->commander_tag = newsq.commander_tag;
  squad->bot_target_local = newsq.bot_target_local;
  squad->Inventory = newsq.Inventory.value_or(std::vector<InventItem_Class>());
  squad->RelSq = ms->GetRelSq(newsq.GroupId);

  Groups_Scripts* owner = ms->group(newsq.GroupId);
  const platform::Color colour = ms->GetColorToActor(newsq.GroupId);
  // Stands in for a missing list, so that the reference below has something that outlives it and
  // the loop simply runs zero times.
  const std::vector<Warrior_SquadeSectorSvcls> none;
  const auto& saved = newsq.Warriors ? *newsq.Warriors : none;
  // The number of slots is the hard limit, because the index is also used to write into the
  // squad's Warriors array.
  for (size_t i = 0; i < saved.size() && i < static_cast<size_t>(kSquadSlots); ++i) {
    const Warrior_SquadeSectorSvcls& e = saved[i];
    GameObject* o = sc.Instantiate(ms->warrior_template, squad_object);
    Warrior_Scripts* w = o ? o->GetComponent<Warrior_Scripts>() : nullptr;
    if (!w) continue;
    if (owner) owner->WarriorInSector += 1;
    o->localScale = 1;
    w->SquadeCore = squad;
    w->IdRank = e.IdRank;
    // Warriors are numbered afresh by their place in the saved list. As only the living were
    // saved, three survivors return in slots 0, 1 and 2, and the first one gets the commander's
    // icon.
    w->IdWarrior = static_cast<int>(i);
    w->IdGroups = newsq.GroupId;
    w->Index_Weapon = e.Index_Weapon;
    w->Index_Armore = e.Index_Armore;
    w->Health = e.Health;
    o->set_position({e.xpos, e.ypos});
    w->MovePosition = {e.xpos_move, 0, e.ypos_move};
    w->NameWarrior = e.NameWarrior.value_or(std::string());
    w->IconNPC = rank_icon(owner, e.IdRank, loader.IdPackIcon);
    if (w->my_sq_icon) {
      w->my_sq_icon->color = colour;
      w->my_sq_icon->sprite = i == 0 ? ms->Ic_sq_commander_warrior : ms->Ic_sq_default_warrior;
    }
    // Replaces the rank icon set above, so it must stay after it. Tags count from 1: tag 1 uses
    // icon 0, tag 0 means no such icon, and a tag beyond the list keeps the rank icon.
    if (newsq.merc_tag > 0 && newsq.merc_tag <= static_cast<int>(ms->merc_lvl_icons.size()))
      w->IconNPC = ms->merc_lvl_icons[static_cast<size_t>(newsq.merc_tag - 1)];
    squad->Warriors[i] = w;
  }
  squad->activate_squade();
  // The artifact and dose effects are components, not data: rebuilt from what the squad
  // carries, they act at once rather than only after the inventory panel is next opened.
  squad->apply_carried_artifacts();
  squad->checkToRad();
  return squad;
}

// Gives each free local without an exit to one occupying group, then draws whether it gets a squad
// and whether that squad stays as keeper. Locals that already have an owner are untouched, and
// without an occupier nothing changes.
void create_aliffe_vision(Loader& loader) {
  MainScript* ms = Loader::msc.get();
  if (!ms) return;
  const int G = occupying_group(loader, *ms);
  Groups_Scripts* occupier = ms->group(G);
  if (!occupier) return;
  platform::Random& rnd = loader.engine().random();
  const int population = record(loader).current_warriors_count;

  for (size_t i = 0; i < loader.LocalsArray.size(); ++i) {
    Local_Scripts* l = loader.local(static_cast<int>(i));
    if (!l || l->Way || l->IdGpCapture != kNone) continue;
    // Asked before the local changes hands, so a group that has no base yet gets one at the first
    // free local.
    if (!has_base(loader, *occupier)) ms->set_new_base(G, l->LocalId);
    l->IdGpCapture = G;
    l->Status = 1;
    if (rnd.value() <= kRaiseSquadDraw) continue;
    Squade_Scripts* squad = raise_bot_squad(loader, *ms, G, l->gameObject());
    if (!squad) continue;
    // Idle is the state of a squad that loses the keeper draw below; a keeper has it replaced by
    // the local's position.
    squad->bot_target_local = kBotIdle;
    if (rnd.value() <= kKeeperDraw) continue;
    squad->bot_target_local = static_cast<int>(i);
    // A population of 16 still gives one squad, 17 gives two. The second one is not drawn for: it
    // follows whenever the first became a keeper, and both guard the same local.
    if (population > kSecondKeeperPopulation)
      if (Squade_Scripts* second = raise_bot_squad(loader, *ms, G, l->gameObject())) second->bot_target_local = static_cast<int>(i);
  }
}

// Places the squads that AddSquadeToGo set aside and empties the list. Without a recorded previous
// sector no journey took place, and it returns at once.
void CheckWaySquade(Loader& loader) {
  saveclass& rec = record(loader);
  MainScript* ms = Loader::msc.get();
  if (rec.prew_local == kNone || !ms) return;

  GameObject* exit = arrival_exit(*ms, rec.prew_local);
  if (exit) {
    exit->SetActive(true);
    const Vec3 g = ground_of(*exit);
    // The camera's record is moved only when a way back was found. The first exit, used as a
    // fallback, receives the squads but is neither switched on nor looked at.
    rec.lpx = g.x;
    rec.lpz = g.z;
  } else if (!ms->WaysOnSector.empty()) {
    exit = ms->WaysOnSector.front().get();
  }

  SavefileController_scr& store = ensure_savefile_controller(loader.scene());
  // A reference, not a copy: clearing it at the end empties the controller's own list, so a later
  // load does not place the same squads again.
  auto& travellers = store.arraw_squade_fromway;
  // A sector without exits has nowhere to put them but where the camera looks.
  const Vec3 at_ground = exit ? ground_of(*exit) : Vec3{rec.lpx, 0, rec.lpz};
  const Vec2 at_map = exit ? exit->position() : platform::ground_to_map(rec.lpx, rec.lpz);
  platform::Random& rnd = loader.engine().random();
  Groups_Scripts* player = ms->group(loader.IdGroup);

  for (const auto& ref : travellers) {
    Squade_Scripts* squad = ref.get();
    if (!squad) continue;
    GameObject& o = squad->gameObject();
    // The squad was detached to survive the change of scene; it now joins this sector's container,
    // where saving and the travel panel look for squads.
    o.SetParent(loader.m_squade_cnt.get());
    o.localPosition = {0, 0};
    o.localScale = 1;
    // The squad's group object belonged to the sector it left, like its warriors'.
    squad->GC = loader.MGC;
    // Drawn once for each squad, so that several arriving together do not all head for the same
    // point.
    const float u = rnd.Range(-kArrivalMoveSpread, kArrivalMoveSpread);
    const float v = rnd.Range(-kArrivalMoveSpread, kArrivalMoveSpread);
    squad->SquadeMoveStart({at_ground.x + u, at_ground.y, at_ground.z + v});
    for (Warrior_Scripts* w : squad->living_warriors()) {
      // The map is flat: of the two spreads only the one along x moves a warrior on it.
      const float dx = rnd.Range(-kArrivalStandSpread, kArrivalStandSpread) * platform::kCanvasPerGround;
      w->gameObject().set_position({at_map.x + dx, at_map.y});
      w->GC = loader.MGC;
      w->gameObject().SetActive(true);
      // Counted where the warrior lives now, so that a death here does not take the count below
      // the living.
      if (player) player->WarriorInSector += 1;
    }
    // Switched on only after the squad and its warriors stand at their new places.
    o.SetActive(true);
  }
  travellers.clear();
}

}  // namespace karvell
