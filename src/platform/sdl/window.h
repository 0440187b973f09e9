// The desktop window: runs the engine's frames at the target rate, draws them and feeds input.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Karvell";
  int width = 1280;
  int height = 720;
  std::string screenshot_path;  // when set: take a screenshot after `screenshot_after` seconds and quit
  double screenshot_after = 2.0;
};

int run_window(Engine& engine, const WindowOptions& options);

}  // namespace platform::sdl
