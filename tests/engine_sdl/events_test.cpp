/*
 * Feeds hand-made SDL events to an EventTranslator and checks the engine events that come out. The
 * fixture keeps one translator for the whole test, so remembered state such as the mouse position
 * and the fingers held down carries over from one run() to the next, while the output vector is
 * new each time. Because of that the order of events inside a test matters: later expectations
 * rest on earlier moves, presses and lifts. Positions are expected in drawable pixels, so the
 * geometry has to be set before the first event.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/events.h"

namespace {

using namespace platform;
using platform::sdl::EventTranslator;

// Value initialisation zeroes the fields not set here. A `which` of 0 stands for an ordinary
// mouse; passing SDL_TOUCH_MOUSEID marks the event as one SDL derived from a touch.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, hence the
// floats.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class Events : public ::testing::Test {
 protected:
  // Mouse coordinates are multiplied by the scale of 2, finger fractions by the drawable size of
  // 1600 x 900.
  void SetUp() override { t_.set_geometry({2, 2}, 1600, 900); }  // a high-DPI window of 800 x 450
  std::vector<InputEvent> run(const SDL_Event& e) {
    std::vector<InputEvent> out;
    t_.translate(e, out);
    return out;
  }
  EventTranslator t_;
};

TEST_F(Events, MouseIsPointerZeroInDrawablePixels) {
  auto down = run(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  ASSERT_EQ(down.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<PointerDown>(down[0]));
  EXPECT_EQ(std::get<PointerDown>(down[0]).id, 0);
  // 10 * 2 = 20 and 20 * 2 = 40.
  EXPECT_EQ(std::get<PointerDown>(down[0]).pos, (Vec2{20, 40}));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  auto moved = run(move);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(std::get<PointerMove>(moved[0]).pos, (Vec2{200, 100}));

  auto up = run(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<PointerUp>(up[0]));

  // Other buttons, and the mouse events SDL makes up from touches, are not pointers.
  EXPECT_TRUE(run(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)).empty());
  EXPECT_TRUE(run(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)).empty());

  // The wheel is reported where the mouse is; a flipped wheel is turned back.
  for (Uint32 direction : {Uint32{SDL_MOUSEWHEEL_NORMAL}, Uint32{SDL_MOUSEWHEEL_FLIPPED}}) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is filled in and the whole-number y stays 0, so the 1.5 can come from nowhere
    // else.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = direction;
    auto w = run(wheel);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<Wheel>(w[0]).dy, direction == SDL_MOUSEWHEEL_FLIPPED ? -1.5f : 1.5f);
    // The wheel event has no position filled in, so the translator must remember the last mouse
    // place, (100, 50) scaled to (200, 100). The two ignored presses at (1, 1) must not have
    // replaced it.
    EXPECT_EQ(std::get<Wheel>(w[0]).pos, (Vec2{200, 100}));
  }
}

TEST_F(Events, FingersTakeTheSmallestFreePointerId) {
  auto a = run(finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f));
  auto b = run(finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // Finger ids start at 1 because 0 belongs to the mouse. SDL's own ids, 501 and 777, do not show
  // through.
  EXPECT_EQ(std::get<PointerDown>(a[0]).id, 1);
  // 0.5 * 1600 = 800 and 0.25 * 900 = 225.
  EXPECT_EQ(std::get<PointerDown>(a[0]).pos, (Vec2{800, 225}));
  EXPECT_EQ(std::get<PointerDown>(b[0]).id, 2);

  auto moved = run(finger(SDL_FINGERMOTION, 777, 0.2f, 0.2f));
  EXPECT_EQ(std::get<PointerMove>(moved[0]).id, 2);
  // Lifting 501 gives back id 1, while 777 keeps id 2 and is the one finger still counted.
  auto up = run(finger(SDL_FINGERUP, 501, 0.5f, 0.25f));
  EXPECT_EQ(std::get<PointerUp>(up[0]).id, 1);
  EXPECT_EQ(t_.finger_count(), 1);

  auto c = run(finger(SDL_FINGERDOWN, 42, 0.3f, 0.3f));
  // The freed 1 is handed out again before a 3 is ever used.
  EXPECT_EQ(std::get<PointerDown>(c[0]).id, 1);
  // A finger never seen going down does not move or lift anything.
  EXPECT_TRUE(run(finger(SDL_FINGERMOTION, 9999, 0, 0)).empty());
  EXPECT_TRUE(run(finger(SDL_FINGERUP, 9999, 0, 0)).empty());
}

TEST_F(Events, KeysTextResizeAndQuit) {
  // Several SDL keys may share one Key, as Return and keypad Enter do. A key without its own
  // entry, such as q, is still reported, as Key::Other with its sym kept.
  const std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Back}, {SDLK_F11, Key::F11},     {SDLK_F12, Key::F12},
      {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_LEFT, Key::Left},     {SDLK_a, Key::A},          {SDLK_SPACE, Key::Space},  {SDLK_F5, Key::F5},
      {SDLK_KP_2, Key::Digit2},   {SDLK_q, Key::Other},
  };
  for (auto [sym, key] : keys) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The scancode stays 0, which is SDL_SCANCODE_UNKNOWN, so here the sym alone decides the key.
    e.key.keysym.sym = sym;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<KeyDown>(out[0]).key, key) << sym;
    EXPECT_EQ(std::get<KeyDown>(out[0]).sym, sym);
  }

  // On a Russian layout the W A S D places print Cyrillic letters; the place decides.
  {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = 0x0444;  // "ф"
    e.key.keysym.scancode = SDL_SCANCODE_A;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<KeyDown>(out[0]).key, Key::A);
  }
  // The middle button is held like a key, and is no pointer press.
  {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_MIDDLE;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<KeyDown>(out[0]).key, Key::MouseMiddle);
  }

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds the text in a small fixed array. The letter takes two bytes in UTF-8 plus the
  // terminator, so it fits.
  std::strcpy(text.text.text, "Ж");
  auto typed = run(text);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(std::get<TextEntered>(typed[0]).utf8, "Ж");

  // The resize event below carries no size of its own, so the reported 1024 x 600 must come from
  // the geometry. A caller therefore has to update the geometry before translating the event.
  t_.set_geometry({1, 1}, 1024, 600);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  auto r = run(resized);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(std::get<WindowResized>(r[0]).width, 1024);
  EXPECT_EQ(std::get<WindowResized>(r[0]).height, 600);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto q = run(quit);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<QuitRequested>(q[0]));
}

}  // namespace
