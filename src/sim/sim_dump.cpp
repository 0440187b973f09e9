// The simulation core's sections of the headless runner's JSON dump.
#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "platform/engine.h"
#include "sim/capture_point.h"
#include "sim/messages.h"
#include "sim/sector_access.h"
#include "sim/main_script.h"
#include "world/local.h"

namespace karvell {

namespace {

using nlohmann::json;

// An absent text field is dumped as an empty string.
std::string text_of(const platform::Ref<platform::Text>& t) { return t ? t->text : std::string(); }

// The section is null, not an empty object, when no main controller exists; dump_influence does
// the same.
json dump_game_clock(platform::Engine&) {
  MainScript* msc = sim::main_script();
  if (!msc) return nullptr;
  return {{"hh", msc->hh},
          {"mm", msc->mm},
          {"time", msc->GetNowTime()},
          {"HourToBlow", msc->HourToBlow},
          {"hourtoupdateanomal", msc->hourtoupdateanomal},
          {"DayStatus", msc->DayStatus},
          {"timeMinute", msc->timeMinute}};
}

// Without a main controller this gives an empty array, so a reader can't tell that case from an
// empty history.
json dump_history(platform::Engine&) {
  MainScript* msc = sim::main_script();
  json list = json::array();
  if (msc)
    for (const auto& entry : msc->history()) list.push_back({{"time", entry.TimeSenden}, {"message", entry.Message}});
  return list;
}

// Every message object on screen or waiting, by kind, in queue order where there is one.
json dump_messages(platform::Engine& engine) {
  MainScript* msc = sim::main_script();
  json out = {{"fast", json::array()}, {"panel", json::array()}, {"top", json::array()},
              {"quick", json::array()}};
  // The four empty lists are already in place, so the section keeps its shape without a main
  // controller. Returning here also protects the use of msc in the quick message branch.
  if (!msc) return out;
  for (platform::GameObject* o : engine.scene().objects()) {
    // The scene's list can still hold objects already marked as destroyed; they must not be
    // reported as messages.
    if (o->destroyed()) continue;
    if (auto* box = o->GetComponent<Message_Scripts>()) {
      // The kind comes from the object's name alone: any box not named FastMessage or PanelMessage
      // is listed under "top". Renaming those objects elsewhere would move their entries silently.
      const char* kind = o->name == "FastMessage" ? "fast" : o->name == "PanelMessage" ? "panel" : "top";
      json entry = {{"text", text_of(box->t_message)}, {"shown", o->activeInHierarchy()}};
      // The "title" key exists only for boxes that have a title field, while "text" is present for
      // every box.
      if (box->t_title) entry["title"] = text_of(box->t_title);
      out[kind].push_back(entry);
    } else if (auto* quick = o->GetComponent<Quickmessage_script>()) {
      // A waiting message is listed with "shown" false. "on_screen_slot" is true only for the
      // object that the main controller's old_quickmessage refers to, so the two flags can differ.
      out["quick"].push_back({{"text", text_of(quick->t_labeltext)},
                              {"shown", o->activeInHierarchy()},
                              {"on_screen_slot", msc->old_quickmessage.get() == o}});
    }
  }
  return out;
}

json dump_influence(platform::Engine&) {
  MainScript* msc = sim::main_script();
  if (!msc) return nullptr;
  return {{"SectorInfluence", msc->SectorInfluence}, {"GlobalInfluence", msc->GlobalInfluence},
          {"upPoint", msc->upPoint},                 {"ThisSectorCaptured", msc->ThisSectorCaptured},
          {"up_capturing", msc->up_capturing},       {"AdInfFCapt", sim::influence_share()}};
}

json dump_captures(platform::Engine& engine) {
  json list = json::array();
  for (CapturePoint_Scripts* point : engine.scene().FindObjectsOfType<CapturePoint_Scripts>()) {
    // Disabled markers are left out, so the list holds only the enabled ones.
    if (!point->enabled) continue;
    // Either the reference or its component may be missing; "local" is then null, but the capture
    // is still listed.
    const Local_Scripts* local = point->LocalZahvat ? point->LocalZahvat->GetComponent<Local_Scripts>() : nullptr;
    list.push_back({{"local", local ? json(local->LocalId) : json(nullptr)},
                    {"group", point->id_zhv},
                    {"progress", point->Val},
                    {"seconds", point->Speed_capt_value}});
  }
  return list;
}

}  // namespace

// Only the functions are registered here. Each looks up the main controller when its section is
// dumped, so registration may come before a sector is open.
void register_sim_dump_sections(platform::Engine& engine) {
  register_dump_section(engine, "game_clock", dump_game_clock);
  register_dump_section(engine, "history", dump_history);
  register_dump_section(engine, "messages", dump_messages);
  register_dump_section(engine, "influence", dump_influence);
  register_dump_section(engine, "captures", dump_captures);
}

}  // namespace karvell
