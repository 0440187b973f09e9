// The engine demo: a map with obstacles, agents that walk around them when dragged, and a few
// widgets. It stands in until the real scenes exist and stays as a development scene.
#pragma once

namespace platform {
class Engine;
}

namespace karvell {

// The engine demo is a development scene at this index.
inline constexpr int kDemoSceneIndex = 100;

void build_demo_scene(platform::Engine& engine);
// Registers the demo scene at kDemoSceneIndex.
void register_demo_scene(platform::Engine& engine);

}  // namespace karvell
