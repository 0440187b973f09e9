// Message boxes (fast, panel and top messages), the quick message, and their templates.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/text.h"

namespace karvell {

class Message_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_title;    // may be absent
  platform::Ref<platform::Text> t_message;  // may be absent
  platform::Ref<platform::GameObject> NextMessage;

  // Fills the fields it has, in capitals.
  void r_Start(const std::string& title, const std::string& text);
  // The close button: plays the closing animation, which ends in destr.
  void Press_Close();
  // The end of the box's animation: shows the next message, then removes this one.
  void destr();
};

class Quickmessage_script : public platform::Component {
 public:
  platform::Ref<platform::Text> t_labeltext;
  platform::Ref<platform::GameObject> next_message;

  void show_message(const std::string& text);
  // The end of the animation: shows the waiting message, then removes this one.
  void selfdestroy();
};

// How long the banners stay, in real seconds (their animations run on real time).
inline constexpr float kFastMessageSeconds = 4.0f;
inline constexpr float kTopMessageSeconds = 3.0f;
inline constexpr float kQuickMessageSeconds = 2.2f;

// Registers the four message templates under the main controller's default template names.
void register_message_templates();

}  // namespace karvell
