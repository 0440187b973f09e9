// Crowds fielded over a real campaign sector for looking at and timing a busy map.
#include <gtest/gtest.h>

#include <vector>

#include "app/dev/crowd.h"
#include "harness/harness.h"
#include "platform/nav.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "persistence/game_start.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// Plain values copied out of the game, so results of two runs can be compared after each run's
// Harness is gone.
struct Fielded {
  std::vector<int> groups;          // per new squad
  std::vector<int> sizes;           // warriors per new squad
  std::vector<platform::Vec2> at;   // ground position of each new warrior
  int placed = 0, mutants_before = 0, mutants_after = 0;
};

// Starts a new campaign in sector 0 on its own Harness, spawns the crowd and records what was
// added. If the loader is not there after the scene load, the result stays empty with placed at 0.
Fielded field(uint64_t seed, const CrowdOptions& options) {
  Harness h(seed, true);
  NewCampaign c;
  c.sector = 0;
  const SectorStart start = prepare_new_campaign(h.engine(), c);
  EXPECT_TRUE(start.ok()) << start.error;
  EXPECT_TRUE(h.load_scene(start.scene));
  h.step_frames(1);
  Fielded out;
  Loader* loader = Loader::lngc.get();
  if (!loader || !Loader::msc) return out;
  // The sector may already hold squads. Those spawned later are taken to be the children from this
  // index on, so the count must be read before spawn_crowd.
  const size_t before = loader->m_squade_cnt->children().size();
  out.mutants_before = Loader::msc->MonsterHave;
  out.placed = spawn_crowd(h.engine(), options);
  out.mutants_after = Loader::msc->MonsterHave;
  const auto& children = loader->m_squade_cnt->children();
  for (size_t i = before; i < children.size(); ++i) {
    const auto* squad = children[i]->GetComponent<Squade_Scripts>();
    if (!squad) continue;
    out.groups.push_back(squad->GroupId);
    out.sizes.push_back(squad->warrior_count());
    for (const Warrior_Scripts* w : squad->living_warriors()) {
      const platform::Vec3 g = w->ground_position();
      out.at.push_back({g.x, g.z});
    }
  }
  // Loader's references are static and outlive this call's Harness, so they are reset after the
  // last read and before the next call builds another.
  Loader::reset_static_refs();
  return out;
}

TEST(Crowd, SquadsOfFourOfTheGroupsInTurnOverTheMapTheSameForASeed) {
  CrowdOptions options;
  options.warriors = 30;
  options.mutants = 5;
  const Fielded a = field(3, options);
  EXPECT_EQ(a.placed, 30);
  // Thirty warriors make seven squads of four and one of two, and the eight squads take groups 0
  // to 7 in turn.
  EXPECT_EQ(a.groups, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(a.sizes, (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 2}));
  EXPECT_EQ(a.mutants_after - a.mutants_before, 5);
  // Spread over the map, not heaped at one base.
  float min_x = 99, max_x = -99;
  for (platform::Vec2 p : a.at) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
  }
  EXPECT_GT(max_x - min_x, 4.0f);
  const Fielded b = field(3, options);
  // Equal counts are required before the positions are compared pairwise by index.
  ASSERT_EQ(b.at.size(), a.at.size());
  for (size_t i = 0; i < a.at.size(); ++i) EXPECT_EQ(a.at[i], b.at[i]) << i;

  options.warriors = 8;
  options.mutants = 0;
  // With a single group listed, the turn keeps returning to it: eight warriors give two squads,
  // both of group 2.
  options.groups = {2};
  EXPECT_EQ(field(3, options).groups, (std::vector<int>{2, 2}));
}

// No scene is loaded here, so spawn_crowd has no sector to place anyone in and reports 0.
TEST(Crowd, NothingWithoutASector) {
  Harness h;
  EXPECT_EQ(spawn_crowd(h.engine(), CrowdOptions{}), 0);
}

}  // namespace
}  // namespace karvell::testing
