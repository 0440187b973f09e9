/*
 * Builds a sector scene by hand, so that simulation tests need no scene file, and clears the
 * global references to it afterwards. The constructor works in a fixed order: map and loader, then
 * locals, then the main controller, then the ownership counts and bases that need its groups, and
 * last one frame for everything to start. The helpers add squads, move the clock and collect
 * messages from that scene. The scripted random source and the clip folder stand apart from it and
 * replace chance and sound files.
 */
#include "sim_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "sim/messages.h"
#include "hazards/hazards.h"
#include "units/local_sensor.h"
#include "units/units.h"
#include "sim/sim_templates.h"

namespace karvell::testing {

using platform::GameObject;

// `player` must be a valid index into AllGC, and each entry of `bases` must be the index of a
// local that has an owner, because the owner's group is looked up for it.
SimSector::SimSector(const SectorSetup& setup, uint64_t seed) : h(seed) {
  register_sim_templates();
  platform::Scene& sc = scene();

  GameObject* map = sc.Create("Map");
  GameObject* night = sc.Create("m_NightObjects", map);
  night->SetActive(false);
  GameObject* picture = sc.Create("MapPicture", map);
  picture->tag = "Maptextures";
  picture->AddComponent<platform::SpriteRenderer>()->sprite = "maps/test";
  sc.Create("m_Squades", map);
  GameObject* container = sc.Create("m_Locals", map);

  GameObject* loader_object = sc.Create("Loader");
  loader = loader_object->AddComponent<Loader>();
  loader->enabled = false;  // its start-up is not what these tests are about
  Loader::lngc = loader;
  loader->IdGroup = setup.player;
  loader->IdGame = setup.game_mode;
  loader->skill = setup.skill;
  // Indexed by skill: the default 1 gives 7500 money and 100 experience per local. The clamp keeps
  // other skill values inside the tables.
  const int money[3] = {5000, 7500, 2500}, exp[3] = {90, 100, 75};
  loader->money4local = money[std::clamp(setup.skill, 0, 2)];
  loader->exp4local = exp[std::clamp(setup.skill, 0, 2)];
  // Six locals give 3000 / 3 = 1000 influence for a capture. Three or fewer get the full 3000,
  // which also avoids dividing by zero.
  loader->AdInfFCapt = setup.locals > 3 ? 3000 / (setup.locals - 3) : 3000;
  loader->MapCnvs = map;
  loader->m_NightObject = night;
  // Every text carries its own number, so a test can tell from a message which event produced it.
  for (int n = 0; n < 400; ++n) loader->EventsText.push_back(ev(n));
  for (int s = 0; s < 18; ++s) loader->SectorsName.push_back("Sector" + std::to_string(s));

  for (int i = 0; i < setup.locals; ++i) {
    GameObject* o = sc.Create("local_" + std::to_string(i), container);
    o->tag = "local";
    o->localPosition = local_position(i);
    auto* marker = o->AddComponent<platform::SpriteRenderer>();
    auto* local = o->AddComponent<Local_Scripts>();
    o->AddComponent<LocalSensor_Scripts>();
    local->LocalId = i;
    local->NameLocal = "Local" + std::to_string(i);
    local->IdGpCapture = i < static_cast<int>(setup.owners.size()) ? setup.owners[static_cast<size_t>(i)] : kNone;
    local->marker = marker;
    auto* sphere = o->AddComponent<platform::Body>();
    sphere->is_trigger = true;
    // With locals 200 apart, circles of radius 20 cannot overlap, so a squad standing at one local
    // touches no other.
    sphere->radius = 20;
    loader->LocalsArray.emplace_back(o);
    locals.push_back(local);
  }

  GameObject* main = make_main_script(sc, nullptr, nullptr);
  msc = main->GetComponent<MainScript>();
  // The rules of the layers above are the real ones, but for the clock's calls: blowouts, anomaly
  // refills and the corpse upkeep go to the test.
  attach_unit_rules(*main);
  main->AddComponent<SquadHazards_Scripts>();
  hazards = main->AddComponent<HazardsMock>();
  corpses = main->AddComponent<CorpsesMock>();
  Loader::msc = msc;
  loader->MS = main;
  loader->GameUI = engine().ui().canvas();
  msc->load_default_groups_relatives();
  msc->MGC = msc->AllGC[static_cast<size_t>(setup.player)];

  // The owners were written straight into the locals without any capture taking place, so the
  // groups' counts have to be brought into line here. Free locals are skipped because kNone has no
  // group.
  for (Local_Scripts* local : locals) {
    if (local->IdGpCapture == kNone) continue;
    msc->group(local->IdGpCapture)->LocalCapture += 1;
  }
  for (int b : setup.bases) {
    Local_Scripts* local = locals[static_cast<size_t>(b)];
    local->Base = 1;
    msc->group(local->IdGpCapture)->BaseLocal = &local->gameObject();
  }
  // This comes last so that the components start with the owners, counts and bases already in
  // place.
  h.step_frames(1);
}

// The body runs before the member `h` is destroyed, so the references are dropped while the scene
// still exists.
SimSector::~SimSector() {
  Loader::reset_static_refs();
}

// RelSq is taken from the relations as they are now, so a test that wants another standing changes
// them before it makes the squad. All the warriors stand on the same spot, and each has its
// physics body on a child object with a tag of its own.
Squade_Scripts* make_test_squad(platform::Scene& scene, MainScript& msc, GameObject* parent, int g, platform::Vec2 at,
                                int count) {
  GameObject* object = scene.Create("squad", parent);
  object->tag = std::string(kTagSquad);
  auto* squad = object->AddComponent<Squade_Scripts>();
  squad->GroupId = g;
  squad->GC = msc.AllGC[static_cast<size_t>(g)];
  squad->RelSq = msc.GetRelSq(g);
  for (int i = 0; i < count; ++i) {
    GameObject* wo = scene.Create("warrior_" + std::to_string(i), object);
    wo->tag = std::string(kTagWarriorObject);
    wo->localPosition = at;
    auto* w = wo->AddComponent<Warrior_Scripts>();
    GameObject* body_object = scene.Create("body", wo);
    body_object->tag = std::string(kTagWarriorBody);
    body_object->AddComponent<platform::Body>()->radius = 3;
    squad->set_warrior(i, w);
  }
  return squad;
}

Squade_Scripts* SimSector::make_squad(int g, platform::Vec2 at, int count) {
  return make_test_squad(scene(), *msc, scene().Find("Map/m_Squades"), g, at, count);
}

// Jumps the warriors to `at` without any walking in between. Only living ones are moved.
void SimSector::move_squad(Squade_Scripts& squad, platform::Vec2 at) {
  for (Warrior_Scripts* w : squad.living_warriors()) w->gameObject().localPosition = at;
}

// Sets the minute counter to its limit, so the one frame that follows completes a game minute
// whatever had been counted before.
void SimSector::tick_minute() {
  msc->timeMinute = msc->TimGameMin;
  h.step_frames(1);
}

std::vector<GameObject*> SimSector::objects_named(const std::string& name) {
  std::vector<GameObject*> out;
  // Destroyed objects can still be in the scene's list, so they are left out.
  for (GameObject* o : scene().objects())
    if (!o->destroyed() && o->name == name) out.push_back(o);
  return out;
}

std::vector<std::string> SimSector::fast_texts() {
  std::vector<std::string> out;
  for (GameObject* o : objects_named("FastMessage"))
    if (auto* m = o->GetComponent<Message_Scripts>(); m && m->t_message) out.push_back(m->t_message->text);
  return out;
}

// With values {0.2, 0.7} the calls return 0.2, 0.7, 0.7 and so on, while an empty list gives 0.
float ScriptedRandom::value() {
  if (values.empty()) return 0;
  const float v = values[std::min(vi_, values.size() - 1)];
  ++vi_;
  return v;
}

int ScriptedRandom::Range(int min, int max) {
  // The bounds are recorded before the empty check, so a test can read them even when it scripts
  // no integers.
  last_min = min;
  last_max = max;
  if (integers.empty()) return min;
  const int v = integers[std::min(ii_, integers.size() - 1)];
  ++ii_;
  // A scripted 9 asked for in 0 to 3 comes out as 3: the clamp lets `max` itself through.
  return std::clamp(v, min, max);
}

}  // namespace karvell::testing

namespace karvell::testing {

// The files are written first and the variable is set last, so an engine has to be created after
// this object to find them. A name may contain folders, as in "sfx/fast_message", which is why the
// parent path is created for each clip.
TestClips::TestClips(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const auto file = dir_.path() / (name + ".wav");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    const uint32_t rate = 8000, data = rate;  // one second of silence, 8-bit mono
    // Writes the bytes as they lie in memory, which matches the WAV format on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // 8000 of data make 8036.
    u32(36 + data);
    f << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
    f << "data";
    u32(data);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not zero.
    f << std::string(data, '\x80');
  }
  if (const char* p = std::getenv("KARVELL_ASSET_DIR")) {
    previous_ = p;
    // The flag tells a variable that was unset from one that was set to an empty string, so the
    // destructor can restore either.
    had_previous_ = true;
  }
  setenv("KARVELL_ASSET_DIR", dir_.path().c_str(), 1);
}

TestClips::~TestClips() {
  if (had_previous_) setenv("KARVELL_ASSET_DIR", previous_.c_str(), 1);
  else unsetenv("KARVELL_ASSET_DIR");
}

}  // namespace karvell::testing
