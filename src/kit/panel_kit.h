// The look every in-game panel shares: its colours, the dimmed modal backdrop with its framed box,
// and the panel button. New panels build from these so they all look like one game.
#pragma once

#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/math.h"

namespace platform {
class Animator;
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace platform

namespace karvell::panel_kit {

inline constexpr platform::Color kText = platform::Color::rgb(0xE8E4D8);   // body text, off-white
inline constexpr platform::Color kAmber = platform::Color::rgb(0xFFCB70);  // names, titles, warnings
inline constexpr platform::Color kSilver = platform::Color::rgb(0xC0C0C0); // captions, quieter labels
inline constexpr platform::Color kShade{0, 0, 0, 0.45f};                   // the modal backdrop

struct Modal {
  platform::GameObject* root = nullptr;  // the backdrop, stretched over the canvas
  platform::GameObject* box = nullptr;   // "Box", the sliced frame centred on the screen
};

// A backdrop named `name` under `parent` (the scene's canvas when null) that takes every press
// outside the box, so the panel is modal, and its box of `size` canvas units at `offset` from the
// centre, framed with the sliced `frame` picture.
Modal make_modal(platform::Scene& scene, platform::GameObject* parent, const std::string& name, platform::Vec2 size,
                 const std::string& frame = "ui/panel", platform::Vec2 offset = {0, 0});

// The modal panel's animator on `root`: "open" fades the backdrop in and grows the box from 90 %
// in 0.2 s, then "shown" holds it. Panels add their own closing clips to what it returns.
platform::Animator* add_open_animation(platform::GameObject* root);

// A panel button anchored at `anchor` (fractions of the parent) plus `offset`; its label, the
// child "Text", is handed back through `label` in the panel's text colour.
platform::Button* labelled_button(platform::GameObject* parent, const std::string& name, platform::Vec2 anchor,
                                  platform::Vec2 offset, platform::Vec2 size, platform::Ref<platform::Text>& label,
                                  bool bold = false);

// The back key (Escape, a phone's back button) goes to one panel only: the newest shown one that
// asked for it on its root. A panel that opens over another takes the key from it while it is
// open; the in-game interface asks on its own (older) root, so it only gets the key when no
// panel is open. `action` may close the panel.
void on_back_key(platform::GameObject* root, std::function<void()> action);
// The root that the back key would go to now (the newest shown one that asked), or nullptr.
// Shortcuts of a panel below it wait while another is open above.
platform::GameObject* back_key_owner(platform::Scene& scene);

}  // namespace karvell::panel_kit
