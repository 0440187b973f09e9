#include "platform/engine.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/timings.h"

namespace platform {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(std::make_unique<SeededRandom>(options_.seed)),
      cosmetic_(std::make_unique<SeededRandom>(options_.seed ^ 0xC05E71C5ull)),
      hooks_(static_cast<size_t>(Phase::LateFrame) + 1),
      scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
  // Objects go before the services they may still hold handles into.
  scene_.reset();
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) services_.erase(*it);
}

void Engine::register_scene(int index, std::string name, SceneBuilder build) {
  scene_builders_[index] = SceneEntry{std::move(name), std::move(build)};
}

bool Engine::LoadScene(int index) {
  if (!scene_builders_.count(index)) {
    log::warn("no scene with index " + std::to_string(index));
    return false;
  }
  pending_load_ = index;
  return true;
}

bool Engine::LoadScene(const std::string& name) {
  for (const auto& [index, entry] : scene_builders_)
    if (entry.name == name) return LoadScene(index);
  log::warn("no scene named '" + name + "'");
  return false;
}

bool Engine::LoadSceneNow(int index) {
  if (!scene_builders_.count(index)) return false;
  perform_load(index);
  return true;
}

void Engine::perform_load(int index) {
  const double started = timing::now();
  pending_load_ = -1;
  scene_->unload_all_but_kept();
  // Calls scheduled by objects of the old scene die with them; ownerless ones go too, since
  // they were made for the scene that is gone.
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (!it->second.has_owner || it->second.owner.expired() || !*it->second.owner.lock()) {
      scheduled_due_.erase(it->first.second);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  by_owner_.clear();
  for (const auto& [key, s] : scheduled_)
    if (s.has_owner)
      if (auto token = s.owner.lock()) by_owner_[token.get()].push_back(key.second);
  for (auto key : service_order_) services_[key]->on_scene_unloaded();
  const auto& entry = scene_builders_.at(index);
  scene_index_ = index;
  scene_name_ = entry.name;
  entry.build(*this);
  ++scene_loads_;
  last_load_started_ = started;
  last_load_seconds_ = timing::now() - started;
}

void Engine::add_hook(Phase phase, std::function<void()> fn) {
  add_hook_until(phase, [fn = std::move(fn)] {
    fn();
    return false;
  });
}

void Engine::add_hook_until(Phase phase, std::function<bool()> fn) {
  hooks_[static_cast<size_t>(phase)].push_back(std::move(fn));
}

void Engine::run_hooks(Phase phase) {
  auto& list = hooks_[static_cast<size_t>(phase)];
  // A hook may add hooks: they are appended and run in this same pass. The list is a deque so
  // that appending never moves the hook that is running; finished ones go once the pass is over.
  std::vector<size_t> finished;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]()) finished.push_back(i);
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) list.erase(list.begin() + static_cast<long>(*it));
}

void Engine::step(float unscaled_dt) {
  unscaled_dt = std::clamp(unscaled_dt, 0.0f, time.maximumDeltaTime);
  time.unscaledDeltaTime = unscaled_dt;
  time.unscaledTime += unscaled_dt;
  time.deltaTime = unscaled_dt * std::max(0.0f, time.timeScale);
  time.time += time.deltaTime;
  ++time.frameCount;

  run_hooks(Phase::Input);

  fixed_accumulator_ += time.deltaTime;
  while (fixed_accumulator_ >= time.fixedDeltaTime) {
    fixed_accumulator_ -= time.fixedDeltaTime;
    scene_->run_fixed_update();
    run_hooks(Phase::FixedUpdate);
  }

  scene_->run_update();
  run_hooks(Phase::Update);
  run_hooks(Phase::Simulate);
  run_hooks(Phase::Triggers);
  run_scheduled();
  run_hooks(Phase::Delayed);
  scene_->reclaim_destroyed();
  run_hooks(Phase::Destroy);
  if (pending_load_ >= 0) perform_load(pending_load_);
  run_hooks(Phase::LateFrame);
}

void Engine::run_for(double seconds, float dt) {
  const double end = time.unscaledTime + seconds - 1e-9;
  while (time.unscaledTime < end) step(dt);
}

uint64_t Engine::schedule(const Tracked* owner, float delay, std::function<void()> fn, float interval) {
  const uint64_t seq = next_seq_++;
  const double due = time.time + std::max(0.0f, delay);
  Scheduled s;
  if (owner) s.owner = owner->token();
  s.has_owner = owner != nullptr;
  s.interval = interval;
  s.fn = std::move(fn);
  scheduled_.emplace(ScheduleKey{due, seq}, std::move(s));
  scheduled_due_[seq] = due;
  if (owner) {
    auto& mine = by_owner_[owner->token().get()];
    // Now and then the calls that ran or went are dropped from the list, so it stays short.
    if (mine.size() >= 32 && (mine.size() & (mine.size() - 1)) == 0)
      std::erase_if(mine, [this](uint64_t q) { return !scheduled_due_.count(q); });
    mine.push_back(seq);
  }
  return seq;
}

void Engine::cancel_scheduled(const Tracked* owner) {
  if (!owner) return;
  auto it = by_owner_.find(owner->token().get());
  if (it == by_owner_.end()) return;
  // A repeating call running now is waiting in pending_repeats_; without its due entry it is not
  // put back.
  for (uint64_t seq : it->second) cancel_scheduled_id(seq);
  by_owner_.erase(it);
}

void Engine::cancel_scheduled_id(uint64_t id) {
  auto due = scheduled_due_.find(id);
  if (due == scheduled_due_.end()) return;
  scheduled_.erase(ScheduleKey{due->second, id});
  scheduled_due_.erase(due);
}

size_t Engine::scheduled_count() const { return scheduled_.size(); }

void Engine::run_scheduled() {
  // Only calls scheduled before this phase began run now; one scheduled from inside a call with
  // no delay waits for the next frame, so a chain can never spin within a frame. Repeating calls
  // run at most once per frame.
  const uint64_t limit = next_seq_;
  auto& repeats = pending_repeats_;
  repeats.clear();
  for (auto it = scheduled_.begin(); it != scheduled_.end() && it->first.first <= time.time;) {
    if (it->first.second >= limit) { ++it; continue; }
    const ScheduleKey key = it->first;
    Scheduled s = std::move(it->second);
    scheduled_.erase(it);
    scheduled_due_.erase(key.second);
    if (s.has_owner) {
      auto locked = s.owner.lock();
      if (!locked || !*locked) { it = scheduled_.lower_bound(key); continue; }
    }
    if (s.interval > 0.0f) {
      // The repeat keeps its id so that cancel_scheduled_id keeps working.
      Scheduled again{s.owner, s.has_owner, s.interval, s.fn};
      repeats.emplace_back(ScheduleKey{key.first + s.interval, key.second}, std::move(again));
      scheduled_due_[key.second] = key.first + s.interval;
    }
    s.fn();
    it = scheduled_.lower_bound(key);
  }
  for (auto& [key, s] : repeats)
    if (scheduled_due_.count(key.second) && scheduled_due_[key.second] == key.first) scheduled_.emplace(key, std::move(s));
  repeats.clear();
}

}  // namespace platform
