// Shows the platform's notices (no sound device, settings that cannot be kept, failed saves and
// loads) on screen in the player's language: in a sector through the main controller's message
// boxes, elsewhere as a line at the top of the screen for a few seconds.
#pragma once

#include <string>

#include "platform/notices.h"

namespace platform {
class Engine;
}

namespace karvell {

// Shows pending notices at every frame from now on.
void register_notice_display(platform::Engine& engine);

// The title (empty when it has none) and the text a notice is shown with, in the current language.
struct NoticeText {
  std::string title, text;
};
NoticeText notice_text(platform::Engine& engine, platform::Notice notice);

}  // namespace karvell
