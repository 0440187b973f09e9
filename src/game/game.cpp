#include "game/game.h"

#include "game/demo_scene.h"
#include "platform/engine.h"

namespace karvell {

void register_scenes(platform::Engine& engine) {
  engine.register_scene(0, "DemoScene", [](platform::Engine& e) { build_demo_scene(e); });
}

}  // namespace karvell
