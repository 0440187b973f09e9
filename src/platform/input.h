// Pointer, key and text input. The backend and tests push raw events; the Input phase of each frame
// turns them into gestures on widgets and scene objects, in the order they arrived, and keeps a
// snapshot (touches, wheel, keys, typed text) that components read during the rest of the frame.
//
// Gestures: press, release, click (press and release over the same receiver with no drag), and
// drag begin / drag / drag end once the pointer has moved more than kDragThreshold pixels from
// where it was pressed. They go to the topmost widget under the pointer (a widget blocks whatever
// is behind it, even when nothing on it takes the pointer), else to the topmost scene object whose
// PointerArea contains the pointer through the camera. The receiver is the first object from the
// hit one upwards that has a component with wants_pointer(); every such component on it is called.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input_events.h"
#include "platform/object.h"

namespace platform {

struct PointerEvent {
  int pointer_id = 0;             // 0 the mouse, touches from 1
  Vec2 screen_pos;                // window pixels, origin top-left, y down
  Vec2 delta;                     // pixels moved since the previous event of this pointer
  Vec2 press_pos;                 // pixels, where the press began
  Vec2 world_pos;                 // map canvas units through the camera (y up)
  Vec2 canvas_pos;                // reference-canvas units (y up, origin bottom-left)
  GameObject* target = nullptr;   // the object whose components are being called
  GameObject* hovered = nullptr;  // the receiver under the pointer now (drop targets); may be null
  bool dragging = false;
};

// Makes a scene object hit by the pointer: a circle or a rect around its position (plus offset),
// in map canvas units, scaled with the object. Among overlapping areas the one drawn last wins:
// an area sorts like the renderers on its object (their highest sorting layer, then hierarchy order).
class PointerArea : public Component {
 public:
  enum class Shape { Circle, Rect };
  Shape shape = Shape::Circle;
  float radius = 10;
  Vec2 size{20, 20};
  Vec2 offset;
  bool contains(Vec2 world) const;
};

// Optional traits of a component that takes the pointer.
class PointerTraits {
 public:
  virtual ~PointerTraits() = default;
  // False: drags starting on it go to the next receiver above it (a button inside a scroll view).
  virtual bool takes_drags() const { return true; }
  // False: the drag begins with the first move (sliders follow the pointer at once).
  virtual bool uses_drag_threshold() const { return true; }
};

// Takes the mouse wheel when it turns over the widget (scroll views).
class WheelReceiver {
 public:
  virtual ~WheelReceiver() = default;
  virtual void OnScroll(const PointerEvent& e, float dy) = 0;
};

// The component with keyboard focus gets typed text and editing keys in the order they arrive.
class KeyboardFocus {
 public:
  virtual ~KeyboardFocus() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnKeyInput(Key key) = 0;
  virtual void OnFocusLost() = 0;
};

class Input : public Service {
 public:
  static constexpr float kDragThreshold = 8.0f;  // pixels

  explicit Input(Engine& engine);

  // Pixels the pointer must move from the press before a drag begins; a backend on a dense
  // screen may raise it.
  float drag_threshold = kDragThreshold;
  ~Input() override;

  // Queues a raw event for the next Input phase.
  void push(InputEvent event);
  // Called at every Input phase with the raw events about to be handled, scripted ones
  // included (a session recorder keeps them).
  void set_frame_observer(std::function<void(const std::vector<InputEvent>&)> observer) { observer_ = std::move(observer); }

  // Scripted gestures for tests and tools: each frame of the script is delivered at one Input phase,
  // gestures run one after another. tap: press, then release a frame later. drag: press, `steps`
  // moves over as many frames, release. press_key: down, then up a frame later. type: one frame.
  void tap(Vec2 pos, int pointer = 0);
  void drag(Vec2 from, Vec2 to, int steps = 6, int pointer = 0);
  void press_key(Key key);
  void type(std::string_view utf8);
  size_t scripted_frames() const { return script_.size(); }

  // The snapshot of this frame.
  struct Touch {
    int id;
    Vec2 pos;    // pixels
    Vec2 delta;  // pixels moved this frame
  };
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  // Change of the distance between exactly two touches this frame (pixels; > 0 spreading).
  float pinch_delta() const;
  // The mouse, or the last touch when there is no mouse.
  Vec2 pointer_position() const { return pointer_pos_; }
  Vec2 pointer_delta() const { return pointer_delta_; }
  bool pointer_held(int pointer = 0) const;
  // Wheel steps this frame that no widget took (> 0 away from the user: zoom in).
  float wheel() const { return wheel_; }
  bool key_held(Key key) const { return held_[index(key)]; }
  bool key_pressed(Key key) const { return pressed_[index(key)]; }
  bool back_pressed() const { return key_pressed(Key::Escape) || key_pressed(Key::Back); }
  const std::string& text_entered() const { return text_; }
  bool quit_requested() const { return quit_; }

  // The widget (its pointer receiver) under the mouse this frame, for hover feedback; nullptr
  // while fingers are down, before the mouse has moved and over the map.
  GameObject* hovered() const { return hovered_.get(); }
  // Real seconds the mouse has rested over `hovered()` (tooltips).
  float hover_seconds() const { return hover_seconds_; }
  // A mouse points at the window (it has moved there and no finger is down).
  bool mouse_present() const { return mouse_seen_ && touches_.empty(); }

  // Keyboard focus: a component that also derives from KeyboardFocus, or nullptr.
  void set_focus(Component* c);
  Component* focus() const { return focus_.get(); }
  // True while a focused field wants typed text: the backend starts or stops text input on it.
  bool text_input_wanted() const;

  // The receiver under a window pixel, and whether a widget is there (which blocks the scene).
  struct Pick {
    GameObject* hit = nullptr;       // widget or object with a PointerArea
    GameObject* receiver = nullptr;  // first object from `hit` upwards taking the pointer
    bool over_ui = false;
  };
  Pick pick(Vec2 pixels) const;

  void on_scene_unloaded() override;

 private:
  struct PointerState {
    bool down = false;
    bool dragging = false;
    bool moved_past_threshold = false;
    Vec2 pos, press_pos, frame_start;
    Ref<GameObject> press_target;
    Ref<GameObject> drag_target;
  };
  static size_t index(Key k) { return static_cast<size_t>(k); }
  void process();
  void handle(const InputEvent& e);
  void pointer_down(int id, Vec2 pos);
  void pointer_move(int id, Vec2 pos);
  void pointer_up(int id, Vec2 pos);
  void wheel_event(const Wheel& w);
  PointerState& state(int id);
  PointerEvent make_event(int id, const PointerState& s, Vec2 delta) const;
  void refresh_snapshot();
  void script_frames(std::vector<std::vector<InputEvent>> frames);

  Engine& engine_;
  std::function<void(const std::vector<InputEvent>&)> observer_;
  std::vector<InputEvent> queue_;
  std::deque<std::vector<InputEvent>> script_;
  std::vector<std::pair<int, PointerState>> pointers_;
  std::vector<Touch> touches_;
  Vec2 pointer_pos_, pointer_delta_, pointer_frame_start_;
  float wheel_ = 0;
  static constexpr size_t kKeys = static_cast<size_t>(Key::Other) + 1;
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::string text_;
  bool quit_ = false;
  Ref<Component> focus_;
  bool mouse_seen_ = false;
  Ref<GameObject> hovered_;
  float hover_seconds_ = 0;
};

}  // namespace platform
