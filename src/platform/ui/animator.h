// Animations built in code: clips that tween anchored positions, scales, alphas and colours of an
// object and its children, with events that call into the game at set times (at the end, most
// often), and a small state machine that moves between clips on named triggers, bool flags and
// clip ends. Transitions are immediate (no blending).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class AnimationClip {
 public:
  enum class Property {
    Position,  // RectTransform.anchoredPosition, or localPosition on a scene object
    Scale,     // localScale
    Alpha,     // CanvasGroup.alpha (added when missing), or a SpriteRenderer's alpha on a scene object
    Color,     // the colour of the Graphic (Image, Text) or SpriteRenderer
  };
  enum class Ease { Linear, Smooth };
  struct Key {
    float time;
    std::array<float, 4> value;
  };
  struct Track {
    std::string path;  // child path from the animated object; "" the object itself
    Property property;
    Ease ease = Ease::Linear;
    std::vector<Key> keys;  // in time order
  };
  struct Event {
    float time;
    std::function<void()> fn;
  };

  std::string name;
  float duration = 1;  // seconds
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;

  // Keys are (time, value) pairs, times in seconds.
  AnimationClip& position(std::string path, std::vector<std::pair<float, Vec2>> keys, Ease ease = Ease::Smooth);
  AnimationClip& scale(std::string path, std::vector<std::pair<float, float>> keys, Ease ease = Ease::Smooth);
  AnimationClip& alpha(std::string path, std::vector<std::pair<float, float>> keys, Ease ease = Ease::Linear);
  AnimationClip& color(std::string path, std::vector<std::pair<float, Color>> keys, Ease ease = Ease::Linear);
  // `fn` runs when the clip's time passes `time` (an event at the duration runs at the end).
  AnimationClip& event(float time, std::function<void()> fn);
  AnimationClip& on_end(std::function<void()> fn) { return event(duration, std::move(fn)); }
};

class Animator : public Component {
 public:
  // Run on real time: UI animations play while the game is paused.
  bool unscaled_time = true;
  float speed = 1;

  // The first clip added is the entry state unless set_entry names another.
  AnimationClip& add_clip(std::string name, float duration, bool loop = false);
  void set_entry(std::string state) { entry_ = std::move(state); }

  // Transitions; `from` "" means from any state (but never into the state it is already in).
  void on_trigger(std::string from, std::string trigger, std::string to);
  void on_bool(std::string from, std::string flag, bool value, std::string to);
  // When the clip of `from` has played to its end (non-looping clips).
  void on_end(std::string from, std::string to);

  // Triggers stay set until a transition uses them (or they are reset).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool trigger_set(const std::string& name) const;
  // Jumps straight into a state, from its start.
  void Play(const std::string& state);

  const std::string& current_state() const { return state_; }
  float state_time() const { return time_; }
  // Seconds since the current state began, over its clip's duration (beyond 1 once it ended).
  float normalized_time() const;
  AnimationClip* clip(const std::string& name);

  void Start() override;
  void Update() override;

 private:
  struct Transition {
    std::string from, to;
    enum class Kind { Trigger, Bool, End } kind;
    std::string param;
    bool value = false;
  };
  void enter(const std::string& state);
  bool try_transitions(bool at_end);
  void apply(const AnimationClip& clip, float t);
  // Runs events with time in (from, to]; false when the animator left the state or died meanwhile.
  bool fire_events(const AnimationClip& clip, float from, float to);

  std::deque<AnimationClip> clips_;  // a deque keeps returned clip references valid
  std::vector<Transition> transitions_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::string entry_;
  std::string state_;
  float time_ = 0;
  bool ended_ = false;
  uint64_t serial_ = 0;  // counts state entries, so a callback that changes state stops the old clip
};

}  // namespace platform
