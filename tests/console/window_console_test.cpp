/*
 * Drives the in-window developer console end to end, once with real key presses and typed text and
 * once by calling its toggle and run methods. Both tests attach the console to an engine whose
 * scene is already loaded, then step frames so that input is handled before they look at the
 * panel. Results are read in two places: the console's own output text, and the engine or widget
 * that the command was meant to change.
 */
#include <gtest/gtest.h>

#include "console/window_console.h"
#include "harness/harness.h"
#include "persistence/game_start.h"
#include "platform/ui/dropdown.h"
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

  // One line carries two commands parted by a semicolon. The first sets timeScale to 3 and the
  // second is unknown, so the checks show that a failed command does not undo the one before it.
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

// The open console lies over the top of the screen: the taps of a typed command still reach
// the widget under it (here the set-up panel's first row), not the console.
TEST(WindowConsole, ACommandsTapsReachTheWidgetsUnderTheConsole) {
  Harness h(1, /*with_game_scenes=*/true);
  const SectorStart start = prepare_skirmish(h.engine(), 5);
  ASSERT_TRUE(start.ok()) << start.error;
  ASSERT_TRUE(h.load_scene(start.scene));
  DevConsole_Scripts* console = attach_window_console(h.engine());
  h.step_seconds(0.3);
  console->toggle();
  h.step_frames(1);
  const std::string path = "GameUI/FG_Config_Panel/Box/Rows/Row0/dd_group";
  console->run("choose " + path + " 2");
  const std::string shown = console->output->text;
  // Error lines begin with "! ", so finding none means the command was accepted.
  EXPECT_EQ(shown.find("! "), std::string::npos) << shown;
  EXPECT_EQ(h.find(path)->GetComponent<platform::Dropdown>()->value(), 2);
  h.engine().input().press_key(platform::Key::F2);
  h.step_frames(2);
  EXPECT_FALSE(console->panel->activeSelf()) << "the console still takes its own key afterwards";
}

}  // namespace
}  // namespace karvell::testing
