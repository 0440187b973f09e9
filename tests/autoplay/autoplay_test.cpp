#include <gtest/gtest.h>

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

TEST(Autoplay, TakesTheStartSectorAndMovesOn) {
  const Played p = play(5, 6);
  EXPECT_GE(p.summary["game_hours"].get<double>(), 6.0);
  EXPECT_FALSE(p.summary["sectors_completed"].empty()) << p.summary.dump();
  EXPECT_GE(p.summary["journeys"].get<int>(), 1) << p.summary.dump();
  EXPECT_GE(p.summary["squads_trained"].get<int>(), 1) << p.summary.dump();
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
