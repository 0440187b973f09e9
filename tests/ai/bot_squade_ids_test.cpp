// The ranks of a new computer squad by the player's level, and the thinner first squads of the
// middle difficulty.
#include <gtest/gtest.h>

#include <set>

#include "ai/bot_squade_ids.h"
#include "ai_fixture.h"

namespace karvell::testing {
namespace {

using Places = std::array<std::set<int>, 4>;

// Every level is drawn repeatedly and the ranks seen at each of the four places must equal the
// band's set exactly, so a stray rank fails and so does one that never turns up.
TEST(BotSquadeIds, RanksFollowThePlayersLevelBand) {
  struct Band {
    std::vector<int> levels;
    Places places;
  };
  // Neighbouring bands meet in the tested levels, so a boundary moved by one shows: level 19
  // expects ranks 2 and 3 in the fourth place, level 20 rank 3 alone.
  const Band bands[] = {
      {{35, 50}, {{{3}, {3}, {3}, {3}}}},
      {{20, 34}, {{{2}, {3}, {3}, {3}}}},
      {{15, 19}, {{{2}, {2}, {3}, {2, 3}}}},
      {{8, 14}, {{{2}, {1}, {1, 2}, {1, 2}}}},
      {{5, 7}, {{{2}, {2}, {0, 1}, {0, 1}}}},
      {{3, 4}, {{{0, 1}, {1}, {1}, {1}}}},
      {{0, 2}, {{{0}, {0}, {0}, {0}}}},
  };
  // Skill 1 is left out because it can leave places empty at low levels, which would put kNone
  // into the sets.
  for (const Band& band : bands)
    for (int level : band.levels)
      for (int skill : {0, 2}) {
        AiSector s({.locals = {{{0, 0}}}, .skill = skill, .player_level = level});
        Places seen;
        for (int i = 0; i < 200; ++i) {
          const auto ids = get_bot_squade_ids(*s.loader);
          for (size_t p = 0; p < 4; ++p) seen[p].insert(ids[p]);
        }
        EXPECT_EQ(seen, band.places) << "level " << level << " skill " << skill;
      }
}

TEST(BotSquadeIds, OnMediumANewPlayerSometimesMeetsThreeOrTwoWarriors) {
  for (int level : {0, 2, 3}) {
    AiSector s({.locals = {{{0, 0}}}, .skill = 1, .player_level = level});
    std::set<int> sizes;
    for (int i = 0; i < 300; ++i) {
      const auto ids = get_bot_squade_ids(*s.loader);
      int n = 0;
      for (int r : ids) n += r != kNone ? 1 : 0;
      sizes.insert(n);
      // Only the last places empty, the fourth before the third.
      EXPECT_NE(ids[0], kNone);
      EXPECT_NE(ids[1], kNone);
      EXPECT_TRUE(ids[2] != kNone || ids[3] == kNone);
    }
    // Up to level 2 all three sizes must turn up within the 300 draws; at level 3 the squad is
    // full every time.
    const std::set<int> expected = level <= 2 ? std::set<int>{2, 3, 4} : std::set<int>{4};
    EXPECT_EQ(sizes, expected) << "level " << level;
  }
}

}  // namespace
}  // namespace karvell::testing
