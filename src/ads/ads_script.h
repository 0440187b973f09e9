// Rewarded advertisements: the run's one ads service. It keeps one loaded advertisement per
// placement, says for each whether it is ready, shows it on request and runs the caller's reward
// action once the player has watched it to the end.
#pragma once

#include <functional>
#include <memory>

#include "ads/ads_provider.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Scene;
}

namespace karvell {

class Ads_Script : public platform::Component {
 public:
  // The one service of the run: the first one created, kept across scene loads; later ones
  // remove themselves at once. Reads empty when there is none.
  inline static platform::Ref<Ads_Script> Instance;

  // The network has answered its start and the four placements were requested.
  bool IsInitial = false;
  // Set before the first frame: the start is never completed on our side, so nothing is ever
  // requested or shown.
  bool IsBlockAds = false;

  // True only while a loaded advertisement of the placement waits.
  bool TurboRewardIsReady = false;
  bool RewardedMainmenuCreditIsReady = false;
  bool RewardIngame5kIsReady = false;
  bool InterIsReady = false;

  // The reward action of the last rewarded advertisement shown; run at most once per showing.
  std::function<void()> backfunction;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Configures the network and starts it; true. Calling it again while IsInitial is false starts
  // it again (the PDA does so when it opens).
  bool initialization();
  // The network's start is complete: unless IsBlockAds, IsInitial and the four requests
  // (interstitial, menu credits, in-game money, turbo).
  void HandleInitCompleteAction();
  AdRequest CreateAdRequest() const;

  void RequestTurboAd() { request_rewarded(AdPlacement::Turbo); }
  void RequestRewardCreditAd() { request_rewarded(AdPlacement::MenuCredits); }
  void RequestRewardIngame5kAd() { request_rewarded(AdPlacement::IngameMoney); }
  // Shows the placement's advertisement when one has loaded, with `rewardevent` as the reward
  // action, and requests the next one at once.
  void ShowRewardedTurboAd(std::function<void()> rewardevent) { show_rewarded(AdPlacement::Turbo, std::move(rewardevent)); }
  void ShowRewardedCreditAd(std::function<void()> rewardevent) { show_rewarded(AdPlacement::MenuCredits, std::move(rewardevent)); }
  void ShowRewarded5kAd(std::function<void()> rewardevent) { show_rewarded(AdPlacement::IngameMoney, std::move(rewardevent)); }

  void RequestDefaultInterstitialAd();
  // Only when it has loaded; it is not requested again afterwards.
  void ShowDefaultInterstitialAd();
  void DestroyDefaultInterstitialAd();

  // The ready flag of a placement.
  bool ready(AdPlacement p) const;
  // An advertisement covers the screen now.
  bool showing() const;
  AdsProvider* provider() const { return provider_.get(); }
  // Before the first frame only (tests put a network of their own in place).
  void set_provider(std::unique_ptr<AdsProvider> provider) { provider_ = std::move(provider); }
  AdsConfig config;

 private:
  void request_rewarded(AdPlacement p);
  void show_rewarded(AdPlacement p, std::function<void()> rewardevent);
  void set_ready(AdPlacement p, bool value);
  void take(const AdEvent& e);

  std::unique_ptr<AdsProvider> provider_;
  AdEventQueue events_;
  AdHandle current_[kAdPlacementCount] = {};
  AdHandle shown_ = 0;  // the rewarded advertisement on the screen, whose reward backfunction is
  bool duplicate_ = false;
};

// The run's ads service: made on a kept root object "Ads" (with the stand-in network and the
// content's identifiers) when there is none yet.
Ads_Script& ensure_ads_service(platform::Scene& scene);

// The dump section "ads".
void register_ads(platform::Engine& engine);

}  // namespace karvell
