// Raw input as a backend delivers it, one queue per frame. The Input service turns these into
// gestures on widgets and scene objects; tests push the same events to drive the game.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/math.h"

namespace platform {

// Pointer 0 is the mouse (left button); touches use their own ids from 1 on.
struct PointerDown { int id = 0; Vec2 pos; };   // pixels, origin top-left
struct PointerUp { int id = 0; Vec2 pos; };
struct PointerMove { int id = 0; Vec2 pos; };
struct Wheel { float dy = 0; Vec2 pos; };        // positive: away from the user (zoom in)
// Letters and digits are the keys at those places on a US keyboard, whatever the layout prints
// on them (W A S D stay the pan keys on a Russian keyboard). The middle mouse button comes as a
// key too: it pans the map while held, and nothing else needs its position.
enum class Key {
  Escape, Back, F11, F12, Enter, Backspace, Delete, Left, Right, Home, End, Tab,
  Up, Down, Space, P, W, A, S, D, Digit1, Digit2, F5, MouseMiddle, F9, F2,
  Other
};
struct KeyDown { Key key = Key::Other; int32_t sym = 0; };
struct KeyUp { Key key = Key::Other; int32_t sym = 0; };
struct TextEntered { std::string utf8; };
struct WindowResized { int width = 0; int height = 0; };
struct QuitRequested {};

using InputEvent = std::variant<PointerDown, PointerUp, PointerMove, Wheel, KeyDown, KeyUp, TextEntered,
                                WindowResized, QuitRequested>;

}  // namespace platform
