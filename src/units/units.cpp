/*
 * Connects units to the rest of the game. The make_ functions build bare objects for the scene's
 * named templates, leaving stats and activation to later steps. The dump_ functions read the
 * current scene into JSON, finding squads and warriors by the tags those templates set.
 * UnitRules_Scripts sits on the main controller's object and carries out its orders and questions
 * about squads and their living warriors. Templates must be registered before they are
 * instantiated; the attach_ functions look for an existing component first, so they may be
 * repeated.
 */
#include "units/units.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "units/creater.h"
#include "units/monster.h"
#include "units/route_line.h"
#include "units/squade.h"
#include "units/tracer.h"
#include "units/warrior.h"
#include "world/loader.h"

namespace karvell {

using nlohmann::json;
using platform::GameObject;

namespace {

// Sizes in map canvas units. The body is a point: a contact with a range sphere then always lies
// inside the firing range, so a warrior that locks on can also shoot.
constexpr float kMarkerSize = 31;
// Centred on the 31-unit marker, this leaves a rim of (31 - 18) / 2 = 6.5 units of the marker in
// view.
constexpr float kPortraitSize = 18;
constexpr float kPressRadius = 15;

GameObject* make_squad(platform::Scene& scene, GameObject* parent) {
  GameObject* o = scene.Create("Squade", parent);
  o->tag = std::string(kTagSquad);
  o->AddComponent<Squade_Scripts>();
  return o;
}

GameObject* make_warrior(platform::Scene& scene, GameObject* parent) {
  GameObject* o = scene.Create("Warrior", parent);
  o->tag = std::string(kTagWarriorObject);

  GameObject* marker = scene.Create("marker", o);
  auto* marker_sprite = marker->AddComponent<platform::SpriteRenderer>();
  marker_sprite->sprite = "markers/squad_default";
  marker_sprite->size = {kMarkerSize, kMarkerSize};
  marker_sprite->sorting_layer = platform::sorting::kUnits;

  GameObject* portrait = scene.Create("portrait", o);
  auto* portrait_sprite = portrait->AddComponent<platform::SpriteRenderer>();
  portrait_sprite->size = {kPortraitSize, kPortraitSize};
  portrait_sprite->sorting_layer = platform::sorting::kUnits;

  GameObject* body = scene.Create("body", o);
  // Tagged apart from the root, so the tag search in dump_warriors() finds a warrior once, by its
  // root, and not again by its body.
  body->tag = std::string(kTagWarriorBody);
  auto* body_sphere = body->AddComponent<platform::Body>();
  body_sphere->radius = 0;

  auto* range = o->AddComponent<platform::Body>();
  range->is_trigger = true;
  range->sees_triggers = false;  // it looks for warriors' and mutants' bodies, never other spheres
  range->enabled = false;  // on at activation, with the weapon's range
  // On the marker, so that it sorts with the unit pictures, above the locals' markers; the
  // press still goes to the warrior, the first object upwards that takes the pointer.
  auto* area = marker->AddComponent<platform::PointerArea>();
  area->radius = kPressRadius;

  auto* w = o->AddComponent<Warrior_Scripts>();
  w->my_sq_icon = marker_sprite;
  w->my_portrait = portrait_sprite;
  w->my_body = body_sphere;
  w->my_collider = range;
  return o;
}

GameObject* make_flag(platform::Scene& scene, GameObject* parent) {
  GameObject* o = scene.Create("MoveFlag", parent);
  // The picture's pole stands in its lower left; lift and shift it so the pole's foot is the point.
  GameObject* picture = scene.Create("picture", o);
  // For a picture centred on its object, the 18 by 27 sprite then spans x from -3 to 15 and y from
  // -1.5 to 25.5, which puts the flag's point 3 right of and 1.5 above its lower left corner.
  picture->localPosition = {6, 12};
  auto* sprite = picture->AddComponent<platform::SpriteRenderer>();
  sprite->sprite = "markers/flag";
  sprite->size = {18, 27};
  sprite->sorting_layer = platform::sorting::kOverlay;
  return o;
}

json xy(platform::Vec2 v) { return json::array({v.x, v.y}); }

json dump_squads(platform::Engine& engine) {
  json out = json::array();
  for (GameObject* o : engine.scene().FindGameObjectsWithTag(kTagSquad)) {
    const auto* s = o->GetComponent<Squade_Scripts>();
    if (!s) continue;
    json inventory = json::array();
    for (const InventItem_Class& item : s->Inventory) inventory.push_back({item.TagItem, item.Id, item.CountItems});
    json slots = json::array();
    // The array has kSquadSlots entries and its index is the slot. A dead warrior reads as null
    // here because warrior() filters it.
    for (int i = 0; i < kSquadSlots; ++i) slots.push_back(s->warrior(i) ? json(s->warrior(i)->gameObject().id()) : json(nullptr));
    out.push_back({{"id", o->id()},
                   {"name", s->PlNameSq},
                   {"group", s->GroupId},
                   {"RelSq", s->RelSq},
                   {"merc_tag", s->merc_tag},
                   {"commander_tag", s->commander_tag},
                   {"bot_target_local", s->bot_target_local},
                   {"Hunger", s->Hunger},
                   {"Radiation", s->Radiation},
                   {"move_speed", s->get_sq_move_speed()},
                   {"Inventory", inventory},
                   {"ArtArray", s->ArtArray},
                   {"searching_artifact", static_cast<bool>(s->FingArt)},
                   {"warriors", slots}});
  }
  return out;
}

// Lists each tagged object that has a warrior record, with no is_living() test, so a dying warrior
// can appear here while its squad's slot already reads null.
json dump_warriors(platform::Engine& engine) {
  json out = json::array();
  for (GameObject* o : engine.scene().FindGameObjectsWithTag(kTagWarriorObject)) {
    const auto* w = o->GetComponent<Warrior_Scripts>();
    if (!w) continue;
    const Squade_Scripts* s = w->squad();
    const platform::Vec3 g = w->ground_position();
    out.push_back({{"id", o->id()},
                   {"squad", s ? json(s->gameObject().id()) : json(nullptr)},
                   {"group", w->IdGroups},
                   {"slot", w->IdWarrior},
                   {"name", w->NameWarrior},
                   {"rank", w->IdRank},
                   {"weapon", w->Index_Weapon},
                   {"armour", w->Index_Armore},
                   {"Health", w->Health},
                   {"Damage_Weapon", w->Damage_Weapon},
                   {"Speed_Weapon", w->Speed_Weapon},
                   {"RangeWeapon", w->RangeWeapon},
                   {"Armore", w->Armore},
                   {"RadResist", w->RadResist},
                   {"MutantArmore", w->MutantArmore},
                   {"mspeed_def", w->mspeed_def},
                   {"map_position", xy(w->map_position())},
                   {"ground_position", json::array({g.x, g.z})},
                   {"MovePosition", json::array({w->MovePosition.x, w->MovePosition.z})},
                   {"blowSafe", w->blowSafe},
                   {"Attack", w->Attack},
                   {"Biting", w->Biting},
                   {"moveblock", w->moveblock},
                   {"AttackTarget", w->AttackTarget ? json(w->AttackTarget->id()) : json(nullptr)}});
  }
  return out;
}

json dump_training_queue(platform::Engine& engine) {
  const Creater_Scripts* q = Creater_Scripts::of(engine.scene());
  // Without a queue in the scene the section is JSON null, which a reader can tell from a queue
  // with empty slots.
  if (!q) return nullptr;
  json slots = json::array();
  for (const CreaterSqClass& c : q->array_Squades)
    slots.push_back({{"queued", Creater_Scripts::is_queued(c)},
                     {"NameSq", c.NameSq ? json(*c.NameSq) : json(nullptr)},
                     {"ranks", c.Warrior_Array_idsrank},
                     {"TimeToCreate", c.TimeToCreate},
                     {"price", c.price},
                     {"warriorscount", c.warriorscount}});
  // nlohmann's list rule makes this an object, since each element is a pair that starts with a
  // string.
  return {{"Create", q->Create},
          {"IndexNow", q->IndexNow},
          {"times", q->times},
          {"timeToCreate", q->timeToCreate},
          {"slots", slots}};
}

}  // namespace

// Requires a MainScript on the same object; attach_unit_rules() therefore takes the main
// controller's object.
MainScript& UnitRules_Scripts::main() const { return *gameObject().GetComponent<MainScript>(); }

// The namespace prefix selects the free function; the bare name would find this member, which
// takes no argument.
void UnitRules_Scripts::CallMutant() { karvell::CallMutant(main()); }

void UnitRules_Scripts::go_war_to_actor(int group) {
  for (GameObject* object : scene().FindGameObjectsWithTag(kTagSquad))
    if (auto* squad = object->GetComponent<Squade_Scripts>(); squad && squad->GroupId == group) squad->go_war_to_actor();
}

// Measures in map canvas units and divides by kCanvasPerGround, so the result is in ground units.
// It starts at 5000, which is both the answer for an object with no squad record or nobody living
// and the cap for longer distances.
float UnitRules_Scripts::nearest_warrior(const GameObject& squad_object, platform::Vec2 point) const {
  float nearest = 5000;
  if (const auto* squad = squad_object.GetComponent<Squade_Scripts>())
    for (Warrior_Scripts* w : squad->living_warriors())
      nearest = std::min(nearest, platform::distance(point, w->gameObject().position()) / platform::kCanvasPerGround);
  return nearest;
}

// Resets only state 1, shelter in a local; protection by an item, state 2, stays in force.
void UnitRules_Scripts::leave_shelter(GameObject& squad_object) {
  if (auto* squad = squad_object.GetComponent<Squade_Scripts>())
    for (Warrior_Scripts* w : squad->living_warriors())
      if (w->blowSafe == 1) w->blowSafe = 0;
}

void register_unit_templates() {
  platform::Scene::RegisterTemplate("Squade", make_squad);
  platform::Scene::RegisterTemplate("Warrior", make_warrior);
  platform::Scene::RegisterTemplate("MoveFlag", make_flag);
  // spawn_tracer() instantiates by this name, so it has to match kTracerTemplate.
  platform::Scene::RegisterTemplate("Bullet", make_tracer);
  platform::Scene::RegisterTemplate("PathLine", make_path_line);
  register_monster_template();
}

void register_units(platform::Engine& engine) {
  register_unit_templates();

  // The dump functions take the engine as an argument and keep no state, so a section shows the
  // scene as it is when dumped.
  register_dump_section(engine, "squads", dump_squads);
  register_dump_section(engine, "warriors", dump_warriors);
  register_dump_section(engine, "training_queue", dump_training_queue);
}

void attach_unit_rules(GameObject& main) {
  // Looks for the UnitRules base, so an implementation already on the object is kept and a
  // repeated call adds nothing.
  if (!main.GetComponent<UnitRules>()) main.AddComponent<UnitRules_Scripts>();
}

void attach_training_queue(GameObject& ui) {
  // A queue already beneath `ui` ends the call here, so a repeat neither builds a second one nor
  // hides a panel that has been opened.
  if (ui.GetComponentInChildren<Creater_Scripts>(true)) return;
  make_training_queue(ui, ui);
  // Shown by the interface's training page.
  if (GameObject* panel = ui.FindChild("PanelCreater")) panel->SetActive(false);
}

}  // namespace karvell
