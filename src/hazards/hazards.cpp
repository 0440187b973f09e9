/*
 * Connects the hazards to the rest of the game. The two rule components take calls made through
 * the HazardRules and SquadHazards interfaces and pass them to the free functions and components
 * that do the work. The dump functions gather the live state of mutants, anomalies and blowouts as
 * JSON, reading it without changing it. register_hazards makes the templates and dump sections
 * known, and attach_hazard_rules puts the rule components on the main controller's object.
 */
#include "hazards/hazards.h"

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "hazards/anomalies.h"
#include "hazards/artifact_effect.h"
#include "hazards/blowout.h"
#include "hazards/find_art.h"
#include "hazards/radiation.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "sim/main_script.h"
#include "units/monster.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/content.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

json map_point(platform::Vec2 p) { return json::array({p.x, p.y}); }

// Gives null without a main script, which differs from an empty list when no mutants live.
json dump_mutants(platform::Engine& engine) {
  MainScript* msc = Loader::msc.get();
  if (!msc) return nullptr;
  json list = json::array();
  for (Monster_Scripts* m : engine.scene().FindObjectsOfType<Monster_Scripts>()) {
    json target = nullptr;
    // A target that is gone or is not a warrior is dumped as null; the same holds for the hunted
    // one below.
    if (const auto* w = m->TargetAttack ? m->TargetAttack->GetComponent<Warrior_Scripts>() : nullptr)
      target = {{"warrior", w->NameWarrior}, {"group", w->IdGroups}};
    json hunted = nullptr;
    if (const auto* w = m->TargetMove ? m->TargetMove->GetComponent<Warrior_Scripts>() : nullptr)
      hunted = {{"warrior", w->NameWarrior}, {"group", w->IdGroups}};
    const platform::Vec2 g = m->ground_position();
    // MovePosition is written from x and z, the other positions from x and y. A negative from_lair
    // means no lair and becomes null.
    list.push_back({{"kind", m->IdMonster},
                    {"name", m->Name},
                    {"Health", m->Health},
                    {"Armore", m->Armore},
                    {"Damage", m->Damage},
                    {"AttackDistance", m->AttackDistance},
                    {"position", map_point(m->gameObject().position())},
                    {"ground", map_point(g)},
                    {"MovePosition", json::array({m->MovePosition.x, m->MovePosition.z})},
                    {"Fight", m->Fight},
                    {"target", target},
                    {"hunted", hunted},
                    {"lair", m->from_lair >= 0 ? json(m->from_lair) : json(nullptr)},
                    {"inSurvive", m->inSurvive}});
  }
  // MonsterHave is the main script's own count and live is the number found in the scene, so a
  // difference between them shows in the dump.
  return {{"MonsterHave", msc->MonsterHave},
          {"MonsterMax", msc->MonsterMax},
          {"MaxLvlMonster", msc->MaxLvlMonster},
          {"lairs", msc->Mutanylogovo.size()},
          {"live", list.size()},
          {"list", list}};
}

// Anomalies come from the loader's list, while searches are looked up in the scene. Without a
// loader the whole section is null.
json dump_anomalies(platform::Engine&) {
  Loader* loader = Loader::lngc.get();
  if (!loader) return nullptr;
  json list = json::array();
  for (const auto& ref : loader->ArrayAnomalies) {
    const Anomalies_Scripts* a = ref ? ref->GetComponent<Anomalies_Scripts>() : nullptr;
    // Skips entries whose object is gone or carries no anomaly component.
    if (!a) continue;
    list.push_back({{"name", ref->name},
                    {"ArtHave", a->ArtHave},
                    {"max_art", a->max_art},
                    {"RadiationAdded", a->RadiationAdded},
                    {"ArtArrayId", a->ArtArrayId},
                    {"position", map_point(ref->position())}});
  }
  json searches = json::array();
  for (const auto* f : loader->scene().FindObjectsOfType<FindArt_Scripts>()) {
    const auto* squad = f->SquadeFinder ? f->SquadeFinder->GetComponent<Squade_Scripts>() : nullptr;
    // A search can outlast its squad or have no anomaly yet; either is written as null.
    searches.push_back({{"squad", squad ? json(squad->PlNameSq) : json(nullptr)},
                        {"anomaly", f->AnomaliesNow ? json(f->AnomaliesNow->name) : json(nullptr)},
                        {"ArtMaxPrice", f->ArtMaxPrice},
                        {"TimeToCatch", f->TimeToCatch},
                        {"ending", f->ending}});
  }
  return {{"list", list}, {"searches", searches}};
}

// Sorts the living warriors by blowSafe: 1 is sheltered, 2 protected by an item. The kill step
// clears the flag, so those it spared count as exposed afterwards.
json dump_blowout(platform::Engine& engine) {
  MainScript* msc = Loader::msc.get();
  if (!msc) return nullptr;
  const BlowOut_Script* blow = engine.scene().FindObjectOfType<BlowOut_Script>();
  int exposed = 0, sheltered = 0, protected_by_item = 0, irradiated = 0;
  for (platform::GameObject* o : engine.scene().FindGameObjectsWithTag(kTagWarriorObject)) {
    const auto* w = o->GetComponent<Warrior_Scripts>();
    if (!w || !w->is_living()) continue;
    (w->blowSafe == 1 ? sheltered : w->blowSafe == 2 ? protected_by_item : exposed) += 1;
  }
  // Counts squads by their radiation component, not by the Radiation number itself.
  for (const auto* s : engine.scene().FindObjectsOfType<Squade_Scripts>())
    if (radiation_effect(*s)) irradiated += 1;
  // An HourToBlow of 1 reads as warned and one above 100 as none due.
  std::string phase = msc->HourToBlow == 1 ? "warned" : msc->HourToBlow > 100 ? "none due" : "scheduled";
  // A running blowout overrides the phase taken from the countdown: 3 s gives siren, 12 s front,
  // and 20 s, the moment of the kill, already fading.
  if (blow) {
    const float t = blow->elapsed();
    phase = t < BlowTimeline::start_message ? "siren" : t < BlowTimeline::kill ? "front" : "fading";
  }
  return {{"HourToBlow", msc->HourToBlow},
          {"phase", phase},
          {"hourtoupdateanomal", msc->hourtoupdateanomal},
          {"running", blow != nullptr},
          {"elapsed", blow ? json(blow->elapsed()) : json(nullptr)},
          {"warriors_exposed", exposed},
          {"warriors_sheltered", sheltered},
          {"warriors_protected", protected_by_item},
          {"squads_irradiated", irradiated}};
}

}  // namespace

// The main script is looked up on this component's own object, so the component works only when
// attached there; elsewhere the call does nothing.
void HazardRules_Scripts::CallBlow() {
  if (MainScript* msc = gameObject().GetComponent<MainScript>()) karvell::CallBlow(*msc);
}

void HazardRules_Scripts::ReloadAllAnomalies() {
  if (MainScript* msc = gameObject().GetComponent<MainScript>()) karvell::ReloadAllAnomalies(*msc);
}

// The namespace is needed: without it the name would find this method and call itself without end.
// The same goes for radiation_switch below.
void HazardRules_Scripts::BlowMessageComes(int phase) { karvell::BlowMessageComes(phase); }

void SquadHazards_Scripts::radiation_switch(Squade_Scripts& squad) { karvell::radiation_switch(squad); }

// Keeps one effect component per squad and overwrites its three values. They do not add up over
// calls, so the caller must pass the full amounts each time.
void SquadHazards_Scripts::artifact_effect(Squade_Scripts& squad, int rad, int hel, int hun) {
  platform::GameObject& o = squad.gameObject();
  auto* effect = o.GetComponent<Artifact_EffectSquade_Scripts>();
  if (!effect) effect = o.AddComponent<Artifact_EffectSquade_Scripts>();
  effect->Rad_added_removed = rad;
  effect->Hel_added = hel;
  effect->Hun_added_removed = hun;
}

// Goes through end(), so the search closes with its animation. A squad with no search is left as
// it is.
void SquadHazards_Scripts::leave_artifact_search(Squade_Scripts& squad) {
  if (squad.FingArt)
    if (auto* search = squad.FingArt->GetComponent<FindArt_Scripts>()) search->end();
}

// Has to run before a blowout or a search is instantiated from its template.
void register_hazards(platform::Engine& engine) {
  register_blowout_template();
  register_find_art_template();
  register_dump_section(engine, "mutants", dump_mutants);
  register_dump_section(engine, "anomalies", dump_anomalies);
  register_dump_section(engine, "blowout", dump_blowout);
}

// Checks for the interfaces, not these classes, so another implementation already on the object is
// kept and a second call adds nothing.
void attach_hazard_rules(platform::GameObject& main) {
  if (!main.GetComponent<HazardRules>()) main.AddComponent<HazardRules_Scripts>();
  if (!main.GetComponent<SquadHazards>()) main.AddComponent<SquadHazards_Scripts>();
}

}  // namespace karvell
