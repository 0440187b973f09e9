#include <gtest/gtest.h>

#include "console/window_console.h"
#include "harness/harness.h"
#include "platform/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

TEST(WindowConsole, F2OpensItAndEnterRunsTheTypedLine) {
  Harness h(1, /*with_game_scenes=*/true);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  DevConsole_Scripts* console = attach_window_console(h.engine());
  h.step_frames(1);
  EXPECT_FALSE(console->panel->activeSelf());

  h.engine().input().press_key(platform::Key::F2);
  h.step_frames(2);
  ASSERT_TRUE(console->panel->activeSelf());
  EXPECT_TRUE(console->field->isFocused());

  h.type_text("speed 3; nothing");
  h.engine().input().press_key(platform::Key::Enter);
  h.step_frames(2);
  EXPECT_EQ(h.engine().time.timeScale, 3.0f);
  const std::string shown = console->output->text;
  EXPECT_NE(shown.find("> speed 3; nothing"), std::string::npos) << shown;
  EXPECT_NE(shown.find("! nothing: no such command"), std::string::npos) << shown;
  EXPECT_EQ(console->field->text(), "") << "the line is cleared for the next command";

  h.engine().input().press_key(platform::Key::F2);
  h.step_frames(2);
  EXPECT_FALSE(console->panel->activeSelf());
}

}  // namespace
}  // namespace karvell::testing
