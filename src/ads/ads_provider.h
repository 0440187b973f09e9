// The seam between the rewarded-ads service and whatever network fills its placements: the four
// placements, the configuration the network is started with, the notifications it sends back and
// the queue that carries them to the main loop.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

enum class AdPlacement { Turbo, MenuCredits, IngameMoney, Interstitial };
inline constexpr int kAdPlacementCount = 4;
inline constexpr int index_of(AdPlacement p) { return static_cast<int>(p); }
// "turbo", "menu_credits", "ingame_money", "interstitial": the names the settings and the
// console use.
std::string_view placement_name(AdPlacement p);
bool placement_from_name(std::string_view name, AdPlacement& out);
inline constexpr bool is_rewarded(AdPlacement p) { return p != AdPlacement::Interstitial; }

// What the network is started with; the values come from the content's settings.
struct AdsConfig {
  std::string app_id;
  std::string placement_ids[kAdPlacementCount];
  std::vector<std::string> test_devices;
  // Left to the network's own default: the game does not declare itself child-directed or not.
  bool child_directed_set = false;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

// An advertisement the network made for one request; 0 is "none".
using AdHandle = uint64_t;

struct AdEvent {
  enum class Kind { Initialized, Loaded, LoadFailed, RewardEarned, Closed } kind = Kind::Initialized;
  AdPlacement placement = AdPlacement::Interstitial;
  AdHandle ad = 0;
  std::string message;  // why a load failed
};

// Notifications may be posted from any thread (a network's callbacks often arrive on its own);
// the service takes them on the main loop, once a frame, and only there do they change anything.
class AdEventQueue {
 public:
  void post(AdEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::deque<AdEvent> take_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<AdEvent> out;
    out.swap(events_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<AdEvent> events_;
};

// A network behind the service. Every answer comes back through the queue given to initialize.
class AdsProvider {
 public:
  virtual ~AdsProvider() = default;
  // Starts the network; it posts Initialized once it is ready (or never, when it cannot start).
  virtual void initialize(const AdsConfig& config, AdEventQueue& events) = 0;
  // Starts loading an advertisement for `placement`; it posts Loaded or LoadFailed for the
  // handle it returns.
  virtual AdHandle load(AdPlacement placement, const std::string& placement_id, const AdRequest& request) = 0;
  // Shows a loaded advertisement; false (and nothing posted) when it is not loaded. A rewarded
  // one posts RewardEarned when the player has watched it to the end, and Closed when it goes.
  virtual bool show(AdHandle ad) = 0;
  // Forgets an advertisement (a shown one, or one replaced by a new request).
  virtual void destroy(AdHandle ad) = 0;
  // Once a frame on the main loop, with real seconds: providers that live on the game's loop
  // (the stand-in) do their work here.
  virtual void update(float /*unscaled_dt*/) {}
  // Whether an advertisement is on the screen now.
  virtual bool showing() const { return false; }
};

}  // namespace karvell
