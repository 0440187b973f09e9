/*
 * Plays keyframed clips on an object and its children, and moves between them on triggers, flags
 * and clip ends. Update tries up to four transitions, advances the clock, then writes the sampled
 * tracks to their targets and runs the events whose times were reached. States are clip names
 * looked up when needed, so a state without a clip is legal: it animates nothing but can still be
 * left by a transition. Entering a state raises serial_, which is how running code learns that an
 * event callback has switched states and the old clip must stop.
 */
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/render/scene_renderers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

using Value = std::array<float, 4>;

template <class T, class F>
std::vector<AnimationClip::Key> make_keys(const std::vector<std::pair<float, T>>& keys, F to_value) {
  std::vector<AnimationClip::Key> out;
  for (const auto& [t, v] : keys) out.push_back({t, to_value(v)});
  // Stable, so keys with equal times keep the order given. Keys (0, 0), (1, 0), (1, 5), (2, 5)
  // therefore make a step: sample gives 0 at time 1 and 5 just after it.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

// Needs at least one key. Times outside the keys hold the first or last value, and because t is
// then below the last key's time, the search loop needs no bounds check.
Value sample(const AnimationClip::Track& track, float t) {
  const auto& k = track.keys;
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  size_t i = 1;
  while (k[i].time < t) ++i;
  const auto& a = k[i - 1];
  const auto& b = k[i];
  float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
  // Smoothstep: slow at both ends, unchanged at 0, 0.5 and 1. For example, f = 0.25 becomes 0.0625
  // * 2.5 = 0.156.
  if (track.ease == AnimationClip::Ease::Smooth) f = f * f * (3 - 2 * f);
  Value v;
  for (size_t c = 0; c < 4; ++c) v[c] = lerp(a.value[c], b.value[c], f);
  return v;
}

}  // namespace

AnimationClip& AnimationClip::position(std::string path, std::vector<std::pair<float, Vec2>> keys, Ease ease) {
  // A track without keys is not added, since sample reads the first and last key.
  if (!keys.empty())
    tracks.push_back({std::move(path), Property::Position, ease, make_keys(keys, [](Vec2 v) { return Value{v.x, v.y, 0, 0}; })});
  return *this;
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<std::pair<float, float>> keys, Ease ease) {
  if (!keys.empty())
    tracks.push_back({std::move(path), Property::Scale, ease, make_keys(keys, [](float v) { return Value{v, 0, 0, 0}; })});
  return *this;
}

AnimationClip& AnimationClip::alpha(std::string path, std::vector<std::pair<float, float>> keys, Ease ease) {
  if (!keys.empty())
    tracks.push_back({std::move(path), Property::Alpha, ease, make_keys(keys, [](float v) { return Value{v, 0, 0, 0}; })});
  return *this;
}

AnimationClip& AnimationClip::color(std::string path, std::vector<std::pair<float, Color>> keys, Ease ease) {
  if (!keys.empty())
    tracks.push_back(
        {std::move(path), Property::Color, ease, make_keys(keys, [](Color c) { return Value{c.r, c.g, c.b, c.a}; })});
  return *this;
}

AnimationClip& AnimationClip::event(float time, std::function<void()> fn) {
  events.push_back({time, std::move(fn)});
  // Events at the same time run in the order they were added, because the sort is stable and
  // fire_events collects them in list order.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  return *this;
}

AnimationClip& Animator::add_clip(std::string name, float duration, bool loop) {
  // Must come before the name is moved into the clip below.
  if (entry_.empty()) entry_ = name;
  AnimationClip c;
  c.name = std::move(name);
  // A negative duration becomes 0; such a clip shows its pose and ends in its first update.
  c.duration = std::max(0.0f, duration);
  c.loop = loop;
  clips_.push_back(std::move(c));
  return clips_.back();
}

// With duplicate names the clip added first wins.
AnimationClip* Animator::clip(const std::string& name) {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

// Transitions are tried in the order they were added, and the first that matches wins, so add the
// more urgent ones first.
void Animator::on_trigger(std::string from, std::string trigger, std::string to) {
  transitions_.push_back({std::move(from), std::move(to), Transition::Kind::Trigger, std::move(trigger), false});
}

void Animator::on_bool(std::string from, std::string flag, bool value, std::string to) {
  transitions_.push_back({std::move(from), std::move(to), Transition::Kind::Bool, std::move(flag), value});
}

void Animator::on_end(std::string from, std::string to) {
  transitions_.push_back({std::move(from), std::move(to), Transition::Kind::End, "", false});
}

void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::trigger_set(const std::string& name) const { return triggers_.count(name) != 0; }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Update caps the time of a non-looping clip at its duration, so the result rests at 1 after the
// end. A zero-length clip gives 1, and a state without a clip gives 0.
float Animator::normalized_time() const {
  for (const auto& c : clips_)
    if (c.name == state_) return c.duration > 0 ? time_ / c.duration : 1.0f;
  return 0;
}

void Animator::Play(const std::string& state) {
  enter(state);
  // Shows the first frame at once rather than at the next Update. Events at time 0 are not run
  // here; they wait for Update.
  if (const AnimationClip* c = clip(state)) apply(*c, 0);
}

void Animator::enter(const std::string& state) {
  state_ = state;
  time_ = 0;
  ended_ = false;
  // Raised even when the same state is entered again, so a restart from a callback is noticed too.
  ++serial_;
}

void Animator::Start() {
  // A state chosen through Play before Start is kept.
  if (state_.empty() && !entry_.empty()) Play(entry_);
}

bool Animator::try_transitions(bool at_end) {
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != state_) continue;
    // Without this, an any-state transition on a flag that stays true would restart its target
    // over and over.
    if (t.from.empty() && t.to == state_) continue;
    bool fire = false;
    switch (t.kind) {
      case Transition::Kind::Trigger: fire = trigger_set(t.param); break;
      // A flag that was never set reads as false, so a transition waiting for false fires without
      // any SetBool.
      case Transition::Kind::Bool: fire = GetBool(t.param) == t.value; break;
      case Transition::Kind::End: fire = at_end && !t.from.empty(); break;
    }
    if (!fire) continue;
    // The trigger is used up before the new state starts, so one SetTrigger causes one transition.
    // A trigger that matches nothing stays set for a later state.
    if (t.kind == Transition::Kind::Trigger) triggers_.erase(t.param);
    Play(t.to);
    return true;
  }
  return false;
}

// The lower bound is excluded, so an event at a frame boundary is not run again by the next frame;
// Update passes -1 to include events at 0. After a false result the caller must return without
// touching members, as the animator may be gone.
bool Animator::fire_events(const AnimationClip& clip, float from, float to) {
  const uint64_t serial = serial_;
  Ref<Animator> self(this);
  // Copies: a callback may replace the clip list or destroy this animator.
  std::vector<std::function<void()>> due;
  for (const auto& e : clip.events)
    if (e.time > from && e.time <= to) due.push_back(e.fn);
  for (auto& fn : due) {
    fn();
    // self is tested first because reading serial_ needs a living animator.
    if (!self || serial_ != serial) return false;
  }
  return true;
}

void Animator::Update() {
  // Covers an entry state that was not known yet when Start ran.
  if (state_.empty()) {
    if (entry_.empty()) return;
    Play(entry_);
  }
  // A few chained transitions per frame at most (trigger -> state whose bool sends it on).
  for (int i = 0; i < 4 && try_transitions(false); ++i) {
  }
  AnimationClip* c = clip(state_);
  if (!c) return;
  const float dt = (unscaled_time ? engine().time.unscaledDeltaTime : engine().time.deltaTime) * speed;
  // Tested after the transitions above, so a finished state can still be left by a trigger or
  // flag.
  if (ended_) return;
  const float before = time_;
  // Events exactly at 0 belong to the first frame of the state.
  const float from = before == 0 ? -1.0f : before;
  float now = before + dt;
  const uint64_t serial = serial_;
  // A looping clip of zero length must stay out of this branch: subtracting 0 would never bring
  // now below the duration.
  if (c->loop && c->duration > 0) {
    while (now >= c->duration) {
      if (!fire_events(*c, from, c->duration)) return;
      now -= c->duration;
      if (!fire_events(*c, -1.0f, now)) return;
    }
    if (!fire_events(*c, from, now)) return;
    time_ = now;
    apply(*c, time_);
    return;
  }
  now = std::min(now, c->duration);
  // Time and pose are set before the events run, so a callback at the end sees the final frame.
  time_ = now;
  apply(*c, time_);
  if (!fire_events(*c, from, now) || serial_ != serial) return;
  if (now >= c->duration) {
    // Must be set before the transitions are tried: entering a state clears it, and the reverse
    // order would mark the new state as ended.
    ended_ = true;
    try_transitions(true);
  }
}

void Animator::apply(const AnimationClip& c, float t) {
  for (const auto& track : c.tracks) {
    if (track.keys.empty()) continue;
    // The path is resolved again on each call, so children may be added or removed while a clip
    // plays; a missing one is skipped.
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
    if (!target) continue;
    const Value v = sample(track, t);
    switch (track.property) {
      case AnimationClip::Property::Position:
        if (auto* rt = target->GetComponent<RectTransform>()) rt->anchoredPosition = {v[0], v[1]};
        else target->localPosition = {v[0], v[1]};
        break;
      case AnimationClip::Property::Scale:
        target->localScale = v[0];
        break;
      case AnimationClip::Property::Alpha:
        if (target->GetComponent<RectTransform>()) {
          auto* g = target->GetComponent<CanvasGroup>();
          if (!g) g = target->AddComponent<CanvasGroup>();
          g->alpha = v[0];
        } else if (auto* s = target->GetComponent<SpriteRenderer>()) {
          s->color.a = v[0];
        }
        break;
      case AnimationClip::Property::Color: {
        const Color col{v[0], v[1], v[2], v[3]};
        if (auto* g = target->GetComponent<Graphic>()) g->color = col;
        else if (auto* s = target->GetComponent<SpriteRenderer>()) s->color = col;
        break;
      }
    }
  }
}

}  // namespace platform
