/*
 * Builds navigation meshes from box obstacles and sends agents across them, checking the planned
 * path and the frame-by-frame walk. Tests work in ground coordinates, while an agent's scene
 * object lives in scaled map coordinates; the fixture converts when it places an agent. Setting a
 * destination runs one path search, and later frames only follow the stored corners. The service's
 * query counter shows when a search is repeated. Later tests cover what rebuilding the mesh,
 * destroying agents and unloading scenes do to agents and their paths.
 */
#include "platform/nav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harness/harness.h"

namespace {

using platform::GameObject;
using platform::NavAgent;
using platform::Navigation;
using platform::NavObstacle;
using platform::Vec2;

// Distance from p to an axis-aligned box; 0 inside.
float box_distance(Vec2 p, Vec2 lo, Vec2 hi) {
  // The gap to the box along one axis, 0 when p lies between its sides. The second axis is called
  // z on the ground but is stored in the vector's y.
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  return std::hypot(dx, dz);
}

class NavTest : public ::testing::Test {
 protected:
  karvell::testing::Harness h;
  Navigation& nav() { return h.engine().nav(); }

  NavAgent* agent_at(Vec2 ground, float speed = 2.0f) {
    GameObject* o = h.scene().Create("agent");
    // Placed before the agent component is added, so the agent begins at this spot. The object has
    // no parent, so local and world positions agree.
    o->localPosition = platform::ground_to_map(ground);
    NavAgent* a = o->AddComponent<NavAgent>();
    a->speed = speed;
    return a;
  }

  // Steps until the agent has no path (or the frame limit); returns the frames taken.
  int walk(NavAgent* a, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      // Tested before stepping, so an agent without a path costs no frames and returns 0. A return
      // equal to the limit means it never finished.
      if (!a->has_path()) return i;
      h.step_frames(1);
    }
    return limit;
  }
};

// The clearance the mesh keeps from obstacles and the border.
constexpr float R = Navigation::kAgentRadius;

// A wall across the middle from z = -4 to 4, and a small block elsewhere.
const Vec2 kWallLo{-1, -4}, kWallHi{1, 4};
std::vector<NavObstacle> wall_map() { return {NavObstacle::box(kWallLo, kWallHi), NavObstacle::box({3, 3}, {4, 4})}; }

TEST_F(NavTest, MeshCoversTheGroundMinusObstaclesAndTheAgentRadius) {
  ASSERT_TRUE(nav().build(wall_map()));
  EXPECT_TRUE(nav().has_mesh());
  EXPECT_GT(nav().polygon_count(), 0);
  struct Case {
    Vec2 p;
    bool walkable;
  };
  // The R / 2 entries lie outside the obstacle or inside the border, but closer than the agent's
  // radius, so they must not be walkable. The ground spans -7 to 7 on both axes.
  const Case cases[] = {
      {{-4, 0}, true},        {{0, 0}, false},       {{1 + R / 2, 0}, false}, {{1.5f, 0}, true},
      {{0, 4.5f}, true},      {{3.5f, 3.5f}, false}, {{6.5f, 0}, true},       {{7 - R / 2, 0}, false},
      {{-7 + R / 2, -7 + R / 2}, false},             {{20, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(nav().is_walkable(c.p), c.walkable) << c.p.x << "," << c.p.y;

  // The nearest point to a spot inside the wall lies just outside it.
  const auto near = nav().nearest_point({0.5f, 0});
  ASSERT_TRUE(near);
  // From x = 0.5 the right face of the wall is 0.5 away and the left 1.5, so the answer is on the
  // right, one radius off the face. The tolerance allows for the mesh edge being approximate.
  EXPECT_NEAR(near->x, 1 + R, 0.12f);
  EXPECT_NEAR(near->y, 0.0f, 0.12f);
}

TEST_F(NavTest, BuildFailuresLeaveNoMeshAndStandingAgents) {
  // A working mesh comes first, so each failing build below has something to discard.
  ASSERT_TRUE(nav().build({}));
  NavAgent* a = agent_at({-4, 0});
  struct Case {
    const char* what;
    std::vector<NavObstacle> obstacles;
  };
  // One case each for a polygon with too few points, a coordinate that is not a number, and a box
  // that covers the whole ground.
  const Case cases[] = {
      {"two points", {NavObstacle{{{0, 0}, {1, 1}}}}},
      {"not finite", {NavObstacle{{{0, 0}, {1, 0}, {NAN, 1}}}}},
      {"no ground left", {NavObstacle::box({-8, -8}, {8, 8})}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(nav().build(c.obstacles)) << c.what;
    EXPECT_FALSE(nav().has_mesh()) << c.what;
    EXPECT_TRUE(nav().find_path({-4, 0}, {4, 0}).corners.empty()) << c.what;
    EXPECT_FALSE(nav().nearest_point({0, 0})) << c.what;
    // Returns false because there is no mesh to search, but the agent remembers the destination.
    // That is why the good build further down can give it a path without another call.
    EXPECT_FALSE(a->SetDestination({4, 1})) << c.what;
    h.step_frames(10);
    EXPECT_EQ(a->position(), (Vec2{-4, 0})) << c.what;
    EXPECT_FALSE(a->has_path());
  }
  // A later good build gives the waiting agent its path.
  ASSERT_TRUE(nav().build({}));
  EXPECT_TRUE(a->has_path());
  walk(a);
  EXPECT_LT(distance(a->position(), Vec2{4, 1}), 1e-3f);
}

TEST_F(NavTest, AgentWalksAroundTheWallAndArrives) {
  ASSERT_TRUE(nav().build(wall_map()));
  NavAgent* a = agent_at({-4, 0});
  a->stopping_distance = 0.25f;
  ASSERT_TRUE(a->SetDestination({4, 0}));
  ASSERT_TRUE(a->has_path());
  EXPECT_FALSE(a->path_partial());

  const auto corners = a->corners();
  // A start, at least one bend and an end.
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
  EXPECT_EQ(corners.front(), a->position());
  EXPECT_LT(distance(corners.back(), Vec2{4, 0}), 1e-3f);
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    EXPECT_GT(box_distance(corners[i + 1], kWallLo, kWallHi), R / 2) << "corner " << i + 1;
    // Corners alone prove little, since two clear points can lie on opposite sides of the wall. 21
    // samples along each segment check the line between them.
    for (int s = 0; s <= 20; ++s) {
      const Vec2 p = corners[i] + (corners[i + 1] - corners[i]) * (s / 20.0f);
      ASSERT_GT(box_distance(p, kWallLo, kWallHi), 0.0f) << "segment " << i << " cuts the wall";
    }
  }
  const float planned = a->remaining_distance();
  // The straight line is 8 long, so more than 9 shows that the distance is measured along the
  // bends.
  EXPECT_GT(planned, 9.0f);

  // Every frame the agent walks speed * deltaTime along the path and moves its object.
  const Vec2 before = a->position();
  // One frame is 1/60 s, so at speed 2 the agent covers about 0.033. The first corner is farther
  // away than that, so the move is straight and the distances can be compared directly.
  h.step_frames(1);
  EXPECT_NEAR(distance(before, a->position()), 2.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(a->velocity().length(), 2.0f, 1e-3f);
  EXPECT_NEAR(a->remaining_distance(), planned - 2.0f / 60.0f, 1e-3f);
  const Vec2 map = a->gameObject().position();
  EXPECT_NEAR(map.x, a->position().x * platform::kCanvasPerGround, 1e-3f);
  EXPECT_NEAR(map.y, a->position().y * platform::kCanvasPerGround, 1e-3f);

  const int frames = walk(a);
  EXPECT_LT(frames, 2000);
  EXPECT_NEAR(distance(a->position(), Vec2{4, 0}), 0.25f, 0.01f) << "stops at the stopping distance";
  EXPECT_EQ(a->remaining_distance(), 0.0f);
  EXPECT_TRUE(a->corners().empty());
  const Vec2 rest = a->position();
  h.step_frames(30);
  EXPECT_EQ(a->position(), rest);
  EXPECT_EQ(a->velocity(), (Vec2{0, 0}));
}

TEST_F(NavTest, UnreachableDestinationsEndAtTheNearestReachablePointWithoutStalling) {
  // A closed ring of walls around (4, -4): its inside is a separate island of the mesh, whose
  // nearest reachable point from (4, -3) lies north of the ring.
  std::vector<NavObstacle> obstacles = wall_map();
  // The four boxes overlap at the corners of the ring, so no gap connects the inside with the rest
  // of the ground.
  obstacles.push_back(NavObstacle::box({2, -6}, {6, -5.5f}));
  obstacles.push_back(NavObstacle::box({2, -2.5f}, {6, -2}));
  obstacles.push_back(NavObstacle::box({2, -6}, {2.5f, -2}));
  obstacles.push_back(NavObstacle::box({5.5f, -6}, {6, -2}));
  ASSERT_TRUE(nav().build(obstacles));

  struct Case {
    const char* what;
    Vec2 target;
    Vec2 expected;  // where the agent ends, roughly
    float tolerance;
  };
  // R is added on the side where the agent can stand. From x = -0.2 the left face at -1 is
  // nearest, so the agent ends at -1 - R; the ring's outer edge at z = -2 gives -2 + R. The huge
  // coordinate checks that the search copes with extreme input.
  const Case cases[] = {
      {"inside the wall", {-0.2f, 0}, {-1 - R, 0}, 0.15f},
      {"off the ground", {-30, 0}, {-7 + R, 0}, 0.15f},
      {"far off the ground", {-1e30f, 0}, {-7 + R, 0}, 0.15f},
      {"on a cut-off island", {4, -3}, {4, -2 + R}, 0.15f},
  };
  for (const Case& c : cases) {
    NavAgent* a = agent_at({-4, 0});
    const uint64_t queries = nav().path_queries();
    ASSERT_TRUE(a->SetDestination(c.target)) << c.what;
    EXPECT_TRUE(a->path_partial()) << c.what;
    for (int frame = 0; frame < 1500 && a->has_path(); ++frame) {
      const Vec2 before = a->position();
      // Repeating an unchanged target must neither restart the search nor reset progress, even
      // though the path ends somewhere other than the target.
      ASSERT_TRUE(a->SetDestination(c.target));  // the game repeats it every frame
      h.step_frames(1);
      // Every frame until arrival must bring some movement; an agent that stood still but kept its
      // path would fail here.
      ASSERT_GT(distance(before, a->position()), 0.0f) << c.what << ": stalled at frame " << frame;
    }
    EXPECT_FALSE(a->has_path()) << c.what;
    EXPECT_LT(distance(a->position(), c.expected), c.tolerance) << c.what << " ended at " << a->position().x << ","
                                                               << a->position().y;
    EXPECT_EQ(nav().path_queries(), queries + 1) << c.what << ": searched again";
    // Removes the agent and runs a frame so that it is really gone before the next case begins.
    h.scene().Destroy(&a->gameObject());
    h.step_frames(1);
  }
}

TEST_F(NavTest, OnlyANewDestinationStartsASearch) {
  ASSERT_TRUE(nav().build(wall_map()));
  NavAgent* a = agent_at({-4, 0});
  const uint64_t start = nav().path_queries();
  a->SetDestination({4, 0});
  EXPECT_EQ(nav().path_queries(), start + 1);
  for (int i = 0; i < 20; ++i) {
    a->SetDestination({4, 0});
    // Differs by about 0.00001, which counts as the same destination, so rounding noise does not
    // trigger searches.
    a->SetDestination({4.00001f, 0});  // within the tolerance
    h.step_frames(1);
  }
  EXPECT_EQ(nav().path_queries(), start + 1);
  // Half a unit away is a new destination and costs exactly one more search.
  a->SetDestination({4, 0.5f});
  EXPECT_EQ(nav().path_queries(), start + 2);
  // After arrival the same destination does not search either.
  walk(a);
  a->SetDestination({4, 0.5f});
  h.step_frames(5);
  EXPECT_EQ(nav().path_queries(), start + 2);
}

TEST_F(NavTest, GameTimeDrivesAgentsAndStoppedOnesKeepTheirPath) {
  ASSERT_TRUE(nav().build({}));
  NavAgent* a = agent_at({-4, 0});
  a->SetDestination({4, 0});
  h.engine().time.timeScale = 0;
  h.step_frames(30);
  EXPECT_EQ(a->position(), (Vec2{-4, 0}));
  EXPECT_EQ(a->velocity(), (Vec2{0, 0}));
  h.engine().time.timeScale = 2;
  h.step_frames(30);
  // 30 frames are 0.5 s, doubled by timeScale to 1 s; at speed 2 the agent goes from -4 to -2.
  EXPECT_NEAR(a->position().x, -2.0f, 1e-3f);

  a->is_stopped = true;
  h.step_frames(10);
  EXPECT_NEAR(a->position().x, -2.0f, 1e-3f);
  EXPECT_TRUE(a->has_path());
  a->is_stopped = false;
  // Neither a stop nor zero speed discards the path, so the agent resumes below without a new
  // SetDestination.
  a->speed = 0;
  h.step_frames(10);
  EXPECT_NEAR(a->position().x, -2.0f, 1e-3f);
  a->speed = 3;
  h.step_frames(10);
  // 10 frames at scale 2 are 1/3 s, and at speed 3 that is one unit, from -2 to -1.
  EXPECT_NEAR(a->position().x, -1.0f, 1e-3f);
}

TEST_F(NavTest, WarpAndMovingTheObjectPutTheAgentThereAndSearchAgain) {
  ASSERT_TRUE(nav().build(wall_map()));
  NavAgent* a = agent_at({-4, 0});
  a->SetDestination({-4, 5});
  const uint64_t queries = nav().path_queries();

  EXPECT_TRUE(a->Warp({4, -5}));
  EXPECT_EQ(a->position(), (Vec2{4, -5}));
  // The old path starts at the wrong place after a warp, so the agent keeps its destination and
  // searches once from the new spot.
  EXPECT_EQ(nav().path_queries(), queries + 1);
  EXPECT_EQ(a->corners().front(), (Vec2{4, -5}));
  EXPECT_LT(distance(a->corners().back(), Vec2{-4, 5}), 1e-3f);

  // A warp into an obstacle lands on the nearest walkable point.
  a->Warp({0, 0});
  EXPECT_GT(box_distance(a->position(), kWallLo, kWallHi), R / 2);

  // Game code that moves the object directly is honoured at the agent's next step.
  a->gameObject().set_position(platform::ground_to_map(-5.0f, -5.0f));
  h.step_frames(1);
  EXPECT_NEAR(a->position().x, -5.0f, 0.05f);
  EXPECT_NEAR(a->position().y, -5.0f + 2.0f / 60.0f, 0.05f);
  // One search for each of the two warps and one for the moved object, counted from after the
  // first SetDestination.
  EXPECT_EQ(nav().path_queries(), queries + 3);
}

TEST_F(NavTest, DestroyedAgentsLeaveTheServiceAndSceneUnloadClearsIt) {
  ASSERT_TRUE(nav().build({}));
  NavAgent* a = agent_at({-4, 0});
  NavAgent* b = agent_at({4, 0});
  a->SetDestination({0, 0});
  b->SetDestination({0, 0});
  EXPECT_EQ(nav().agent_count(), 2u);
  h.scene().Destroy(&a->gameObject());
  EXPECT_EQ(nav().agent_count(), 2u) << "gone at the end of the frame";
  h.step_frames(1);
  EXPECT_EQ(nav().agent_count(), 1u);
  h.step_frames(5);
  // The remaining agent goes on walking after the other has left the service.
  EXPECT_LT(b->position().x, 4.0f);

  h.engine().register_scene(0, "next", [](platform::Engine&) {});
  // Takes effect inside the call, so no frame is stepped before the checks. Both agent pointers
  // are unusable afterwards.
  ASSERT_TRUE(h.engine().LoadSceneNow(0));
  EXPECT_EQ(nav().agent_count(), 0u);
  EXPECT_FALSE(nav().has_mesh());
}

TEST_F(NavTest, KeptAgentsLoseTheirPathsOnSceneUnload) {
  ASSERT_TRUE(nav().build({}));
  NavAgent* a = agent_at({-4, 0});
  // The agent outlives the load, but its path belongs to the old scene's mesh and must not survive
  // with it.
  h.scene().KeepAcrossLoads(&a->gameObject());
  a->SetDestination({4, 0});
  h.engine().register_scene(0, "next", [](platform::Engine&) {});
  ASSERT_TRUE(h.engine().LoadSceneNow(0));
  EXPECT_EQ(nav().agent_count(), 1u);
  EXPECT_FALSE(a->has_path());
  EXPECT_FALSE(a->has_destination());
  ASSERT_TRUE(nav().build({}));
  // Unlike an agent waiting after a failed build, this one has lost its destination too, so a new
  // mesh does not set it walking.
  EXPECT_FALSE(a->has_path()) << "no destination to walk to";
}

TEST_F(NavTest, FindPathGivesStraightCornersBetweenTheNearestMeshPoints) {
  ASSERT_TRUE(nav().build(wall_map()));
  const auto direct = nav().find_path({-4, -5}, {-4, 5});
  // The line at x = -4 runs well clear of the wall, so the path is just its two ends.
  ASSERT_EQ(direct.corners.size(), 2u);
  EXPECT_FALSE(direct.partial);
  const auto around = nav().find_path({-4, 0}, {4, 0});
  EXPECT_GE(around.corners.size(), 3u);
  const auto into = nav().find_path({-4, 0}, {0, 0});
  EXPECT_TRUE(into.partial);
  // The wall's centre is equally far from its left and right faces, so only the clearance of the
  // end point is checked, not its side.
  EXPECT_GT(box_distance(into.corners.back(), kWallLo, kWallHi), R / 2);
}

}  // namespace
