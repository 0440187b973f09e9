/*
 * Builds a bare scene holding one object named "Map".
 */
#include "game/demo_scene.h"

#include "platform/engine.h"

namespace karvell {

void build_demo_scene(platform::Engine& engine) {
  auto& scene = engine.scene();
  scene.Create("Map");
}

}  // namespace karvell
