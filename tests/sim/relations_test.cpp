/*
 * Checks how the groups' relation tables decide fights, standing towards the player and marker
 * colours. A cell group(g).Relative[h] holds what g feels about h: zero is neutral and a negative
 * value hostile. The defaults are checked as a whole table, then single cells are changed to see
 * which side's row counts, and at last a declared war is followed through to squads and locals.
 */
#include <gtest/gtest.h>

#include "sim/seams.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

TEST(Relations, DefaultTableIsSymmetricWithGroupFiveAgainstAllAndGroupTenNeutral) {
  SimSector s;
  for (int g = 0; g < kGroupCount; ++g)
    for (int h = 0; h < kGroupCount; ++h) {
      SCOPED_TRACE(::testing::Message() << g << "," << h);
      const int v = s.group(g).Relative[static_cast<size_t>(h)];
      EXPECT_EQ(v, s.group(h).Relative[static_cast<size_t>(g)]);
      EXPECT_TRUE(v == 0 || v == -500);
      if (g == h || g == 10 || h == 10) {
        EXPECT_EQ(v, 0);
      } else if (g == 5 || h == 5) {
        EXPECT_EQ(v, -500);
      }
    }
  // A few cells from the table.
  EXPECT_EQ(s.group(0).Relative[1], -500);
  EXPECT_EQ(s.group(0).Relative[2], 0);
  EXPECT_EQ(s.group(6).Relative[9], 0);
  EXPECT_EQ(s.group(8).Relative[4], 0);
  EXPECT_EQ(s.group(7).Relative[1], 0);
  EXPECT_EQ(s.group(3).Relative[2], -500);
}

TEST(Relations, TheOtherGroupsRowDecidesFightsStandingAndColour) {
  SimSector s;  // the player is group 0
  s.msc->ChangeRelative(0, 3, 0);
  // Only group 3's row turns hostile, while group 0's stays at 0. Any answer that differs below
  // therefore shows whose row was read: checkFight(3, 0) uses row 3 and checkFight(0, 3) uses row
  // 0.
  s.group(3).Relative[0] = -1;  // one-sided
  EXPECT_TRUE(s.msc->checkFight(3, 0));
  EXPECT_FALSE(s.msc->checkFight(0, 3));
  // Standing is 0 for the player's own group, 1 for neutral and 2 for hostile, and a value of -1
  // is already enough for hostile.
  EXPECT_EQ(s.msc->GetRelSq(3), 2);
  EXPECT_EQ(s.msc->GetColorToActor(3), s.msc->cl_Enemy);

  s.group(3).Relative[0] = 0;
  EXPECT_FALSE(s.msc->checkFight(3, 0));
  EXPECT_EQ(s.msc->GetRelSq(3), 1);
  EXPECT_EQ(s.msc->GetColorToActor(3), s.msc->cl_Neutral);

  EXPECT_EQ(s.msc->GetRelSq(0), 0);
  EXPECT_EQ(s.msc->GetColorToActor(0), s.msc->cl_Frend);
  EXPECT_FALSE(s.msc->checkFight(4, 4));  // nobody is its own enemy
  // kNone marks a local without an owner and is no group index, so the answer has to be false.
  EXPECT_FALSE(s.msc->checkFight(kNone, 0));
}

TEST(Relations, TheCustomGroupAsPlayerIsNeutralToEverybody) {
  SectorSetup setup;
  setup.player = 10;
  SimSector s(setup);
  // The loop stops before 10 because the player's own group has standing 0, not 1.
  for (int g = 0; g < 10; ++g) {
    EXPECT_EQ(s.msc->GetRelSq(g), 1) << g;
    EXPECT_FALSE(s.msc->checkFight(10, g)) << g;
  }
}

TEST(Relations, WarMakesBothCellsMinus450AndTurnsTheGroupsSquadsAndLocalsHostile) {
  SectorSetup setup;
  setup.owners = {2, 2, 3, kNone};
  SimSector s(setup);
  Squade_Scripts* of_two = s.make_squad(2, {0, 300});
  Squade_Scripts* of_three = s.make_squad(3, {100, 300});
  // Paints the markers from the standings before the war, so that there is a neutral colour to
  // change from.
  for (Local_Scripts* l : s.locals) l->GetColor(s.msc->GetColorToActor(l->IdGpCapture));
  EXPECT_EQ(s.locals[0]->marker->color, s.msc->cl_Neutral);

  s.msc->go_to_war(2);
  EXPECT_EQ(s.group(2).Relative[0], -450);
  EXPECT_EQ(s.group(0).Relative[2], -450);
  EXPECT_EQ(of_two->RelSq, 2);
  EXPECT_EQ(of_three->RelSq, 1);
  EXPECT_EQ(s.locals[0]->marker->color, s.msc->cl_Enemy);
  EXPECT_EQ(s.locals[1]->marker->color, s.msc->cl_Enemy);
  EXPECT_EQ(s.locals[2]->marker->color, s.msc->cl_Neutral);
}

TEST(Relations, DistanceIsBetweenMapPositions) {
  SimSector s;
  // Locals stand 200 apart along x, so local 0 at -400 and local 2 at 0 are 400 apart.
  EXPECT_FLOAT_EQ(s.msc->ReturnDistance(s.locals[0]->gameObject(), s.locals[2]->gameObject()), 400);
}

}  // namespace
}  // namespace karvell::testing
