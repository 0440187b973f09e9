/*
 * Translates SDL events into the engine's input events, one call to translate per SDL event. Mouse
 * positions are multiplied by the stored scale and touch positions by the stored drawable size, so
 * the geometry has to be set before events are translated; until then the size is 0 by 0 and
 * touches land at the origin. The translator also remembers the last mouse position and which
 * pointer id belongs to each finger that is down.
 */
#include "platform/sdl/events.h"

#include <algorithm>

namespace platform::sdl {

namespace {
// Built in place: g++ 12 warns about a variant built from a temporary (a false alarm).
template <class T>
void add(std::vector<InputEvent>& out, T event) {
  out.emplace_back(std::in_place_type<T>, std::move(event));
}
}  // namespace

// Goes by the symbol the keyboard layout produces. Main and keypad variants of Enter, 1 and 2 give
// the same Key.
Key key_of(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_F9: return Key::F9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F5: return Key::F5;
    case SDLK_F2: return Key::F2;
    case SDLK_p: return Key::P;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_1:
    case SDLK_KP_1: return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2: return Key::Digit2;
    default: return Key::Other;
  }
}

// The place wins over the symbol: on a French layout the key at W's place produces "z" but still
// gives Key::W. Keys not listed here, the keypad digits among them, fall back to the symbol.
Key key_of(SDL_Keycode sym, SDL_Scancode place) {
  switch (place) {
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_1: return Key::Digit1;
    case SDL_SCANCODE_2: return Key::Digit2;
    default: return key_of(sym);
  }
}

void EventTranslator::set_geometry(Vec2 scale, int drawable_width, int drawable_height) {
  scale_ = scale;
  width_ = drawable_width;
  height_ = drawable_height;
}

void EventTranslator::set_geometry_from(SDL_Window* window) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &dw, &dh);
  // Without a renderer, or when its size can't be read, the window size stands in and the scale
  // becomes 1.
  if (dw <= 0 || dh <= 0) {
    dw = ww;
    dh = wh;
  }
  // A window of 800 by 600 with an output of 1600 by 1200 gives a scale of 2, so a mouse at (100,
  // 50) becomes (200, 100). A zero window size gives 1 instead of a division by zero.
  const Vec2 scale{ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                   wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f};
  set_geometry(scale, dw, dh);
}

int EventTranslator::finger(SDL_FingerID id) const {
  for (const auto& [fid, pointer] : fingers_)
    if (fid == id) return pointer;
  return -1;
}

// With fingers 1 and 2 down, lifting the first frees id 1 for the next touch while the second
// finger keeps 2. A repeated down for a known finger returns the id it already has.
int EventTranslator::finger_down(SDL_FingerID id) {
  if (int known = finger(id); known >= 0) return known;
  int pointer = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
  fingers_.emplace_back(id, pointer);
  return pointer;
}

void EventTranslator::finger_up(SDL_FingerID id) {
  std::erase_if(fingers_, [&](const auto& f) { return f.first == id; });
}

void EventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    // Touches come as finger events; the mouse events SDL makes up from them would be a second
    // pointer doing the same thing.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      mouse_ = from_window(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      add<PointerMove>(out, {0, mouse_});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      // The middle button is passed on as a key, with symbol 0 because no keyboard key is behind
      // it.
      if (e.button.button == SDL_BUTTON_MIDDLE) {
        mouse_ = from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) add<KeyDown>(out, {Key::MouseMiddle, 0});
        else add<KeyUp>(out, {Key::MouseMiddle, 0});
        return;
      }
      if (e.button.button != SDL_BUTTON_LEFT) return;
      mouse_ = from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) add<PointerDown>(out, {0, mouse_});
      else add<PointerUp>(out, {0, mouse_});
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float dy = e.wheel.preciseY;
      // SDL reverses the sign when the system scrolls in the flipped direction; negating it gives
      // one meaning to both, so a flipped 1 becomes -1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      // A purely horizontal scroll has dy 0 and adds nothing. The event goes to the last known
      // mouse position.
      if (dy != 0) add<Wheel>(out, {dy, mouse_});
      return;
    }
    case SDL_FINGERDOWN:
      add<PointerDown>(out, {finger_down(e.tfinger.fingerId), from_touch(e.tfinger.x, e.tfinger.y)});
      return;
    case SDL_FINGERMOTION:
      // A finger whose press was not seen has no id, and its movement is dropped rather than
      // starting a new pointer.
      if (int id = finger(e.tfinger.fingerId); id >= 0) add<PointerMove>(out, {id, from_touch(e.tfinger.x, e.tfinger.y)});
      return;
    case SDL_FINGERUP:
      if (int id = finger(e.tfinger.fingerId); id >= 0) {
        add<PointerUp>(out, {id, from_touch(e.tfinger.x, e.tfinger.y)});
        finger_up(e.tfinger.fingerId);
      }
      return;
    case SDL_KEYDOWN:
      // SDL repeats this event while a key is held, and the repeats are passed on as further
      // KeyDown events.
      add<KeyDown>(out, {key_of(e.key.keysym.sym, e.key.keysym.scancode), e.key.keysym.sym});
      return;
    case SDL_KEYUP:
      add<KeyUp>(out, {key_of(e.key.keysym.sym, e.key.keysym.scancode), e.key.keysym.sym});
      return;
    case SDL_TEXTINPUT:
      add<TextEntered>(out, {e.text.text});
      return;
    case SDL_WINDOWEVENT:
      // The size comes from the stored geometry, not from the event, so set_geometry must run
      // before this event is translated or the old size is reported.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) add<WindowResized>(out, {width_, height_});
      return;
    case SDL_QUIT:
      add<QuitRequested>(out, {});
      return;
    default:
      return;
  }
}

}  // namespace platform::sdl
