// Widget builders the main menu's panels share, on top of the panel kit: labels, framed wells,
// buttons with a click sound, and the menu's text files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/panel_kit.h"
#include "platform/math.h"
#include "platform/ui/text_layout.h"
#include "world/loader.h"

namespace platform {
class Engine;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace karvell::menu_look {

inline constexpr platform::Color kText = panel_kit::kText;
inline constexpr platform::Color kAmber = panel_kit::kAmber;
inline constexpr platform::Color kSilver = platform::Color::rgb(0xA9ADA4);
inline constexpr platform::Color kGain = platform::Color::rgb(0x99FF9C);
inline constexpr platform::Color kWell{0.06f, 0.065f, 0.055f, 0.88f};

// A label with its rect anchored at `anchor` (fractions of the parent; also its pivot).
platform::Text* label(platform::GameObject* parent, const std::string& name, const std::string& text, float size,
                      platform::Color color, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 box,
                      platform::HAlign h = platform::HAlign::Left, platform::VAlign v = platform::VAlign::Middle);
// A sliced picture (a panel, a well, a slot) anchored like `label`.
platform::Image* frame(platform::GameObject* parent, const std::string& name, const std::string& sprite,
                       platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 box,
                       platform::Color color = {1, 1, 1, 1});
// A labelled panel button; `click` runs after the click sound.
platform::Button* button(platform::GameObject* parent, const std::string& name, platform::Vec2 anchor,
                         platform::Vec2 offset, platform::Vec2 box, platform::Ref<platform::Text>& text,
                         std::function<void()> click, bool bold = true);
// A button showing `sprite` (kept in proportion) on the button back.
platform::Button* picture_button(platform::GameObject* parent, const std::string& name, const std::string& sprite,
                                 platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 box,
                                 std::function<void()> click, const std::string& back = "ui/button");

// Drops the state pictures ("<picture>_highlight", "_pressed", "_disabled") that the asset folder
// does not have, so such a button keeps its own picture, tinted, in those states.
void keep_known_states(platform::Button* b);

// The click sound of the menu (and of the panels the sector scenes borrow from it).
void play_click(platform::Engine& engine);
// Shown and interactable at once.
void set_shown(platform::GameObject* o, bool shown);
void set_enabled(platform::Button* b, bool enabled);
// For a row of choices whose chosen button is the one that cannot be pressed.
void set_selected(platform::Button* b, bool selected);

// The menu's text file and the names file of both languages (file contents).
struct MenuFiles {
  TextAssetPair menu;
  TextAssetPair names;
};
MenuFiles read_menu_files(platform::Engine& engine);

}  // namespace karvell::menu_look
