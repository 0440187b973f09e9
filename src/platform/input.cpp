/*
 * Turns queued device events and scripted ones into per-frame input state and callbacks on
 * components. Each call of process clears the one-frame values, takes the queue plus one scripted
 * frame, hands the events in order to handle, and then rebuilds touches, movement and hover. A
 * pointer's press and drag receivers are picked when it goes down and remembered in its
 * PointerState, so a drag or release reaches them wherever the pointer is by then. Id 0 is the
 * mouse, whose state stays between presses; other ids are touches and are dropped once up.
 */
#include "platform/input.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/camera.h"
#include "platform/render/draw_builder.h"
#include "platform/ui/ui.h"
#include "platform/ui/utf8.h"

namespace platform {

Input& Engine::input() { return service<Input>(); }

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool takes_pointer(const Component& c) { return c.wants_pointer() && c.isActiveAndEnabled(); }

// Climbs from the object hit to the nearest one, itself included, with an active component that
// wants the pointer; a label inside a button can thus lead to the button. Null in gives null out.
GameObject* receiver_of(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (takes_pointer(*c)) return o;
  return nullptr;
}

bool takes_drags(const Component& c) {
  auto* traits = dynamic_cast<const PointerTraits*>(&c);
  return !traits || traits->takes_drags();
}

GameObject* drag_receiver_of(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (takes_pointer(*c) && takes_drags(*c)) return o;
  return nullptr;
}

bool drags_at_once(const GameObject* o) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (auto* t = dynamic_cast<const PointerTraits*>(c.get()); t && takes_pointer(*c) && !t->uses_drag_threshold())
      return true;
  return false;
}

// Calls `fn` on every component of `target` that takes the pointer. A callback may destroy the
// object or its other components; those are skipped from then on.
template <class Fn>
void deliver(GameObject* target, PointerEvent e, Fn fn) {
  if (!target) return;
  // Weak handles to the receivers are gathered before the first callback runs, because a callback
  // may change the component list that would otherwise be walked.
  Ref<GameObject> alive(target);
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components())
    if (takes_pointer(*c)) receivers.emplace_back(c.get());
  e.target = target;
  for (auto& c : receivers)
    if (alive && c && c->isActiveAndEnabled()) fn(*c, e);
}

}  // namespace

bool PointerArea::contains(Vec2 world) const {
  const GameObject& o = gameObject();
  const float s = o.lossyScale();
  const Vec2 d = world - (o.position() + offset * s);
  // Offset, radius and size are scaled with the object: a radius of 2 at scale 1.5 reaches 3
  // units, so the squared distance may be up to 9.
  if (shape == Shape::Circle) return d.length_sq() <= radius * radius * s * s;
  return std::abs(d.x) <= size.x * 0.5f * s && std::abs(d.y) <= size.y * 0.5f * s;
}

Input::Input(Engine& engine) : engine_(engine) {
  engine_.add_hook(Phase::Input, [this] { process(); });
}

Input::~Input() = default;

void Input::push(InputEvent event) { queue_.push_back(std::move(event)); }

void Input::script_frames(std::vector<std::vector<InputEvent>> frames) {
  for (auto& f : frames) script_.push_back(std::move(f));
}

void Input::tap(Vec2 pos, int pointer) {
  script_frames({{PointerDown{pointer, pos}}, {PointerUp{pointer, pos}}});
}

void Input::drag(Vec2 from, Vec2 to, int steps, int pointer) {
  steps = std::max(1, steps);
  std::vector<std::vector<InputEvent>> frames;
  frames.push_back({PointerDown{pointer, from}});
  // With 4 steps from x 0 to x 100 the moves land on 25, 50, 75 and 100, one per frame; with the
  // press and the release the gesture takes 6 frames.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    frames.push_back({PointerMove{pointer, {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}}});
  }
  frames.push_back({PointerUp{pointer, to}});
  script_frames(std::move(frames));
}

void Input::press_key(Key key) { script_frames({{KeyDown{key, 0}}, {KeyUp{key, 0}}}); }

void Input::type(std::string_view utf8) { script_frames({{TextEntered{std::string(utf8)}}}); }

float Input::pinch_delta() const {
  if (touches_.size() != 2) return 0;
  const Touch& a = touches_[0];
  const Touch& b = touches_[1];
  // pos - delta is where a touch was at the start of the frame. Touches at x 0 and 100 that move
  // to -10 and 110 give 120 - 100 = 20; the result is positive when they spread.
  return distance(a.pos, b.pos) - distance(a.pos - a.delta, b.pos - b.delta);
}

bool Input::pointer_held(int pointer) const {
  for (const auto& [id, s] : pointers_)
    if (id == pointer) return s.down;
  return false;
}

void Input::set_focus(Component* c) {
  if (c && !dynamic_cast<KeyboardFocus*>(c)) c = nullptr;
  if (c == focus_.get()) return;
  // The new focus is stored before the old holder is told, so its OnFocusLost already sees the
  // change. The handle reads empty if the old holder was destroyed, and then nobody is told.
  Ref<Component> old = focus_;
  focus_ = c;
  if (old) dynamic_cast<KeyboardFocus*>(old.get())->OnFocusLost();
}

bool Input::text_input_wanted() const { return focus_ && focus_->isActiveAndEnabled(); }

Input::Pick Input::pick(Vec2 pixels) const {
  Ui& ui = engine_.ui();
  // The interface covers the world: a widget under the pointer ends the search, even when nothing
  // on it takes the pointer and the receiver is null.
  if (GameObject* w = ui.raycast(pixels)) return {w, receiver_of(w), true};
  const Vec2 world = engine_.camera().screen_to_world(pixels);
  GameObject* best = nullptr;
  int best_layer = std::numeric_limits<int>::min();
  for (GameObject* o : scene_objects_in_order(engine_.scene())) {
    for (const auto& c : o->components()) {
      auto* area = dynamic_cast<const PointerArea*>(c.get());
      if (!area || !area->enabled || !area->contains(world)) continue;
      const int layer = object_sorting_layer(*o);
      // With >= the object later in scene order wins among equal layers. The layer belongs to the
      // object, so one matching area is enough and the rest of its components are skipped.
      if (layer >= best_layer) {
        best = o;
        best_layer = layer;
      }
      break;
    }
  }
  return {best, receiver_of(best), false};
}

Input::PointerState& Input::state(int id) {
  for (auto& [pid, s] : pointers_)
    if (pid == id) return s;
  // Growing the vector may move its elements, so a reference from an earlier call must not be used
  // after a new id is added.
  pointers_.emplace_back(id, PointerState{});
  return pointers_.back().second;
}

PointerEvent Input::make_event(int id, const PointerState& s, Vec2 delta) const {
  PointerEvent e;
  e.pointer_id = id;
  e.screen_pos = s.pos;
  e.delta = delta;
  e.press_pos = s.press_pos;
  e.world_pos = engine_.camera().screen_to_world(s.pos);
  e.canvas_pos = engine_.ui().screen_to_canvas(s.pos);
  e.hovered = pick(s.pos).receiver;
  e.dragging = s.dragging;
  return e;
}

void Input::process() {
  for (auto& [id, s] : pointers_) s.frame_start = s.pos;
  pointer_frame_start_ = pointer_pos_;
  wheel_ = 0;
  pressed_.fill(false);
  text_.clear();
  quit_ = false;
  if (focus_ && !focus_->isActiveAndEnabled()) set_focus(nullptr);

  // The queue is emptied before handling, so events that a callback pushes wait for the next call
  // instead of joining the list being walked.
  std::vector<InputEvent> events = std::move(queue_);
  queue_.clear();
  if (!script_.empty()) {
    for (auto& e : script_.front()) events.push_back(std::move(e));
    script_.pop_front();
  }
  if (observer_) observer_(events);
  if (!events.empty()) engine_.ui().layout();  // hit tests need this frame's rects
  for (const InputEvent& e : events) handle(e);
  refresh_snapshot();
}

void Input::handle(const InputEvent& event) {
  std::visit(Overloaded{
                 [&](const PointerDown& e) {
                   mouse_seen_ = mouse_seen_ || e.id == 0;
                   pointer_down(e.id, e.pos);
                 },
                 [&](const PointerMove& e) {
                   mouse_seen_ = mouse_seen_ || e.id == 0;
                   pointer_move(e.id, e.pos);
                 },
                 [&](const PointerUp& e) { pointer_up(e.id, e.pos); },
                 [&](const Wheel& e) { wheel_event(e); },
                 [&](const KeyDown& e) {
                   // held_ lasts until KeyUp, pressed_ only until the next process call, so a key
                   // that goes down and up within one frame still shows as pressed.
                   held_[index(e.key)] = true;
                   pressed_[index(e.key)] = true;
                   if (focus_ && focus_->isActiveAndEnabled()) dynamic_cast<KeyboardFocus*>(focus_.get())->OnKeyInput(e.key);
                 },
                 [&](const KeyUp& e) { held_[index(e.key)] = false; },
                 [&](const TextEntered& e) {
                   const std::string clean = utf8::sanitize(e.utf8);
                   if (clean.empty()) return;
                   text_ += clean;
                   if (focus_ && focus_->isActiveAndEnabled()) dynamic_cast<KeyboardFocus*>(focus_.get())->OnTextInput(clean);
                 },
                 [&](const WindowResized& e) {
                   engine_.screen_width = std::max(1, e.width);
                   engine_.screen_height = std::max(1, e.height);
                 },
                 [&](const QuitRequested&) { quit_ = true; },
             },
             event);
}

void Input::pointer_down(int id, Vec2 pos) {
  if (state(id).down) pointer_up(id, state(id).pos);  // the release was lost; end that gesture first
  PointerState& s = state(id);
  const Vec2 frame_start = s.frame_start;
  s = PointerState{};
  s.down = true;
  s.pos = s.press_pos = pos;
  // A touch that begins this frame has not moved yet; the mouse keeps its frame start.
  s.frame_start = id == 0 ? frame_start : pos;
  pointer_pos_ = pos;
  const Pick p = pick(pos);
  s.press_target = p.receiver;
  s.drag_target = drag_receiver_of(p.hit);
  // Pressing anywhere but on the focused component's own object takes the focus away before
  // OnPointerDown runs, so a component pressed now can claim it in its callback.
  if (focus_ && (!p.receiver || &focus_->gameObject() != p.receiver)) set_focus(nullptr);
  deliver(p.receiver, make_event(id, s, {}), [](Component& c, const PointerEvent& e) { c.OnPointerDown(e); });
}

void Input::pointer_move(int id, Vec2 pos) {
  pointer_pos_ = pos;
  if (id != 0) {
    bool known = false;
    for (const auto& [pid, st] : pointers_) known = known || (pid == id && st.down);
    if (!known) return;  // a touch we never saw begin
  }
  PointerState& s = state(id);
  const Vec2 delta = pos - s.pos;
  s.pos = pos;
  if (!s.down) return;
  // The distance is measured from the press, not from the last move, and the flag stays set until
  // the next press: a finger that wanders off and returns no longer makes a click.
  if (!s.moved_past_threshold && distance(pos, s.press_pos) > drag_threshold) s.moved_past_threshold = true;
  if (!s.dragging && (s.moved_past_threshold || (drags_at_once(s.drag_target.get()) && delta.length_sq() > 0))) {
    s.dragging = true;
    if (GameObject* dt = s.drag_target.get()) {
      // The press receiver loses the pointer to the one that drags (a button inside a scroll view).
      if (s.press_target && s.press_target.get() != dt) {
        GameObject* pt = s.press_target.get();
        // Cleared before the call, so the later release neither repeats OnPointerUp nor makes a
        // click of it.
        s.press_target.reset();
        deliver(pt, make_event(id, s, delta), [](Component& c, const PointerEvent& e) { c.OnPointerUp(e); });
      }
      deliver(dt, make_event(id, s, delta), [](Component& c, const PointerEvent& e) { c.OnBeginDrag(e); });
    }
  }
  PointerState& after = state(id);  // callbacks never add pointers, but stay safe
  if (after.dragging && after.drag_target)
    deliver(after.drag_target.get(), make_event(id, after, delta), [](Component& c, const PointerEvent& e) { c.OnDrag(e); });
}

void Input::pointer_up(int id, Vec2 pos) {
  if (!state(id).down) {
    state(id).pos = pos;
    return;
  }
  // A release at a new position is first treated as a move, so the threshold, the drag start and
  // the last OnDrag are settled before the gesture ends.
  if (state(id).pos != pos) pointer_move(id, pos);
  PointerState& s = state(id);
  const Pick p = pick(pos);
  const PointerEvent e = make_event(id, s, {});
  Ref<GameObject> press = s.press_target;
  Ref<GameObject> drag = s.drag_target;
  const bool dragging = s.dragging;
  const bool click = !dragging && !s.moved_past_threshold && press && p.receiver == press.get();
  // The pointer's state is cleared before the callbacks, so pointer_held is already false inside
  // them; the targets live on in local weak handles.
  s.down = false;
  s.dragging = false;
  s.press_target.reset();
  s.drag_target.reset();
  if (press) deliver(press.get(), e, [](Component& c, const PointerEvent& ev) { c.OnPointerUp(ev); });
  if (click && press) deliver(press.get(), e, [](Component& c, const PointerEvent& ev) { c.OnPointerClick(ev); });
  if (dragging && drag) {
    PointerEvent end = e;
    end.dragging = true;
    deliver(drag.get(), end, [](Component& c, const PointerEvent& ev) { c.OnEndDrag(ev); });
  }
}

void Input::wheel_event(const Wheel& w) {
  pointer_pos_ = w.pos;
  Ui& ui = engine_.ui();
  GameObject* hit = ui.raycast(w.pos);
  if (!hit) {
    // Only turns outside the interface add up for the game; over a widget without a receiver they
    // are dropped, so the wheel does not reach the world through a panel.
    wheel_ += w.dy;
    return;
  }
  for (GameObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* r = dynamic_cast<WheelReceiver*>(c.get());
      if (!r || !c->isActiveAndEnabled()) continue;
      PointerState tmp;
      tmp.pos = tmp.press_pos = w.pos;
      PointerEvent e = make_event(0, tmp, {});
      e.target = o;
      r->OnScroll(e, w.dy);
      return;
    }
  }
}

void Input::refresh_snapshot() {
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const auto& p) { return p.first != 0 && !p.second.down; }),
                  pointers_.end());
  touches_.clear();
  for (const auto& [id, s] : pointers_)
    if (id != 0 && s.down) touches_.push_back(Touch{id, s.pos, s.pos - s.frame_start});
  pointer_delta_ = pointer_pos_ - pointer_frame_start_;

  GameObject* now = nullptr;
  // Hover belongs to the mouse alone: until a press or move of pointer 0 has arrived, or while a
  // finger is down, nothing is hovered.
  if (mouse_seen_ && touches_.empty()) now = receiver_of(engine_.ui().raycast(pointer_pos_));
  if (now != hovered_.get() || pointer_delta_ != Vec2{}) hover_seconds_ = 0;
  else hover_seconds_ += engine_.time.unscaledDeltaTime;
  hovered_ = now;
}

void Input::on_scene_unloaded() {
  hovered_.reset();
  hover_seconds_ = 0;
  pointers_.clear();
  touches_.clear();
  // Dropped without OnFocusLost, unlike in set_focus, and the pointers cleared above get no
  // release either; gestures simply end with the scene.
  focus_.reset();
}

}  // namespace platform
