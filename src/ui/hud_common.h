// What the in-game interface's panels share: texts of the open sector in capitals, the click
// sound, the player's group, pausing and resuming at the chosen speed, tooltips, and the few
// widget builders the panels have in common beyond the panel kit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Button;
class Engine;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace platform

namespace karvell {

class Groups_Scripts;
class MainScript;

namespace hud {

// Event text `n` of the open sector ("" when there is none), and the same in capitals.
const std::string& event(int n);
std::string caps(platform::Engine& engine, std::string_view text);
std::string caps_event(platform::Engine& engine, int n);
// "12.500" for 12500.
std::string money_text(int amount);

MainScript* main_script();
Groups_Scripts* player_group();
int player_money();
void click();

// An advertisement covers the screen: the back key is its own (it closes the card).
bool ad_showing();

// Game speed 0, and back to the player's chosen speed (Loader.TimScale).
void pause(platform::Engine& engine);
void resume(platform::Engine& engine);

// Shows `text` after the pointer has rested over the widget for a moment (HUD buttons name their
// keys); the text is asked for when shown, so it follows the language.
class TooltipText : public platform::Component {
 public:
  std::function<std::string()> text;
};

// A square button with an icon from the HUD pictograms ("hud/pause"), `size` canvas units.
platform::Button* icon_button(platform::GameObject* parent, const std::string& name, const std::string& icon,
                              platform::Vec2 anchor, platform::Vec2 offset, float size,
                              std::function<std::string()> tooltip = {});
// A text label of `size` in the panel's text colour, placed by anchor and offset.
platform::Text* label(platform::GameObject* parent, const std::string& name, float size, platform::Vec2 anchor,
                      platform::Vec2 offset, platform::Vec2 box);
// A bar (a non-interactive slider) from 0 to `max`.
platform::Slider* bar(platform::GameObject* parent, const std::string& name, float max, platform::Vec2 anchor,
                      platform::Vec2 offset, platform::Vec2 box, platform::Color fill);
// Makes a slider made elsewhere look like such a bar.
void style_bar(platform::Slider* slider, platform::Color fill);
// Adds a click listener that only runs while `owner` lives.
template <class T>
void on_click(platform::Button* button, T* owner, void (T::*fn)());

}  // namespace hud
}  // namespace karvell

#include "platform/ui/selectable.h"

namespace karvell::hud {

template <class T>
void on_click(platform::Button* button, T* owner, void (T::*fn)()) {
  if (!button) return;
  platform::Ref<T> ref = owner;
  button->onClick.AddListener([ref, fn] {
    if (ref) (ref.get()->*fn)();
  });
}

}  // namespace karvell::hud
