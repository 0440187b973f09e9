// The player's press-and-drag order in a real campaign sector, with the mouse and with a finger.
#include <gtest/gtest.h>

#include "../world_startup/startup_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "units/route_line.h"
#include "units/unit_card.h"
#include "units/units.h"

namespace karvell::testing {
namespace {

// Runs each TEST_P body once per pointer number; the number is handed on to the scripted input.
// Every run starts a fresh campaign, so an order given in one cannot leak into the next.
struct Gestures : ::testing::TestWithParam<int> {
  StartedSector s{5};
  Squade_Scripts* legend = nullptr;
  Warrior_Scripts* leader = nullptr;

  void SetUp() override {
    s.new_campaign();
    // The player's squad is found by its group. If several matched, the last one found would be
    // kept.
    for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
      if (sq->GroupId == s.loader().IdGroup) legend = sq;
    ASSERT_TRUE(legend);
    leader = legend->warrior(0);
    ASSERT_TRUE(leader);
    s.h.step_seconds(1);
    // Done after the second of play, so the view is centred on where the leader stands now and a
    // press at its screen position hits it.
    s.engine().camera().position = leader->map_position();
  }

  // Depends on the camera at the moment of the call, so the camera must be placed first.
  platform::Vec2 screen(platform::Vec2 map) { return s.engine().camera().world_to_screen(map); }
  MoveLiner_Scripts& route() { return *s.msc().LineRender->gameObject().GetComponent<MoveLiner_Scripts>(); }
  // A walkable point `dx`, `dz` ground units away from the leader.
  platform::Vec2 goal(float dx, float dz) {
    const platform::Vec3 g = leader->ground_position();
    // Snaps to the nearest walkable point, so the result can differ a little from the requested
    // offset. It is a ground point as a Vec2: its y holds the ground z.
    return *s.engine().nav().nearest_point({g.x + dx, g.z + dz});
  }
};

// Wherever the pressed warrior stands on screen, its card stays whole and off the top bar.
TEST_P(Gestures, TheCardStaysOnTheScreenBelowTheTopBar) {
  platform::Camera& cam = s.engine().camera();
  const platform::Vec2 canvas = s.engine().ui().canvas_size();
  SquadeInformerPanelScripts& card = SquadeInformerPanelScripts::of(s.engine());
  for (const platform::Vec2 corner : {platform::Vec2{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 0}}) {
    // Moves the camera away from the corner, which puts the leader 97% of the way from the centre
    // towards it. For {1, 1} the camera goes left and down, and the leader appears near the top
    // right.
    cam.position = leader->map_position() - platform::Vec2{corner.x * cam.half_width() * 0.97f, corner.y * cam.orthographicSize * 0.97f};
    card.show_warrior(*leader);
    const auto* rt = platform::ui::rect(card.card.get());
    const platform::Vec2 at = rt->anchoredPosition;
    EXPECT_GE(at.x, 0) << corner.x << "," << corner.y;
    EXPECT_GE(at.y, 0) << corner.x << "," << corner.y;
    EXPECT_LE(at.x + rt->sizeDelta.x, canvas.x) << corner.x << "," << corner.y;
    // The position is the card's lower left corner, so its size is added to get the far edges. The
    // 24 units are kept free for the top bar.
    EXPECT_LE(at.y + rt->sizeDelta.y, canvas.y - 24) << corner.x << "," << corner.y;
  }
  card.hide();
}

TEST_P(Gestures, PressDragAndReleaseSendsTheSquadThere) {
  const int pointer = GetParam();
  const platform::Vec2 to_ground = goal(1.2f, 0.8f);
  const platform::Vec2 to_map = platform::ground_to_map(to_ground);
  // Only queues the gesture. It is played out as frames are stepped, so the checks after six
  // frames fall while the pointer is still down.
  s.engine().input().drag(screen(leader->map_position()), screen(to_map), 8, pointer);

  // Pressed and moved: the card and the range circle, the flag under the pointer, the route.
  s.h.step_frames(6);
  SquadeInformerPanelScripts& card = SquadeInformerPanelScripts::of(s.engine());
  EXPECT_EQ(card.Informer.get(), &leader->gameObject());
  EXPECT_EQ(card.NowTag, "Warrior");
  EXPECT_TRUE(s.msc().m_circle_distane_attack->activeSelf());
  ASSERT_TRUE(leader->Mark);
  EXPECT_TRUE(leader->moveblock);
  EXPECT_TRUE(route().gameObject().activeSelf());
  EXPECT_EQ(route().Agent.get(), leader->my_agent.get());
  EXPECT_GE(s.msc().LineRender->points.size(), 2u);
  EXPECT_FLOAT_EQ(leader->my_agent->speed, 0) << "the squad waits while the order is given";
  const float offset = s.msc().LineRender->uv_offset;
  s.h.step_frames(1);
  EXPECT_NE(s.msc().LineRender->uv_offset, offset) << "the route's texture runs along it every frame";

  while (s.engine().input().scripted_frames() > 0) s.h.step_frames(1);
  // One more frame after the script has run out lets the release take effect before it is checked.
  s.h.step_frames(1);
  EXPECT_FALSE(leader->moveblock);
  EXPECT_FALSE(leader->Mark) << "the flag goes with the release";
  EXPECT_FALSE(route().gameObject().activeSelf());
  EXPECT_FALSE(card.shown());
  EXPECT_FALSE(s.msc().m_circle_distane_attack->activeSelf());
  // The target is scattered a little around the released point, hence the tolerance of 0.2.
  EXPECT_NEAR(leader->MovePosition.x, to_ground.x, 0.2f);
  EXPECT_NEAR(leader->MovePosition.z, to_ground.y, 0.2f);

  // Offsets of 1.2 and 0.8 make a walk of about 1.44 units. At 0.15 units a second that takes
  // under 10 of the 20 seconds.
  s.h.step_seconds(20);
  const platform::Vec3 at = leader->ground_position();
  EXPECT_LT(platform::distance({at.x, at.z}, {leader->MovePosition.x, leader->MovePosition.z}), 0.05f);
}

TEST_P(Gestures, APressWithoutADragSelectsTheSquad) {
  Squade_Scripts* selected = nullptr;
  // The listener has to be in place before the tap is played.
  s.listen_to_interface().on_select_squad = [&](Squade_Scripts& sq) { selected = &sq; };
  const platform::Vec3 target = leader->MovePosition;
  s.engine().input().tap(screen(leader->map_position()), GetParam());
  while (s.engine().input().scripted_frames() > 0) s.h.step_frames(1);
  s.h.step_frames(1);
  EXPECT_EQ(selected, legend);
  // The tap must not count as a move order, so the target saved beforehand is compared exactly.
  EXPECT_EQ(leader->MovePosition, target);
  EXPECT_FALSE(leader->Mark);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Gestures, ::testing::Values(0, 1));

// A plain TEST with its own sector, outside the fixture. It can share the suite name because the
// parameterised runs carry the MouseAndTouch prefix.
TEST(Gestures, AComputerWarriorOnlyShowsItsCard) {
  StartedSector s{5};
  s.new_campaign();
  Warrior_Scripts* other = nullptr;
  for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
    if (sq->GroupId != s.loader().IdGroup && sq->warrior(0)) other = sq->warrior(0);
  ASSERT_TRUE(other);
  s.h.step_frames(1);
  s.engine().camera().position = other->map_position();
  const platform::Vec3 target = other->MovePosition;
  const platform::Vec2 from = s.engine().camera().world_to_screen(other->map_position());
  s.engine().input().drag(from, from + platform::Vec2{120, 40}, 6);
  // Stops partway through the drag: the card shows while the pointer is held, but no flag or move
  // block appears.
  s.h.step_frames(4);
  EXPECT_TRUE(SquadeInformerPanelScripts::of(s.engine()).shown());
  EXPECT_FALSE(other->Mark);
  EXPECT_FALSE(other->moveblock);
  while (s.engine().input().scripted_frames() > 0) s.h.step_frames(1);
  s.h.step_frames(1);
  EXPECT_EQ(other->MovePosition, target);
  EXPECT_FALSE(SquadeInformerPanelScripts::of(s.engine()).shown());
}

}  // namespace
}  // namespace karvell::testing
