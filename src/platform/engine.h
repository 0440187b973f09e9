// The engine: the frame loop, the clock, the random sources, scene loading and the services.
// Services are created on first use and live as long as the engine; each one is reached through
// a typed accessor declared here and defined beside the service.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace platform {

class TriggerWorld;
class Navigation;
class Prefs;
class Files;
class Audio;
class Input;
class Camera;
class App;
class Ui;
class Assets;

struct EngineOptions {
  uint64_t seed = 1;
  std::filesystem::path data_dir;  // empty: the user's data folder (see Files)
  bool headless = true;
};

// Base of every engine service.
class Service {
 public:
  virtual ~Service() = default;
  // Called after the scene's objects were destroyed and before the next scene is built.
  virtual void on_scene_unloaded() {}
};

// Where in the frame a service hook runs. The order is the frame's order.
enum class Phase { Input, FixedUpdate, Update, Simulate, Triggers, Delayed, Destroy, LateFrame };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  Time time;
  Scene& scene() { return *scene_; }

  Random& random() { return *random_; }
  Random& cosmetic() { return *cosmetic_; }
  void set_random(std::unique_ptr<Random> r) { random_ = std::move(r); }
  void set_cosmetic_random(std::unique_ptr<Random> r) { cosmetic_ = std::move(r); }

  // Scenes are builders registered by index and name; a load happens at the end of the frame.
  using SceneBuilder = std::function<void(Engine&)>;
  void register_scene(int index, std::string name, SceneBuilder build);
  bool LoadScene(int index);
  bool LoadScene(const std::string& name);
  // Loads immediately (outside a frame: start-up and tests).
  bool LoadSceneNow(int index);
  int scene_index() const { return scene_index_; }
  const std::string& scene_name() const { return scene_name_; }
  int scene_count() const { return static_cast<int>(scene_builders_.size()); }
  // Scene loads so far; when the last one began (timing::now()) and how long its unloading and
  // building took (wall clock seconds).
  uint64_t scene_loads() const { return scene_loads_; }
  double last_load_started() const { return last_load_started_; }
  double last_load_seconds() const { return last_load_seconds_; }

  // One frame of `unscaled_dt` real seconds.
  void step(float unscaled_dt);
  // Frames of `dt` until `seconds` of real time have passed.
  void run_for(double seconds, float dt = 1.0f / 60.0f);

  // Delayed calls on game time. `owner` may be null (never cancelled) or any tracked object:
  // the call is dropped when the owner is gone by then. interval > 0 repeats.
  uint64_t schedule(const Tracked* owner, float delay, std::function<void()> fn, float interval = 0.0f);
  void cancel_scheduled(const Tracked* owner);
  void cancel_scheduled_id(uint64_t id);
  size_t scheduled_count() const;

  void add_hook(Phase phase, std::function<void()> fn);
  // Runs `fn` at that phase of every frame until it returns true, then drops it (development
  // starts that wait for a sector to be running, one-off set-ups).
  void add_hook_until(Phase phase, std::function<bool()> fn);

  template <class S>
  S& service();
  template <class S>
  S* find_service() const;

  TriggerWorld& triggers();
  Navigation& nav();
  Prefs& prefs();
  Files& files();
  Audio& audio();
  Input& input();
  Camera& camera();
  App& app();
  Ui& ui();
  Assets& assets();

  // Size of the drawable area in pixels; the backend sets it, headless runs keep 1600 x 900.
  int screen_width = 1600;
  int screen_height = 900;

 private:
  struct Scheduled {
    std::weak_ptr<Tracked*> owner;
    bool has_owner;
    float interval;
    std::function<void()> fn;
  };
  using ScheduleKey = std::pair<double, uint64_t>;  // due time, then order of scheduling
  void run_hooks(Phase phase);
  void run_scheduled();
  void perform_load(int index);

  EngineOptions options_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Random> cosmetic_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> service_order_;
  // A hook that returns true is done and is dropped after its phase.
  std::vector<std::deque<std::function<bool()>>> hooks_;
  std::unique_ptr<Scene> scene_;

  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  std::map<int, SceneEntry> scene_builders_;
  int scene_index_ = -1;
  std::string scene_name_;
  int pending_load_ = -1;
  uint64_t scene_loads_ = 0;
  double last_load_started_ = 0;
  double last_load_seconds_ = 0;

  std::map<ScheduleKey, Scheduled> scheduled_;
  std::unordered_map<uint64_t, double> scheduled_due_;  // seq -> due, to cancel by id
  // The calls each owner scheduled, by its token, so that destroying an object cancels its own
  // calls without a look at everyone else's; a call that ran or went may stay listed.
  std::unordered_map<const void*, std::vector<uint64_t>> by_owner_;
  std::vector<std::pair<ScheduleKey, Scheduled>> pending_repeats_;
  uint64_t next_seq_ = 1;
  double fixed_accumulator_ = 0.0;
};

template <class S>
S& Engine::service() {
  auto key = std::type_index(typeid(S));
  auto it = services_.find(key);
  if (it != services_.end()) return static_cast<S&>(*it->second);
  auto created = std::make_unique<S>(*this);
  S& ref = *created;
  services_.emplace(key, std::move(created));
  service_order_.push_back(key);
  return ref;
}

template <class S>
S* Engine::find_service() const {
  auto it = services_.find(std::type_index(typeid(S)));
  return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
}

}  // namespace platform
