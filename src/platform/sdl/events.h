// SDL events into the engine's raw input events, positions in drawable pixels: the mouse is
// pointer 0 (left button), each finger gets the smallest free pointer id from 1 on.
#pragma once

#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/input_events.h"

namespace platform::sdl {

Key key_of(SDL_Keycode sym);
// The same, with the letter and digit keys read by their place on the keyboard.
Key key_of(SDL_Keycode sym, SDL_Scancode place);

class EventTranslator {
 public:
  // Window coordinates (mouse) times `scale` are drawable pixels; touch positions arrive as
  // 0..1 of the drawable.
  void set_geometry(Vec2 scale, int drawable_width, int drawable_height);
  void set_geometry_from(SDL_Window* window);

  // Appends what `e` means to `out` (nothing for events the game does not use).
  void translate(const SDL_Event& e, std::vector<InputEvent>& out);

  Vec2 mouse_position() const { return mouse_; }
  int finger_count() const { return static_cast<int>(fingers_.size()); }

 private:
  Vec2 from_window(float x, float y) const { return {x * scale_.x, y * scale_.y}; }
  Vec2 from_touch(float x, float y) const { return {x * static_cast<float>(width_), y * static_cast<float>(height_)}; }
  int finger_down(SDL_FingerID id);
  int finger(SDL_FingerID id) const;
  void finger_up(SDL_FingerID id);

  Vec2 scale_{1, 1};
  int width_ = 0, height_ = 0;
  Vec2 mouse_;
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

}  // namespace platform::sdl
