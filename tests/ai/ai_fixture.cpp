/*
 * Builds a small sector by hand for tests: map containers, a disabled loader, the requested
 * locals, and a main script with its groups. The loader and the locals come first, then the main
 * script, then what depends on its groups, and a single frame runs once all are linked. The other
 * methods add commanders and squads to that sector and read back where a squad is heading.
 */
#include "ai_fixture.h"

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "sim/seams.h"
#include "sim/sim_templates.h"
#include "units/local_sensor.h"
#include "units/units.h"

namespace karvell::testing {

using platform::GameObject;

// The second ground coordinate goes into z and the height is 0, the form in which MovePosition can
// be compared with it.
platform::Vec3 ground(platform::Vec2 map) {
  const platform::Vec2 g = platform::map_to_ground(map);
  return {g.x, 0, g.y};
}

AiSector::AiSector(const AiSectorSetup& setup, uint64_t seed) : h(seed) {
  register_sim_templates();
  register_units(h.engine());
  platform::Scene& sc = scene();

  GameObject* map = sc.Create("Map");
  GameObject* squads = sc.Create("m_Squades", map);
  GameObject* container = sc.Create("m_Locals", map);

  GameObject* loader_object = sc.Create("Loader");
  loader = loader_object->AddComponent<Loader>();
  // Switched off before any frame runs; its fields are filled in by hand here.
  loader->enabled = false;
  Loader::lngc = loader;
  loader->IdGroup = setup.player;
  loader->IdGame = 1;
  loader->skill = setup.skill;
  loader->MapCnvs = map;
  loader->m_squade_cnt = squads;
  // Gives indices 0 to 399 a text of their own, so a test can tell from "ev12" which entry was
  // used.
  for (int n = 0; n < 400; ++n) loader->EventsText.push_back("ev" + std::to_string(n));

  for (size_t i = 0; i < setup.locals.size(); ++i) {
    GameObject* o = sc.Create("local_" + std::to_string(i), container);
    o->tag = "local";
    o->localPosition = setup.locals[i].at;
    auto* local = o->AddComponent<Local_Scripts>();
    o->AddComponent<LocalSensor_Scripts>();
    // The id is the index in LocalsArray, and target_of() answers with the same number.
    local->LocalId = static_cast<int>(i);
    local->IdGpCapture = setup.locals[i].owner;
    local->Base = setup.locals[i].base ? 1 : 0;
    local->marker = o->AddComponent<platform::SpriteRenderer>();
    auto* sphere = o->AddComponent<platform::Body>();
    sphere->is_trigger = true;
    sphere->radius = 20;
    loader->LocalsArray.emplace_back(o);
    locals.push_back(local);
  }

  GameObject* main = make_main_script(sc, nullptr, nullptr);
  msc = main->GetComponent<MainScript>();
  attach_unit_rules(*main);
  Loader::msc = msc;
  loader->MS = main;
  msc->load_default_groups_relatives();
  // The player's number is used as a position in AllGC, so it has to be a valid index there.
  loader->MGC = msc->AllGC[static_cast<size_t>(setup.player)];
  msc->MGC = loader->MGC;
  for (const auto& ref : msc->AllGC) {
    auto* g = ref->GetComponent<Groups_Scripts>();
    g->ArrayWarrior.assign(kRankCount, SquadeGroup_Class{});
    // Each rank gets a different training time: 2 for rank 0, 3 for rank 1 and so on.
    for (int r = 0; r < kRankCount; ++r) g->ArrayWarrior[static_cast<size_t>(r)].time_to_training = 2.0f + static_cast<float>(r);
  }
  group(setup.player).LevelGroup = setup.player_level;
  for (Local_Scripts* l : locals) {
    // An unowned local has no group to count it for. Two bases of one owner would leave the later
    // one as BaseLocal.
    if (l->IdGpCapture == kNone) continue;
    group(l->IdGpCapture).LocalCapture += 1;
    if (l->Base == 1) group(l->IdGpCapture).BaseLocal = &l->gameObject();
  }
  record().skill = setup.skill;
  record().current_warriors_count = setup.population;

  h.step_frames(1);
}

AiSector::~AiSector() {
  // The static references are shared by all tests in the process. They are cleared here while the
  // harness still exists, since members are destroyed after this body.
  Loader::reset_static_refs();
}

saveclass& AiSector::record() { return ensure_savefile_controller(scene()).savedata; }

Bot_gc_Scripts& AiSector::attach_commander(int g) {
  auto* bot = msc->AllGC[static_cast<size_t>(g)]->AddComponent<Bot_gc_Scripts>();
  // Lets the new commander take part in a frame before the test gets it; the rest of the sector
  // moves on by that frame too.
  h.step_frames(1);
  return *bot;
}

Squade_Scripts* AiSector::make_squad(int g, platform::Vec2 at, int warriors) {
  CreaterSqClass c;
  // Fills the first `warriors` slots with rank 0 and leaves the others at their default, so the
  // number must not exceed the slots.
  for (int i = 0; i < warriors; ++i) c.Warrior_Array_idsrank[static_cast<size_t>(i)] = 0;
  c.NameSq = "restored";
  // The same place is passed twice, once in map units and once as a ground point.
  return msc->create_new_squade(c, g, {at.x, at.y, 0}, ground(at), true);
}

void AiSector::kill_squad(Squade_Scripts& squad) {
  // Goes through the squad's own DestroyMe, so the squad takes part in each loss.
  for (Warrior_Scripts* w : squad.living_warriors()) squad.DestroyMe(*w);
}

// Leaves out squads already marked destroyed that are still in the container. Inactive ones are
// included.
std::vector<Squade_Scripts*> AiSector::squads_of(int g) {
  std::vector<Squade_Scripts*> out;
  for (GameObject* child : loader->m_squade_cnt->children())
    if (auto* s = child->GetComponent<Squade_Scripts>(); s && !child->destroyed() && s->GroupId == g) out.push_back(s);
  return out;
}

// The mean of the warriors' targets: x values 1 and 3 give 2. Without warriors the start value is
// returned, which avoids dividing by zero.
platform::Vec3 AiSector::move_target(const Squade_Scripts& squad) {
  platform::Vec3 sum;
  const auto warriors = squad.living_warriors();
  for (const Warrior_Scripts* w : warriors) sum = sum + w->MovePosition;
  return warriors.empty() ? sum : sum * (1.0f / static_cast<float>(warriors.size()));
}

// Gives the index of the one local that all living warriors head for. It is -1 for an empty squad,
// for a warrior heading near no local, and when two warriors head for different ones.
int AiSector::target_of(const Squade_Scripts& squad) const {
  // The order spreads 0.2 around the local, each warrior another 0.15 around the order.
  constexpr float kReach = 0.2f + 0.15f + 1e-3f;
  int found = -1;
  for (const Warrior_Scripts* w : squad.living_warriors()) {
    int here = -1;
    for (size_t i = 0; i < locals.size(); ++i) {
      const platform::Vec3 g = ground(locals[i]->gameObject().position());
      // A square test with 0.351 on each axis: for a local at ground x 10, a target at 10.3 counts
      // and one at 10.4 doesn't. If two locals are within reach, the later one wins.
      if (std::abs(g.x - w->MovePosition.x) <= kReach && std::abs(g.z - w->MovePosition.z) <= kReach) here = static_cast<int>(i);
    }
    if (here < 0 || (found >= 0 && here != found)) return -1;
    found = here;
  }
  return found;
}

}  // namespace karvell::testing
