/*
 * Fills the open sector with squads and mutants at random walkable points. schedule_crowd hangs a
 * check on the late frame and, once the sector runs, calls spawn_crowd a single time, which fields
 * the squads first and the mutants after them. Points, ranks and mutant kinds all draw from the
 * engine's one random generator, so the order of the draws is part of the result: adding, dropping
 * or moving a draw changes the crowd that a seed gives.
 */
#include "app/dev/crowd.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/monster.h"
#include "units/squade.h"
#include "world/items.h"
#include "world/loader.h"

namespace karvell {

namespace {

constexpr int kSquadSize = 4;
constexpr int kRanks = 4;       // ranks 0..3 of every group
constexpr float kReach = 6.5f;  // ground units from the centre: inside the map's border
constexpr int kTries = 64;

// A random point of the mesh in the strip; the nearest mesh point to the last try when none was
// walkable.
platform::Vec2 random_ground(platform::Engine& engine, const CrowdOptions& o) {
  platform::Navigation& nav = engine.nav();
  platform::Random& rnd = engine.random();
  // x1 is clamped against x0 so that the range is never inverted: min_x 8 and max_x 3 give x0 = x1
  // = 6.5, a line at the eastern limit.
  const float x0 = std::clamp(o.min_x, -kReach, kReach), x1 = std::clamp(o.max_x, x0, kReach);
  platform::Vec2 p;
  for (int i = 0; i < kTries; ++i) {
    p = {rnd.Range(x0, x1), rnd.Range(-kReach, kReach)};
    if (nav.is_walkable(p)) return p;
  }
  return nav.nearest_point(p).value_or(p);
}

void spawn_mutant(MainScript& msc, platform::Engine& engine, const CrowdOptions& o) {
  const Items* items = Loader::itmc;
  if (!items || items->array_all_mutant.empty()) return;
  platform::GameObject* object = msc.scene().Instantiate(msc.mutant_template, msc.m_mutant_cnt.get());
  Monster_Scripts* m = object ? object->GetComponent<Monster_Scripts>() : nullptr;
  if (!m) {
    // An instance without the monster component would stay on the map with nothing to drive it.
    if (object) msc.scene().Destroy(object);
    return;
  }
  platform::Random& rnd = engine.random();
  object->rotation = 0;
  object->localScale = 1;
  const platform::Vec2 at = random_ground(engine, o);
  object->set_position(platform::ground_to_map(at));
  m->IdMonster = rnd.Range(0, static_cast<int>(items->array_all_mutant.size()) - 1);
  // Without wander the mutant's target is its own place, and no second point is drawn.
  const platform::Vec2 target = o.wander ? random_ground(engine, o) : at;
  m->MovePosition = {target.x, 0, target.y};
  m->Activate();
  msc.MonsterHave += 1;
}

}  // namespace

int spawn_crowd(platform::Engine& engine, const CrowdOptions& options) {
  MainScript* msc = Loader::msc.get();
  if (!msc || !engine.nav().has_mesh()) return 0;
  std::vector<int> groups = options.groups;
  if (groups.empty())
    for (int g = 0; g < 10; ++g) groups.push_back(g);
  platform::Random& rnd = engine.random();
  int placed = 0;
  for (int squad = 0; placed < options.warriors; ++squad) {
    CreaterSqClass composition;
    // Ten warriors make squads of 4, 4 and 2.
    const int size = std::min(kSquadSize, options.warriors - placed);
    for (int i = 0; i < size; ++i) composition.Warrior_Array_idsrank[static_cast<size_t>(i)] = rnd.Range(0, kRanks - 1);
    composition.warriorscount = size;
    composition.NameSq = MainMethods_Scripts::get_squade_name();
    // The groups take turns by squad, not by warrior: with groups {2, 5} the squads 0, 1 and 2
    // belong to 2, 5 and 2.
    const int group = groups[static_cast<size_t>(squad) % groups.size()];
    const platform::Vec2 at = random_ground(engine, options);
    const platform::Vec2 to = options.wander ? random_ground(engine, options) : at;
    const platform::Vec2 map = platform::ground_to_map(at);
    Squade_Scripts* made = msc->create_new_squade(composition, group, {map.x, map.y, 0}, {to.x, 0, to.y}, true);
    // A refused squad adds nothing to placed, so trying again could keep this loop going forever.
    if (!made) break;
    placed += made->warrior_count();
  }
  for (int i = 0; i < options.mutants; ++i) spawn_mutant(*msc, engine, options);
  return placed;
}

// The options are copied into the hook, which runs after this call has returned; the engine is
// held by reference and has to outlive the hook.
void schedule_crowd(platform::Engine& engine, CrowdOptions options) {
  // Waits for a running sector: its start-up restores the game speed.
  engine.add_hook_until(platform::Phase::LateFrame, [&engine, options] {
    if (!Loader::msc || engine.time.timeScale <= 0) return false;
    const int placed = spawn_crowd(engine, options);
    platform::log::info("crowd: " + std::to_string(placed) + " warriors and " + std::to_string(options.mutants) +
                        " mutants fielded");
    return true;
  });
}

}  // namespace karvell
