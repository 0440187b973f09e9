/*
 * Plays the demo scene through simulated input: a unit is dragged across the map and must walk
 * round an obstacle, and panel widgets are tapped, typed into and set. The fixture gives each test
 * a freshly loaded scene, and results are read back from object positions, widget text and the
 * engine's clock.
 */
#include <gtest/gtest.h>

#include "app/dev/demo_scene.h"
#include "game/game.h"
#include "harness/harness.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"

namespace {

using platform::Vec2;

struct DemoScene : ::testing::Test {
  karvell::testing::Harness h{3, /*with_game_scenes=*/true};
  void SetUp() override {
    // The scene has to be registered before it can be loaded by index. A failed load is fatal in
    // SetUp, so the test body does not run.
    karvell::register_demo_scene(h.engine());
    ASSERT_TRUE(h.load_scene(karvell::kDemoSceneIndex));
    h.step_frames(2);
  }
};

TEST_F(DemoScene, DraggedUnitWalksAroundTheWarehouse) {
  platform::GameObject* walker = h.find("Map/walker_a");
  ASSERT_NE(walker, nullptr);
  const Vec2 start = walker->position();
  const Vec2 target = platform::ground_to_map({-3.0f, 5.0f});  // behind the warehouse
  h.drag_map(start, target, 8);

  auto* route = h.find("Map/walker_a_route");
  ASSERT_NE(route, nullptr);
  h.step_frames(2);
  // A straight route needs just two points, so a third means a bend.
  EXPECT_GE(route->GetComponent<platform::LineRenderer>()->points.size(), 3u) << "the route bends round the obstacle";

  // Steps up to 720 frames and checks the position after each one, so a shortcut through the
  // building is caught even if the unit ends in the right place.
  for (int i = 0; i < 60 * 12; ++i) {
    h.step_frames(1);
    const Vec2 g = platform::map_to_ground(walker->position());
    ASSERT_FALSE(g.x > -4.5f && g.x < -1.5f && g.y > 1.0f && g.y < 3.5f) << "inside the warehouse at frame " << i;
  }
  // The tolerance is 0.2 ground units, converted to map units because both positions are on the
  // map.
  EXPECT_LT(platform::distance(walker->position(), target), 0.2f * platform::kCanvasPerGround);
}

TEST_F(DemoScene, WidgetsAnswerInBothAlphabets) {
  EXPECT_NE(h.text("Canvas/DemoPanel/t_title").find("Зона"), std::string::npos);
  ASSERT_TRUE(h.tap_widget("Canvas/DemoPanel/btn_demo"));
  EXPECT_NE(h.text("Canvas/DemoPanel/t_status").find("pressed 1"), std::string::npos);

  // The tap selects the field first, since type_text names no widget.
  ASSERT_TRUE(h.tap_widget("Canvas/DemoPanel/if_name"));
  h.type_text("Волк");
  EXPECT_NE(h.text("Canvas/DemoPanel/t_status").find("Волк"), std::string::npos);

  auto* slider = h.find("Canvas/DemoPanel/sl_speed")->GetComponent<platform::Slider>();
  // Setting the value from code also drives timeScale, and zero is accepted, which stops game
  // time.
  slider->set_value(0.0f);
  EXPECT_FLOAT_EQ(h.engine().time.timeScale, 0.0f);
}

}  // namespace
