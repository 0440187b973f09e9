// The frame clock. Game time is scaled by timeScale (0 pauses); unscaled time drives the
// camera, counters and other things that must move while the game is paused.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;          // game seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // A long stall (debugger, window drag) must not teleport the simulation.
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
};

}  // namespace platform
