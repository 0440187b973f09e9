#include <gtest/gtest.h>

#include <set>

#include "autoplay/autoplay.h"
#include "harness/harness.h"
#include "kit/world_dump.h"

namespace karvell::testing {
namespace {

struct Played {
  nlohmann::json dump, summary;
};

Played play(uint64_t seed, double hours) {
  Harness h(seed, /*with_game_scenes=*/true);
  AutoPlayer bot(h.engine());
  AutoplayRun run;
  run.hours = hours;
  std::string error;
  EXPECT_TRUE(run_autoplay(h.engine(), run, bot, error)) << error;
  return {dump_world(h.engine()), bot.summary()};
}

TEST(Autoplay, ExploresOnwardsAndTrainsOnTheWay) {
  const Played p = play(5, 6);
  EXPECT_GE(p.summary["game_hours"].get<double>(), 6.0);
  EXPECT_GE(p.summary["sectors_visited"].size(), 5u) << p.summary.dump();
  EXPECT_GE(p.summary["journeys"].get<int>(), 4) << p.summary.dump();
  EXPECT_GE(p.summary["squads_trained"].get<int>(), 1) << p.summary.dump();
}

TEST(Autoplay, RouteLeadsToTheNearestWantedSectorByItsFirstStep) {
  // 0 - 1 - 2
  // |       |
  // 3 - 4 - 5      6 (no link)
  const std::vector<std::vector<int>> links = {{1, 3}, {0, 2}, {1, 5}, {0, 4}, {3, 5}, {2, 4}, {}};
  struct Case {
    int from;
    std::set<int> wanted;
    int goal, next;
  };
  const Case cases[] = {
      {0, {5}, 5, 1},     // two ways of three steps: the first exit's comes first
      {0, {4, 2}, 2, 1},  // equally near: the lower id
      {0, {4}, 4, 3},
      {0, {0}, -1, -1},   // the sector it stands in is never the goal
      {0, {6}, -1, -1},   // unreachable
      {6, {0}, -1, -1},
      {4, {1, 5}, 5, 5},  // the nearer one, not the lower id
  };
  for (const Case& c : cases) {
    const AutoPlayer::Route r = AutoPlayer::route(links, c.from, [&](int s) { return c.wanted.count(s) > 0; });
    EXPECT_EQ(r.goal, c.goal) << "from " << c.from;
    EXPECT_EQ(r.next, c.next) << "from " << c.from;
  }
}

TEST(Autoplay, OneSeedPlaysTheSameGameTwice) {
  const Played a = play(9, 3), b = play(9, 3);
  EXPECT_EQ(a.summary, b.summary);
  EXPECT_EQ(a.dump, b.dump);
  const Played c = play(10, 3);
  EXPECT_NE(a.dump, c.dump) << "another seed should play another game";
}

}  // namespace
}  // namespace karvell::testing
