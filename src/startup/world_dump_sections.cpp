/*
 * Turns the live sector and the save record into JSON, one function for each named section of the
 * world dump. Registration only hands the functions over; they look up the loader, the main
 * controller or the save store when they are called. Each therefore copes with its source being
 * absent: "sector" and "save" give null, "groups" and "locals" an empty array.
 */
#include "startup/world_dump_sections.h"

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {
namespace {

using nlohmann::json;

// The sentinel kNone becomes null, so a reader of the dump need not know its number; other ids
// stay numbers.
json id_or_null(int id) { return id == kNone ? json(nullptr) : json(id); }

json dump_sector(platform::Engine&) {
  Loader* l = Loader::lngc.get();
  if (!l) return nullptr;
  // The nested braces build a JSON object because every inner pair starts with a string.
  // MonsterMax belongs to the main controller, so it can be null while the loader's own values are
  // present.
  return {{"IdSector", l->IdSector},   {"IdGame", l->IdGame},           {"IdGroup", l->IdGroup},
          {"skill", l->skill},         {"money4local", l->money4local}, {"exp4local", l->exp4local},
          {"exp4mutant", l->exp4mutant}, {"AdInfFCapt", l->AdInfFCapt}, {"TimScale", l->TimScale},
          {"locals", l->LocalsArray.size()}, {"anomalies", l->ArrayAnomalies.size()},
          {"MonsterMax", Loader::msc ? json(Loader::msc->MonsterMax) : json(nullptr)}};
}

json dump_groups(platform::Engine&) {
  json list = json::array();
  MainScript* msc = Loader::msc.get();
  if (!msc) return list;
  for (size_t i = 0; i < msc->AllGC.size(); ++i) {
    const Groups_Scripts* g = msc->group(static_cast<int>(i));
    // A position without a record is left out, so an entry's place in the output can differ from
    // its position in AllGC; IdGroup identifies the group.
    if (!g) continue;
    // Both a group without a base object and a base object without a local record end up as null
    // in the dump.
    const Local_Scripts* base = g->BaseLocal ? g->BaseLocal->GetComponent<Local_Scripts>() : nullptr;
    // The player flag compares the list position, not IdGroup, with the player's id. A group is
    // available only when its flag is set and its object is active too.
    list.push_back({{"IdGroup", g->IdGroup},
                    {"name", g->Name_Groups},
                    {"player", static_cast<int>(i) == msc->player_group_id()},
                    {"available", g->GroupAwailible && g->gameObject().activeSelf()},
                    {"money", g->money},
                    {"level", g->LevelGroup},
                    {"exp", g->Exp},
                    {"LocalCapture", g->LocalCapture},
                    {"WarriorInSector", g->WarriorInSector},
                    {"Open", g->Open},
                    {"Relative", g->Relative},
                    {"base", base ? json(base->LocalId) : json(nullptr)},
                    {"commander", g->gameObject().GetComponent<GroupCommander>() != nullptr}});
  }
  return list;
}

json dump_locals(platform::Engine&) {
  json list = json::array();
  Loader* l = Loader::lngc.get();
  if (!l) return list;
  for (size_t i = 0; i < l->LocalsArray.size(); ++i) {
    const Local_Scripts* local = l->local(static_cast<int>(i));
    if (!local) continue;
    // The exit value has three states: null for a local without a way, otherwise whether that way
    // is switched on. It reads the way's own switch, while "active" also depends on the local's
    // parents.
    list.push_back({{"LocalId", local->LocalId},
                    {"name", local->NameLocal},
                    {"owner", id_or_null(local->IdGpCapture)},
                    {"base", local->Base},
                    {"status", local->Status},
                    {"protect", local->ProtectId},
                    {"active", local->gameObject().activeInHierarchy()},
                    {"exit", local->Way ? json(local->Way->activeSelf()) : json(nullptr)}});
  }
  return list;
}

json dump_save(platform::Engine&) {
  SavefileController_scr* store = SavefileController_scr::Instance.get();
  if (!store) return nullptr;
  const saveclass& r = store->savedata;
  json visited = json::array();
  // Collects positions in ArraySector: with only sectors 0 and 3 entered, the result is [0, 3].
  for (int s = 0; s < kSectorCount; ++s)
    if (r.ArraySector[static_cast<size_t>(s)].isArrived == 1) visited.push_back(s);
  // The names the save list shows, oldest first.
  json save_names = json::array();
  for (const auto& path : store->GetAllSavefilesPaths()) save_names.push_back(SavefileController_scr::GetNameFileFromPath(path));
  // groups_saved only tells that the record holds a group list. A prew_local of null means that no
  // sector was left by a journey.
  return {{"isNewgame", r.isNewgame},
          {"play_group_id", r.play_group_id},
          {"lastsectorplay", r.lastsectorplay},
          {"hh", r.hh},
          {"mm", r.mm},
          {"skill", r.skill},
          {"GlobalInfluence", r.GlobalInfluence},
          {"other_mission_complete", r.other_mission_complete},
          {"current_warriors_count", r.current_warriors_count},
          {"max_warriors_count", r.max_warriors_count},
          {"seccapt_count", r.seccapt_count},
          {"wingame", r.wingame},
          {"uppoint", r.uppoint},
          {"hour_to_blow", r.hour_to_blow},
          {"IsCommanderLive", r.IsCommanderLive},
          {"prew_local", id_or_null(r.prew_local)},
          {"lpx", r.lpx},
          {"lpz", r.lpz},
          {"groups_saved", r.ArrayGroups.has_value()},
          {"visited_sectors", visited},
          {"saves", save_names.size()},
          {"save_names", save_names}};
}

}  // namespace

// The section names are the keys a reader of the dump looks for, so renaming one changes the
// dump's format.
void register_world_dump_sections(platform::Engine& engine) {
  register_dump_section(engine, "sector", dump_sector);
  register_dump_section(engine, "groups", dump_groups);
  register_dump_section(engine, "locals", dump_locals);
  register_dump_section(engine, "save", dump_save);
}

}  // namespace karvell
