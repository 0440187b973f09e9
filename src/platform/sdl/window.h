// The desktop window: runs the engine's frames at the target rate, draws them and feeds input.
#pragma once

#include <filesystem>
#include <string>

namespace platform {
class Engine;
class Prefs;
}

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Karvell";
  // The first run's size in window units; later runs reopen at the size the player left.
  int width = 1280;
  int height = 720;
  std::string screenshot_path;  // when set: take a screenshot after `screenshot_after` seconds and quit
  double screenshot_after = 2.0;
  bool audio = true;            // open a sound device (the game runs silently when none opens)
  // Print the start-up, each scene load and the frames' work to standard output.
  bool timings = false;
  double main_started = 0;      // timing::now() when main() began, for the start-up figure
};

// Returns 0 after a normal quit, 1 when the window could not be made or the requested
// screenshot could not be written.
int run_window(Engine& engine, const WindowOptions& options);

// Queues a PNG screenshot of the frame being drawn; written when that frame is complete. Does
// nothing when no window is running.
void take_screenshot(std::filesystem::path file);

// The window's size as the player left it. The windowed size is followed while the window is
// windowed, so that it survives a spell of fullscreen and comes back at the next start.
class WindowSizeMemory {
 public:
  static constexpr int kMinWidth = 480;
  static constexpr int kMinHeight = 270;
  static constexpr int kMaxSize = 16384;

  // The size to open with: the one stored by the last run, else the given first-run size.
  WindowSizeMemory(Prefs& prefs, int first_width, int first_height);
  // Shrinks the opening size to the display's usable area: a window larger than the screen
  // would put the panels anchored to its far edges out of sight.
  void fit_to_display(int usable_width, int usable_height);
  void window_resized(int width, int height, bool fullscreen);
  void store(Prefs& prefs, bool fullscreen) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }

 private:
  int width_, height_;
  bool fullscreen_;
};

// Preference keys of the window's size and fullscreen state.
inline constexpr const char* kPrefWindowWidth = "win_w";
inline constexpr const char* kPrefWindowHeight = "win_h";
inline constexpr const char* kPrefFullscreen = "win_full";

}  // namespace platform::sdl
