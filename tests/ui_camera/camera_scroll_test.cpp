// The map camera in a started campaign sector: bounds, dragging the map, pinch and wheel zoom,
// looking at objects and positions, and the glide on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../world_startup/startup_fixture.h"
#include "persistence/pref_keys.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui.h"
#include "ui/camera_scroll.h"
#include "units/warrior.h"

namespace karvell::testing {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float K = platform::kCanvasPerGround;

// The lines live in a function's static because the log sink is a lambda without captures and can
// reach no local variable. Tests share the list, so it has to be cleared before use.
std::vector<std::string>& log_lines() {
  static std::vector<std::string> lines;
  return lines;
}

struct CameraSector : ::testing::Test {
  StartedSector s;

  // The window size is set before the campaign starts, so that the zoom and bounds of the first
  // frame already fit it. The second that follows lets the opening view come to rest.
  void open(int width = 1600, int height = 900) {
    s.engine().screen_width = width;
    s.engine().screen_height = height;
    s.new_campaign();
    s.h.step_seconds(1);
  }
  // Dereferences without a check, so it may be called only once a campaign scene with a controller
  // is running.
  Camera_Scroll_Scr& cam() { return *Camera_Scroll_Scr::of(s.h.scene()); }
  platform::Camera& view() { return s.engine().camera(); }
  Vec2 at() { return view().ground_position(); }
  // The point the controller glides towards, as opposed to at(), where the view is now. The ground
  // plane is x and z here; y holds a height.
  Vec2 target() { return {cam().PositionFollow.x, cam().PositionFollow.z}; }
  void settle(double seconds = 3) { s.h.step_seconds(seconds); }
  void run_input() {
    while (s.engine().input().scripted_frames() > 0) s.h.step_frames(1);
    // One more frame after the script has run out, so that the controller has handled the last
    // event before a test reads the target.
    s.h.step_frames(1);
  }
  // The ground the view shows, as (left, right, bottom, top).
  std::array<float, 4> shown() {
    // half_width() is in map units and is divided by K, while ground_size() is already half the
    // view's height in ground units.
    const float hw = view().half_width() / K, hh = view().ground_size();
    return {at().x - hw, at().x + hw, at().y - hh, at().y + hh};
  }
  // Ground units of the interface's top and bottom bars at the current zoom.
  float bar_ground(float canvas_units) { return canvas_units * 2 * view().ground_size() / s.engine().ui().canvas_size().y; }
  // What the player sees of the map (the view without the bars) stays on it; beyond the map's
  // edge there is at most what the bars cover.
  void expect_view_on_map(const std::string& why) {
    const auto v = shown();
    // The map runs from -7 to 7 on both axes. The sides have no bars and are checked as they are;
    // at top and bottom the strip under a bar may lie beyond the edge.
    EXPECT_GE(v[0], -7 - 1e-3f) << why;
    EXPECT_LE(v[1], 7 + 1e-3f) << why;
    EXPECT_GE(v[2] + bar_ground(cam().inset_bottom), -7 - 1e-3f) << why;
    EXPECT_LE(v[3] - bar_ground(cam().inset_top), 7 + 1e-3f) << why;
  }
  // A window pixel over empty map: the press goes to the map background.
  std::optional<Vec2> empty_map_pixel() {
    const platform::GameObject* background = s.h.scene().Find("Map/MapBackground");
    for (float y = 150; y < 800; y += 25)
      for (float x = 300; x < 1300; x += 25) {
        // pick() tells what a press here would hit. Pixels over the interface or over a warrior or
        // local are passed by, because a press there would not start a drag of the map.
        const auto p = s.engine().input().pick({x, y});
        if (!p.over_ui && p.receiver == background) return Vec2{x, y};
      }
    return std::nullopt;
  }
  // Presses both fingers in one frame, then moves them evenly in `frames` more, so a call makes
  // frames + 1 pinching frames. The fingers stay down afterwards; lift() ends the gesture.
  void pinch(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, int frames) {
    auto& in = s.engine().input();
    in.push(platform::PointerDown{1, a0});
    in.push(platform::PointerDown{2, b0});
    s.h.step_frames(1);
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      in.push(platform::PointerMove{1, a0 + (a1 - a0) * t});
      in.push(platform::PointerMove{2, b0 + (b1 - b0) * t});
      s.h.step_frames(1);
    }
  }
  void lift() {
    auto& in = s.engine().input();
    // Each finger is lifted where it is, so that the release adds no movement of its own. The
    // origin is used only when there is no such touch.
    in.push(platform::PointerUp{1, in.touches().empty() ? Vec2{} : in.touches()[0].pos});
    in.push(platform::PointerUp{2, in.touches().size() < 2 ? Vec2{} : in.touches()[1].pos});
    s.h.step_frames(1);
  }
};

TEST_F(CameraSector, TheLoaderEnablesTheControllerWithTheStoredSpeedAndInertia) {
  log_lines().clear();
  // Messages that are logged only once could have been used up by an earlier test and would then
  // be missing from the sink.
  platform::log::reset_once_keys();
  platform::log::set_sink([](std::string_view line) { log_lines().emplace_back(line); });
  s.engine().prefs().SetFloat(pref::opt_cam_speed, 0.5f);
  s.engine().prefs().SetFloat(pref::opt_cam_inert, 6);
  open();
  platform::log::set_sink(nullptr);
  for (const std::string& line : log_lines()) EXPECT_EQ(line.find("camera controller"), std::string::npos) << line;
  ASSERT_NE(Camera_Scroll_Scr::of(s.h.scene()), nullptr);
  EXPECT_TRUE(cam().enabled);
  EXPECT_FLOAT_EQ(cam().Speed, 0.5f);
  // The stored speed sets the upper value as well as the current one.
  EXPECT_FLOAT_EQ(cam().Speedmax, 0.5f);
  EXPECT_FLOAT_EQ(cam().Inertia, 6);
  EXPECT_FLOAT_EQ(cam().PositionFollow.y, 10);
}

TEST_F(CameraSector, AbsentPreferencesGiveTheDefaults) {
  open();
  EXPECT_FLOAT_EQ(cam().Speed, 0.7f);
  EXPECT_FLOAT_EQ(cam().Speedmax, 0.7f);
  EXPECT_FLOAT_EQ(cam().Inertia, 10);
}

TEST_F(CameraSector, TheStartLooksAtTheStoredPositionAndLaterLooksGlide) {
  // The campaign is started without open(), whose extra second would hide whether the very first
  // frame already stands at the stored position.
  s.new_campaign();
  const Vec2 start{s.record().lpx, s.record().lpz};
  // The stored position may lie outside the bounds of this window, so the target is its clamped
  // value.
  EXPECT_NEAR(target().x, std::clamp(start.x, cam().Xmin, cam().Xmax), 1e-4f);
  EXPECT_NEAR(target().y, std::clamp(start.y, cam().Ymin, cam().Ymax), 1e-4f);
  EXPECT_NEAR(at().x, target().x, 1e-4f) << "in the first frame already";
  EXPECT_NEAR(at().y, target().y, 1e-4f);

  // The new x is on the other side of the centre, so the camera has some way to go and a jump can
  // be told from a glide.
  s.record().lpx = target().x > 0 ? -1 : 1;
  s.record().lpz = -2;
  s.startup().camera_looktolastpos();
  EXPECT_FLOAT_EQ(target().x, s.record().lpx);
  EXPECT_FLOAT_EQ(target().y, -2);
  s.h.step_frames(1);
  EXPECT_GT(std::abs(at().y + 2), 0.1f) << "one frame covers part of the way";
  settle();
  EXPECT_NEAR(at().x, s.record().lpx, 1e-3f);
  EXPECT_NEAR(at().y, -2, 1e-3f);
}

struct BoundsCase {
  const char* name;
  int width, height;
  float half;  // the half-height the window leaves: the start's 3, or less where 3 would be wider than the map
};

TEST_F(CameraSector, TheViewNeverLeavesTheMap) {
  // The map is 14 units wide, so half the view's width may be at most 7. At 1280 x 400 a
  // half-height of 3 would give 3 * 3.2 = 9.6; the zoom has to drop to 7 * 400 / 1280 = 2.1875,
  // where it is exactly 7.
  const BoundsCase cases[] = {
      {"16:9", 1600, 900, 3},
      {"4:3", 1200, 900, 3},
      {"1280 x 400", 1280, 400, 7 * 400.0f / 1280},
      {"wider than the map at the start's zoom", 4000, 900, 7 * 900.0f / 4000},
  };
  // The campaign starts only once. Later cases resize the window of a running game, and one frame
  // must be enough for the zoom and the bounds to follow.
  bool opened = false;
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.engine().screen_width = c.width;
    s.engine().screen_height = c.height;
    if (!opened) open(c.width, c.height);
    opened = true;
    s.h.step_frames(1);
    EXPECT_NEAR(view().ground_size(), c.half, 1e-3f) << "a window wider than the map zooms in until the map fills it";
    // At 1600 x 900 this is 7 - 3 * 16 / 9 = 1.667. Where the map just fills the width it is 0,
    // and the camera can move only up and down.
    const float xmax = 7 - c.half * static_cast<float>(c.width) / static_cast<float>(c.height);
    EXPECT_GT(cam().inset_top, 0) << "the interface's bars";
    // The bars cover part of the view, so the camera may go further by the ground they hide;
    // without that, the map's top and bottom rows could not be seen. The two bars have their own
    // insets, hence separate limits.
    const float ymax = 7 - c.half + bar_ground(cam().inset_top);
    const float ymin = -(7 - c.half + bar_ground(cam().inset_bottom));
    EXPECT_NEAR(cam().Xmax, xmax, 1e-3f);
    EXPECT_NEAR(cam().Ymax, ymax, 1e-3f);
    EXPECT_NEAR(cam().Ymin, ymin, 1e-3f);
    // Every corner lies beyond the map and is clamped on both axes. The first is repeated at the
    // end, so that the glides run along all four edges.
    const Vec2 corners[] = {{9, 9}, {-9, 9}, {-9, -9}, {9, -9}, {9, 9}};
    for (const Vec2 corner : corners) {
      cam().LootAtPosition(corner.x, 0, corner.y);
      EXPECT_NEAR(target().x, corner.x > 0 ? xmax : -xmax, 1e-3f);
      EXPECT_NEAR(target().y, corner.y > 0 ? ymax : ymin, 1e-3f);
      // The check runs on each frame, since a view that ends up in bounds could still have left
      // the map on the way.
      for (int f = 0; f < 90; ++f) {
        s.h.step_frames(1);
        expect_view_on_map("frame " + std::to_string(f) + " towards " + std::to_string(corner.x) + "," + std::to_string(corner.y));
      }
      EXPECT_NEAR(at().x, target().x, 1e-3f);
      EXPECT_NEAR(at().y, target().y, 1e-3f);
    }
  }
}

TEST_F(CameraSector, DraggingEmptyMapMovesTheTargetByTheMovementTimesSpeedAndClamps) {
  s.engine().prefs().SetFloat(pref::opt_cam_speed, 0.5f);
  open();
  // Starting from the centre keeps the first, short drag clear of the bounds, so that its result
  // is not clamped.
  cam().LootAtPosition(0, 10, 0);
  settle();
  const std::optional<Vec2> from = empty_map_pixel();
  ASSERT_TRUE(from);
  // 150 pixels per ground unit: half-height 3 on 900 pixels.
  s.engine().input().drag(*from, *from + Vec2{90, -60}, 6);
  run_input();
  // The target moves against the pointer: 90 pixels are 0.6 units, times the speed of 0.5 gives
  // -0.3. Window y grows downwards, so -60 pixels is a movement up and gives -0.2.
  EXPECT_NEAR(target().x, -90.0f / 150 * 0.5f, 1e-3f) << "the map follows the pointer to the right";
  EXPECT_NEAR(target().y, -60.0f / 150 * 0.5f, 1e-3f) << "and up";
  settle();
  EXPECT_NEAR(at().x, target().x, 1e-3f);

  const std::optional<Vec2> again = empty_map_pixel();
  ASSERT_TRUE(again);
  // On x this asks for 1500 / 150 * 0.5 = 5 units, well past the bound of 1.667, so the target
  // must stop exactly on the bound.
  s.engine().input().drag(*again, *again + Vec2{-1500, 2000}, 10);
  run_input();
  EXPECT_FLOAT_EQ(target().x, cam().Xmax);
  EXPECT_FLOAT_EQ(target().y, cam().Ymax);
  settle();
  expect_view_on_map("after a long drag");
}

TEST_F(CameraSector, ADragOnAWarriorOrdersTheSquadAndLeavesTheCamera) {
  open();
  Warrior_Scripts* leader = nullptr;
  for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
    if (sq->GroupId == s.loader().IdGroup && sq->warrior(0)) leader = sq->warrior(0);
  ASSERT_TRUE(leader);
  // The leader is brought into view first, because the drag has to start on its pixel; before and
  // order are read only after the camera has settled.
  cam().LootAtObject(&leader->gameObject());
  settle();
  const Vec2 before = target();
  const Vec3 order = leader->MovePosition;
  const Vec2 from = view().world_to_screen(leader->map_position());
  s.engine().input().drag(from, from + Vec2{-80, 50}, 6);
  run_input();
  EXPECT_EQ(target(), before);
  EXPECT_FALSE(leader->MovePosition == order) << "the drag gave the squad a new destination";
}

TEST_F(CameraSector, PinchZoomsWithinItsRangeAndSlowsDraggingForGood) {
  open();
  cam().LootAtPosition(0, 10, 0);
  settle();
  // A pinching frame costs this much drag speed however far the fingers move; the zoom alone
  // depends on their distance.
  const float per_frame = 5 * cam().OrthoZoomSpeed;

  // Spreading the fingers zooms in, down to 1.5.
  pinch({700, 450}, {900, 450}, {620, 450}, {980, 450}, 4);
  // The gap grows from 200 to 360 pixels, and those 160 pixels times OrthoZoomSpeed are taken off
  // the half-height.
  EXPECT_NEAR(view().ground_size(), 3 - 160 * cam().OrthoZoomSpeed, 1e-3f);
  EXPECT_NEAR(cam().Speed, 0.7f - 5 * per_frame, 1e-4f) << "the press frame counts as well";
  EXPECT_FALSE(cam().Drags);
  EXPECT_EQ(target(), Vec2{}) << "the fingers' movement does not drag during a pinch";
  // The fingers were not lifted in between; both are simply pressed again. The gap now grows by
  // 1200 pixels, far more than is needed to reach the limit.
  pinch({700, 450}, {900, 450}, {100, 450}, {1500, 450}, 8);
  EXPECT_FLOAT_EQ(view().ground_size(), 1.5f);
  EXPECT_FLOAT_EQ(cam().Speed, 0.4f) << "14 pinching frames of 0.025 would reach 0.35";
  EXPECT_NEAR(cam().Xmax, 7 - 1.5f * 16 / 9, 1e-3f) << "bounds follow the zoom";

  // Closing them zooms out, up to max_ortho, or less where the view would get wider than the map.
  EXPECT_FLOAT_EQ(cam().widest_zoom(), std::min(cam().max_ortho, 7 * 900.0f / 1600));
  // At 16:9 the map allows a half-height of 7 * 900 / 1600 = 3.9375, so the player can zoom out
  // beyond the opening view unless max_ortho is smaller.
  EXPECT_GT(cam().widest_zoom(), 3) << "further out than the start";
  pinch({200, 450}, {1400, 450}, {790, 450}, {810, 450}, 10);
  EXPECT_FLOAT_EQ(view().ground_size(), cam().widest_zoom());
  lift();
  // Dragging is off during the pinch and need not return at once when the fingers lift, so some
  // time passes before the check.
  s.h.step_seconds(2);
  EXPECT_TRUE(cam().Drags);
  EXPECT_FLOAT_EQ(cam().Speed, 0.4f) << "nothing raises the speed again";

  // Now max_ortho is below the 3.9375 the map would allow, so it becomes the limit.
  cam().max_ortho = 2.5f;
  pinch({200, 450}, {1400, 450}, {790, 450}, {810, 450}, 2);
  EXPECT_FLOAT_EQ(view().ground_size(), 2.5f);
  lift();
}

TEST_F(CameraSector, AZoomOutAtAnEdgeKeepsTheViewOnTheMap) {
  open();
  cam().LootAtPosition(0, 10, 0);
  pinch({700, 450}, {900, 450}, {100, 450}, {1500, 450}, 4);
  lift();
  cam().LootAtPosition(9, 10, 9);
  settle();
  EXPECT_NEAR(at().x, 7 - 1.5f * 16 / 9, 1e-3f);
  pinch({200, 450}, {1400, 450}, {790, 450}, {810, 450}, 6);
  // At zoom 1.5 the camera may stand at x = 4.333, but fully zoomed out only at 0. The check comes
  // without settling, so the zoom itself must pull the view back; a glide would show ground beyond
  // the map meanwhile.
  expect_view_on_map("zoomed out by pinching");
  lift();
  const std::optional<Vec2> over_map = empty_map_pixel();
  ASSERT_TRUE(over_map);
  s.engine().input().push(platform::Wheel{10, *over_map});
  s.h.step_frames(1);
  ASSERT_FLOAT_EQ(view().ground_size(), 1.5f);
  // The opposite side is used for the wheel, so both the left and the right edge are covered.
  cam().LootAtPosition(-9, 10, 9);
  settle();
  s.engine().input().push(platform::Wheel{-10, *over_map});
  s.h.step_frames(1);
  ASSERT_FLOAT_EQ(view().ground_size(), cam().widest_zoom());
  expect_view_on_map("zoomed out by the wheel");
}

TEST_F(CameraSector, TheWheelZoomsWithinTheSameRangeTowardsThePointer) {
  open();
  cam().LootAtPosition(0, 10, 0);
  settle();
  const std::optional<Vec2> over_map = empty_map_pixel();
  ASSERT_TRUE(over_map);
  const float widest = cam().widest_zoom();
  struct Step {
    float dy, size;
  };
  // The steps build on each other, each starting from the size the last one left. A positive turn
  // zooms in by kWheelStep per unit, fractions included, and the large turns must stop at the
  // limits.
  const Step steps[] = {
      {1, 3 - Camera_Scroll_Scr::kWheelStep},
      {-1, 3},
      {-20, widest},
      {2.5f, widest - 2.5f * Camera_Scroll_Scr::kWheelStep},
      {20, 1.5f},
  };
  for (const Step& st : steps) {
    // The ground under the pointer is read before the turn, to be compared with what lies there
    // afterwards.
    const Vec2 under = platform::map_to_ground(view().screen_to_world(*over_map));
    s.engine().input().push(platform::Wheel{st.dy, *over_map});
    s.h.step_frames(1);
    EXPECT_NEAR(view().ground_size(), st.size, 1e-4f) << "after a turn of " << st.dy;
    // The ground under the pointer stays under it, unless the map's edge holds the view back.
    const Vec2 now = platform::map_to_ground(view().screen_to_world(*over_map));
    // The x bounds are symmetric and need one comparison; the y bounds differ with the bars and
    // need two. At an edge the clamp wins over keeping the ground under the pointer.
    const bool held_at_edge = std::abs(at().x) >= cam().Xmax - 1e-3f || at().y >= cam().Ymax - 1e-3f || at().y <= cam().Ymin + 1e-3f;
    if (!held_at_edge) {
      EXPECT_NEAR(now.x, under.x, 2e-3f) << "after a turn of " << st.dy;
      EXPECT_NEAR(now.y, under.y, 2e-3f) << "after a turn of " << st.dy;
    }
    // The target must move together with the view; otherwise the camera would glide back and lose
    // the point under the pointer.
    EXPECT_NEAR(at().x, target().x, 1e-3f) << "the zoom moves the view at once, not by gliding";
    expect_view_on_map("after a turn of " + std::to_string(st.dy));
  }
  EXPECT_FLOAT_EQ(cam().Speed, 0.7f) << "the wheel does not slow dragging";
}

TEST_F(CameraSector, ArrowKeysAndTheMiddleButtonPanTheMap) {
  open();
  cam().LootAtPosition(0, 10, 0);
  settle();
  auto& in = s.engine().input();
  in.push(platform::KeyDown{platform::Key::D, 0});
  s.h.step_seconds(0.25);
  in.push(platform::KeyUp{platform::Key::D, 0});
  s.h.step_frames(1);
  // 1.2 * 3 * 0.25 = 0.9 units; the tolerance allows for a frame more or less of the key being
  // held.
  EXPECT_NEAR(target().x, Camera_Scroll_Scr::kPanSpeed * 3 * 0.25f, 0.05f) << "a quarter second at 1.2 view heights a second";
  EXPECT_NEAR(target().y, 0, 1e-4f);
  const float x = target().x;
  in.push(platform::KeyDown{platform::Key::Up, 0});
  // Ten seconds at 3.6 units a second would cover 36 units, so the key is still held long after
  // the bound is reached.
  s.h.step_seconds(10);
  EXPECT_FLOAT_EQ(target().y, cam().Ymax) << "and never past the bounds";
  in.push(platform::KeyUp{platform::Key::Up, 0});
  EXPECT_FLOAT_EQ(target().x, x);

  // The middle button drags the map like a press on empty ground, wherever the pointer is.
  const Vec2 before = target();
  // The pointer is placed before the button goes down, so that its jump to this spot does not
  // count as dragging.
  in.push(platform::PointerMove{0, {800, 450}});
  in.push(platform::KeyDown{platform::Key::MouseMiddle, 0});
  s.h.step_frames(1);
  in.push(platform::PointerMove{0, {800 + 150, 450}});
  s.h.step_frames(2);
  // The release is queued ahead of the second 150 pixels, so that movement must not count: the
  // target moves by one unit times the speed, not two.
  in.push(platform::KeyUp{platform::Key::MouseMiddle, 0});
  in.push(platform::PointerMove{0, {800 + 300, 450}});
  s.h.step_frames(2);
  EXPECT_NEAR(target().x, before.x - 1.0f * cam().Speed, 1e-3f) << "150 pixels are one ground unit; the map follows the pointer";
}

TEST_F(CameraSector, TheCameraGlidesOnRealTimeWhileTheGameIsPaused) {
  open();
  s.loader().Pause();
  ASSERT_EQ(s.engine().time.timeScale, 0);
  cam().LootAtPosition(1.5f, 10, -3);
  const float start = distance(at(), target());
  s.h.step_frames(1);
  const float after_one = distance(at(), target());
  // With inertia 10 a frame of 1/60 second covers 10 / 60 of the way and leaves 0.833 of it,
  // between the two limits.
  EXPECT_LT(after_one, start * 0.9f);
  EXPECT_GT(after_one, start * 0.7f) << "inertia 10 at 60 frames a second: a sixth of the way";
  settle(2);
  EXPECT_NEAR(at().x, 1.5f, 1e-3f);
  EXPECT_NEAR(at().y, -3, 1e-3f);
}

TEST_F(CameraSector, ALongFrameNeverThrowsTheCameraPastItsTarget) {
  open();
  cam().LootAtPosition(-1.5f, 10, 3);
  for (int i = 0; i < 4; ++i) {
    // 10 * 1/3 is more than 3, so an uncapped step would overshoot the target by more than twice
    // the distance. Capped at the whole way, the first frame lands on it and the others keep it
    // there.
    s.h.step_frames(1, 1.0f / 3.0f);
    EXPECT_NEAR(at().x, -1.5f, 1e-3f);
    EXPECT_NEAR(at().y, 3, 1e-3f);
  }
}

TEST_F(CameraSector, LookingAtAnObjectClampsItAndAMissingOneChangesNothing) {
  open();
  const Local_Scripts& local = s.local(0);
  const Vec2 g = platform::map_to_ground(local.gameObject().position());
  cam().LootAtObject(&local.gameObject());
  EXPECT_NEAR(target().x, std::clamp(g.x, cam().Xmin, cam().Xmax), 1e-4f);
  EXPECT_NEAR(target().y, std::clamp(g.y, cam().Ymin, cam().Ymax), 1e-4f);

  const Vec3 before = cam().PositionFollow;
  cam().LootAtObject(nullptr);
  EXPECT_EQ(cam().PositionFollow, before);
  platform::GameObject* gone = s.h.scene().Create("gone");
  gone->set_position(platform::ground_to_map(-1, -1));
  // A destroyed object counts as missing just like null. No frame runs between destroying it and
  // the look, so the controller must notice at once.
  s.h.scene().Destroy(gone);
  cam().LootAtObject(gone);
  EXPECT_EQ(cam().PositionFollow, before);
}

TEST_F(CameraSector, ACameraPlacedDirectlyStaysUntilTheNextDrag) {
  open();
  // With a half-height of 3 the x bound is 1.667, so this spot is far outside. The controller must
  // not pull the view back by itself, but the first drag brings it within the bounds again.
  view().set_ground_position({6, -6});
  s.h.step_seconds(1);
  EXPECT_NEAR(at().x, 6, 1e-4f);
  EXPECT_NEAR(at().y, -6, 1e-4f);
  const std::optional<Vec2> from = empty_map_pixel();
  ASSERT_TRUE(from);
  s.engine().input().drag(*from, *from + Vec2{30, 0}, 3);
  run_input();
  settle();
  expect_view_on_map("after dragging a camera placed off the bounds");
}

}  // namespace
}  // namespace karvell::testing
