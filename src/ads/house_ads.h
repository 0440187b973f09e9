// The stand-in advertisement network of the desktop build: it fills every placement with the
// house's own cards (a tip of the zone, or a trailer of a sector), loads them after a moment, and
// shows them full-screen with a countdown. A rewarded card earns its reward only when the
// countdown has run out; closing it early earns nothing.
#pragma once

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "ads/ads_provider.h"
#include "platform/handle.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

class HouseAdCard;

struct HouseAdsOptions {
  float init_seconds = 0.5f;  // the network's start
  float load_seconds = 1.5f;  // one advertisement's load
  float rewarded_seconds = 15;
  float interstitial_seconds = 5;
};

class HouseAdsProvider final : public AdsProvider {
 public:
  // Cards are built under `host` (a root canvas kept across scene loads).
  HouseAdsProvider(platform::Engine& engine, platform::GameObject* host, HouseAdsOptions options = {});
  ~HouseAdsProvider() override;

  void initialize(const AdsConfig& config, AdEventQueue& events) override;
  AdHandle load(AdPlacement placement, const std::string& placement_id, const AdRequest& request) override;
  bool show(AdHandle ad) override;
  void destroy(AdHandle ad) override;
  void update(float unscaled_dt) override;
  bool showing() const override;

  // From now on, loads of `placement` fail (a network with nothing to fill it); tests and the
  // console use it.
  void set_fail_loads(AdPlacement placement, bool fail) { fail_[index_of(placement)] = fail; }
  bool fail_loads(AdPlacement placement) const { return fail_[index_of(placement)]; }
  // The network never answers its start (no connection).
  void set_unreachable(bool unreachable) { unreachable_ = unreachable; }
  const HouseAdsOptions& options() const { return options_; }

  // The card on the screen (placement, kind, seconds left, whether the reward is earned), or null.
  nlohmann::json describe_card() const;
  HouseAdCard* card() const;

 private:
  friend class HouseAdCard;
  struct Ad {
    AdPlacement placement;
    float load_left = 0;
    bool loaded = false;
    bool fail = false;
    std::string why;
  };
  void card_finished(AdHandle ad, AdPlacement placement);
  void card_closed(AdHandle ad, AdPlacement placement);

  platform::Engine& engine_;
  platform::Ref<platform::GameObject> host_;
  HouseAdsOptions options_;
  AdEventQueue* events_ = nullptr;
  float init_left_ = -1;  // < 0: no start under way
  bool unreachable_ = false;
  bool fail_[kAdPlacementCount] = {};
  std::map<AdHandle, Ad> ads_;
  AdHandle next_ = 1;
  platform::Ref<platform::GameObject> card_;
  // Cards outlive nothing, but a card's button may fire in the frame its network went away.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace karvell
