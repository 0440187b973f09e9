// Scene 0: the language screen. At the first start it asks for the language; afterwards it passes
// straight on to the main menu. Its animation drives it and it survives the load of the next scene.
#pragma once

#include "platform/object.h"
#include "world/scenes.h"

namespace platform {
class Engine;
}

namespace karvell {

class LoadScripts : public platform::Component {
 public:
  // Called by the animation: "close" when a language is stored, else "show" (the buttons).
  void checklanguage();
  // The language buttons (0 Russian, 1 English).
  void SetLang(int lang);
  // Called once the screen has closed: loads the main menu.
  void LoadScene();
  // The end of the animation.
  void destroyThis();
};

void build_language_screen(platform::Engine& engine);

}  // namespace karvell
