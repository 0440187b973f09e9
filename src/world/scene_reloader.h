// The loading screen that carries the player between scenes: it covers the window, survives the
// scene change, loads its scene once and removes itself in the new scene.
#pragma once

#include "platform/object.h"

namespace platform {
class Engine;
}

namespace karvell {

class SceneReloader_Scripts : public platform::Component {
 public:
  int IdSceneLoad = 0;  // target sector id + 1, or 0 for the language screen

  // Game speed 1, and the object lives on across the scene change.
  void Awake() override;
  // Loads IdSceneLoad; every later call does nothing.
  void LoadScene();
  // In the new scene: game speed 1, the loading screen goes.
  void end_loading();
  bool load_requested() const { return loading_; }

 private:
  bool loading_ = false;
};

// Seconds the loading screen fades in before it loads, and out once the new scene has started.
inline constexpr float kLoadingFadeSeconds = 0.3f;

// Clones the loading screen ("SceneReloader" template) for scene `scene_index`.
SceneReloader_Scripts* open_loading_screen(platform::Engine& engine, int scene_index);
void register_loading_screen_template();

}  // namespace karvell
