/*
 * Carries the player's squads from one sector to another through a panel opened at an exit.
 * Opening it pauses the game and lists the squads standing there; going takes them out of the map,
 * records the sector being left, saves, and then loads the next one. Squads travel as live objects
 * held by the save controller, not as saved data, and CheckWaySquade places them on arrival. The
 * same path can be started by start_journey without a click, and a dump section reports exits,
 * panels and squads in transit.
 */
#include "travel/travel.h"

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/way_scripts.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTravelPanelTemplate = "WayPanel";

std::string caps(platform::Engine& engine, const std::string& text) { return platform::upper(text, sim::language(engine)); }

// One living warrior near the exit is enough for the whole squad to count, however far away the
// others are. The distance must be strictly less than the reach, which is converted because
// positions are in canvas units.
bool stands_at(const Squade_Scripts& squad, const GameObject& exit) {
  const float reach = kTravelReach * platform::kCanvasPerGround;
  for (const Warrior_Scripts* w : squad.living_warriors())
    if (platform::distance(w->gameObject().position(), exit.position()) < reach) return true;
  return false;
}

}  // namespace

void TravelExit_Scripts::OnPointerClick(const platform::PointerEvent&) {
  // An exit hidden directly or through a parent does not open a panel.
  if (gameObject().activeInHierarchy()) open_travel_panel(gameObject());
}

// Needs IndexNextLocal and MapWay, which open_travel_panel sets before calling. The texts come
// before the squad search, so they are filled in even when there is no map to search.
void WayPanel_Scripts::Rest() {
  if (Loader* loader = Loader::lngc.get()) loader->Pause();
  else engine().time.timeScale = 0;
  platform::Engine& e = engine();

  if (ic_Map && IndexNextLocal >= 0 && IndexNextLocal < static_cast<int>(IconsLocals.size()))
    ic_Map->sprite = IconsLocals[static_cast<size_t>(IndexNextLocal)];
  if (t_back) t_back->text = caps(e, sim::event_text(123));
  if (t_go) t_go->text = caps(e, sim::event_text(161));
  if (t_info) t_info->text = caps(e, sim::event_text(224) + "\n" + sim::event_text(225));
  if (t_label) t_label->text = caps(e, sim::event_text(162) + " " + sim::sector_name(IndexNextLocal));

  // Rebuilt from nothing each time, so a squad that has walked away since an earlier call does not
  // travel.
  ArraySquadesGo.clear();
  Loader* loader = Loader::lngc.get();
  GameObject* exit = MapWay.get();
  if (!loader || !exit || !loader->m_squade_cnt) return;
  for (GameObject* o : loader->m_squade_cnt->children()) {
    if (o->tag != kTagSquad) continue;
    Squade_Scripts* squad = o->GetComponent<Squade_Scripts>();
    if (!squad || squad->GroupId != loader->IdGroup || !stands_at(*squad, *exit)) continue;
    // The squads are only noted here. They are detached later, when the container is no longer
    // being walked through.
    if (std::find(ArraySquadesGo.begin(), ArraySquadesGo.end(), squad) == ArraySquadesGo.end()) ArraySquadesGo.emplace_back(squad);
  }
}

// Takes the noted squads out of the sector and hands them to the save controller. Whatever an
// earlier journey left in that list is dropped first.
void WayPanel_Scripts::AddSquadeToGo() {
  SavefileController_scr& store = ensure_savefile_controller(scene());
  store.arraw_squade_fromway.clear();
  platform::log::info("1. list clear");
  for (const auto& ref : ArraySquadesGo) {
    Squade_Scripts* squad = ref.get();
    if (!squad) continue;
    GameObject& o = squad->gameObject();
    // Switched off for the journey; CheckWaySquade switches the squad on again once it has been
    // placed.
    o.SetActive(false);
    // Detached from the container (KeepAcrossLoads keeps roots only), so it outlives the map.
    scene().KeepAcrossLoads(&o);
    store.arraw_squade_fromway.emplace_back(squad);
    platform::log::info("2. Squade added");
  }
}

// Refusals come first and leave leaving_ false, so the player can try again once a blowout is
// over. From there on the steps depend on their order: squads out, origin recorded, queue
// cancelled, snapshot, loading.
void WayPanel_Scripts::Press_Go() {
  // The loading screen loads once, but a second "go" would set the squads aside again and save
  // again; one journey per panel.
  if (leaving_) return;
  MainScript* msc = Loader::msc.get();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader) return;
  if (msc->HourToBlow >= kBlowoutRunningHours) {
    msc->show_panel_message(sim::event_text(277), "");
    return;
  }
  leaving_ = true;
  if (btn_go) btn_go->interactable = false;
  // Before the snapshot, so that the travellers are not also saved in the sector they leave, where
  // they would appear a second time on return.
  AddSquadeToGo();
  SavefileController_scr& store = ensure_savefile_controller(scene());
  // CheckWaySquade uses this in the next sector to find the exit that leads back here. It must be
  // set before the snapshot to be part of it.
  store.savedata.prew_local = loader->IdSector;
  if (Creater_Scripts* queue = Creater_Scripts::of(scene())) queue->CancelledAll();
  store.take_snapshot();
  platform::log::info("3. All data saved");
  open_loading_screen(engine(), sector_scene_index(IndexNextLocal));
  platform::log::info("4. Start loading");
}

void WayPanel_Scripts::Press_Close() {
  // Once the journey has begun the panel can no longer be closed, and time stays stopped until the
  // next sector loads.
  if (leaving_) return;
  // Undoes the pause made by Rest, at the speed currently chosen rather than a fixed 1.
  engine().time.timeScale = static_cast<float>(sim::time_scale());
  scene().Destroy(&gameObject());
}

// Returns nullptr when the object is not an exit or the template is unusable; in both cases the
// game has not been paused.
WayPanel_Scripts* open_travel_panel(GameObject& exit) {
  const Way_Scripts* way = exit.GetComponent<Way_Scripts>();
  if (!way) return nullptr;
  platform::Scene& sc = exit.scene();
  GameObject* o = sc.Instantiate(kTravelPanelTemplate, sim::interface_root(sc.engine()));
  WayPanel_Scripts* panel = o ? o->GetComponent<WayPanel_Scripts>() : nullptr;
  if (!panel) return nullptr;
  panel->IndexNextLocal = way->IdNextLocal;
  panel->MapWay = &exit;
  panel->Rest();
  return panel;
}

// Exit `exit_index` of the open campaign sector, shown; nullptr and the reason when there is none.
GameObject* show_exit(int exit_index, std::string& why) {
  MainScript* msc = Loader::msc.get();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader) {
    why = "no sector is open";
    return nullptr;
  }
  if (loader->IdGame != pref::kGameCampaign) {
    why = "travel is part of the campaign only";
    return nullptr;
  }
  const int exits = static_cast<int>(msc->WaysOnSector.size());
  if (exit_index < 0 || exit_index >= exits || !msc->WaysOnSector[static_cast<size_t>(exit_index)]) {
    why = "the sector has no exit " + std::to_string(exit_index) + " (it has " + std::to_string(exits) + ")";
    return nullptr;
  }
  GameObject* exit = msc->WaysOnSector[static_cast<size_t>(exit_index)].get();
  exit->SetActive(true);
  return exit;
}

// Every squad of the player to the exit, a little off its marker so that the marker stays free
// for a tap, standing still there.
void bring_player_squads(const GameObject& exit) {
  Loader* loader = Loader::lngc.get();
  if (!loader || !loader->m_squade_cnt) return;
  const platform::Vec2 at = exit.position();
  int n = 0;
  for (GameObject* o : loader->m_squade_cnt->children()) {
    Squade_Scripts* squad = o->GetComponent<Squade_Scripts>();
    if (!squad || squad->GroupId != loader->IdGroup) continue;
    for (Warrior_Scripts* w : squad->living_warriors()) {
      // The counter runs across all squads, so they share one ring: angles 0, 0.9, 1.8 radians and
      // so on. Seven steps make 6.3, just over a full turn, so the eighth warrior stands almost on
      // the first.
      const float angle = 0.9f * static_cast<float>(n++);
      // The ring's radius of 0.45 ground units has to stay below kTravelReach, or stands_at would
      // not find the squads just brought here.
      const platform::Vec2 p = at + platform::Vec2{std::cos(angle), std::sin(angle)} * (0.45f * platform::kCanvasPerGround);
      w->gameObject().set_position(p);
      // The target becomes the warrior's own new place, so an earlier order does not lead it away
      // again. It must follow the move, as it reads the position.
      w->MovePosition = w->ground_position();
    }
  }
}

// Returns an empty string when the journey has begun, otherwise the reason it has not.
std::string start_journey(int exit_index, bool bring_squads) {
  std::string why;
  GameObject* exit = show_exit(exit_index, why);
  if (!exit) return why;
  if (bring_squads) bring_player_squads(*exit);
  WayPanel_Scripts* panel = open_travel_panel(*exit);
  if (!panel) return "the travel panel's template is missing";
  panel->Press_Go();
  // show_exit has already made sure that a sector is open, so a blowout is the only refusal left
  // for Press_Go.
  if (!panel->leaving()) return "the journey was refused (a blowout is running)";
  return {};
}

namespace {

nlohmann::json dump_travel(platform::Engine& engine) {
  using nlohmann::json;
  json out = json::object();
  json exits = json::array();
  // The index reported is the position in WaysOnSector, the same number start_journey takes, and
  // hidden exits are listed too. Entries without a way record are skipped, so indexes can have
  // gaps.
  if (MainScript* msc = Loader::msc.get())
    for (size_t i = 0; i < msc->WaysOnSector.size(); ++i) {
      GameObject* o = msc->WaysOnSector[i].get();
      const Way_Scripts* w = o ? o->GetComponent<Way_Scripts>() : nullptr;
      if (!w) continue;
      const platform::Vec2 g = platform::map_to_ground(o->position());
      exits.push_back({{"index", i}, {"IdNextLocal", w->IdNextLocal}, {"shown", o->activeSelf()}, {"ground", json::array({g.x, g.y})}});
    }
  out["exits"] = exits;
  const SavefileController_scr* store = SavefileController_scr::Instance.get();
  out["prew_local"] = store ? json(store->savedata.prew_local) : json(nullptr);
  // Counts list entries, empty references included; without a controller it is 0, whereas
  // prew_local is then null.
  out["in_transit"] = store ? store->arraw_squade_fromway.size() : 0;
  json panels = json::array();
  for (const WayPanel_Scripts* p : engine.scene().FindObjectsOfType<WayPanel_Scripts>()) {
    json going = json::array();
    for (const auto& s : p->ArraySquadesGo)
      if (s) going.push_back(s->gameObject().id());
    panels.push_back({{"IndexNextLocal", p->IndexNextLocal}, {"squads", going}, {"leaving", p->leaving()}});
  }
  out["panels"] = panels;
  return out;
}

}  // namespace

// The template must be registered before an exit is clicked, since open_travel_panel gives up when
// it cannot create the panel.
void register_travel(platform::Engine& engine) {
  register_travel_panel_template();
  register_dump_section(engine, "travel", dump_travel);
}

}  // namespace karvell
