/*
 * Checks how the window size is picked on a first run and carried over to later starts, without
 * opening a window. WindowSizeMemory takes stored values from the preferences when constructed and
 * puts them back in store(), so another object built on the same prefs plays the next start.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/prefs.h"
#include "platform/sdl/window.h"

namespace {

using platform::sdl::WindowSizeMemory;

TEST(WindowSize, FirstRunSizeFitsTheDisplayAndNeverGoesBelowTheMinimum) {
  struct Case {
    int usable_w, usable_h, want_w, want_h;
  } cases[] = {
      {1920, 1080, 1280, 720},  // room enough
      {1000, 750, 1000, 720},   // narrower screen than the first-run window
      {1600, 600, 1280, 600},   // wide and low
      {300, 200, 480, 270},     // tiny screen: the minimum still holds
      {0, 0, 1280, 720},        // display unknown
  };
  for (const Case& c : cases) {
    karvell::testing::Harness h;
    WindowSizeMemory size(h.engine().prefs(), 1280, 720);
    // Width and height are fitted separately: 1000x750 narrows only the width, while 300x200 is
    // raised to 480x270 on both.
    size.fit_to_display(c.usable_w, c.usable_h);
    EXPECT_EQ(size.width(), c.want_w) << c.usable_w << "x" << c.usable_h;
    EXPECT_EQ(size.height(), c.want_h) << c.usable_w << "x" << c.usable_h;
    EXPECT_FALSE(size.fullscreen());
  }
}

TEST(WindowSize, WindowedSizeSurvivesFullscreenAndTheNextStart) {
  karvell::testing::Harness h;
  auto& prefs = h.engine().prefs();
  {
    WindowSizeMemory size(prefs, 1280, 720);
    size.window_resized(700, 500, false);
    size.window_resized(1000, 750, true);  // F11: the screen's size is not the player's
    size.store(prefs, true);
  }
  WindowSizeMemory next(prefs, 1280, 720);
  EXPECT_TRUE(next.fullscreen());
  EXPECT_EQ(next.width(), 700);
  EXPECT_EQ(next.height(), 500);

  // Out of range both ways: by the next start 100 has become kMinWidth and 100000 has become
  // kMaxSize.
  next.window_resized(100, 100000, false);
  next.store(prefs, false);
  WindowSizeMemory third(prefs, 1280, 720);
  EXPECT_FALSE(third.fullscreen());
  EXPECT_EQ(third.width(), WindowSizeMemory::kMinWidth);
  EXPECT_EQ(third.height(), WindowSizeMemory::kMaxSize);
}

}  // namespace
