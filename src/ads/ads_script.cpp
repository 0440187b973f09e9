/*
 * Keeps an advertisement requested for each placement and passes a reward to the game once it has
 * been earned. ensure_ads_service creates the single instance, Start hands the configuration to
 * the provider, and the provider answers through a queue that Update empties into take. current_
 * holds the newest handle of each placement and shown_ the rewarded advertisement on the screen;
 * comparing an event's handle with these two decides whether it still counts. The ready flags are
 * raised only by a Loaded event, and IsBlockAds holds back new requests.
 */
#include "ads/ads_script.h"

#include "ads/house_ads.h"
#include "kit/world_dump.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui.h"
#include "world/content_store.h"

namespace karvell {

namespace {

constexpr int kAdsCanvasOrder = 20000;  // above the loading screen and every panel

AdsConfig config_from_content(platform::Engine& engine) {
  AdsConfig c;
  ContentStore& store = engine.service<ContentStore>();
  if (!store.ready()) return c;  // no identifiers: every load fails, and the buttons stay hidden
  const AdsSettings& s = store.content().settings.ads;
  c.app_id = s.app_id;
  c.placement_ids[index_of(AdPlacement::Turbo)] = s.placement_turbo;
  c.placement_ids[index_of(AdPlacement::MenuCredits)] = s.placement_menu_credits;
  c.placement_ids[index_of(AdPlacement::IngameMoney)] = s.placement_ingame_money;
  c.placement_ids[index_of(AdPlacement::Interstitial)] = s.placement_interstitial;
  c.test_devices = s.test_devices;
  return c;
}

}  // namespace

// The empty string after the switch is for a value outside the enumeration.
std::string_view placement_name(AdPlacement p) {
  switch (p) {
    case AdPlacement::Turbo: return "turbo";
    case AdPlacement::MenuCredits: return "menu_credits";
    case AdPlacement::IngameMoney: return "ingame_money";
    case AdPlacement::Interstitial: return "interstitial";
  }
  return "";
}

// Searches through placement_name, so the names stand in one place: "ingame_money" matches at i =
// 2. An unknown name leaves out untouched.
bool placement_from_name(std::string_view name, AdPlacement& out) {
  for (int i = 0; i < kAdPlacementCount; ++i)
    if (placement_name(static_cast<AdPlacement>(i)) == name) {
      out = static_cast<AdPlacement>(i);
      return true;
    }
  return false;
}

void Ads_Script::Awake() {
  if (Instance && Instance.get() != this) {
    // The flag makes Start, initialization and Update do nothing, should they still be called on
    // the object being destroyed.
    duplicate_ = true;
    scene().Destroy(&gameObject());
    return;
  }
  Instance = this;
  if (gameObject().parent()) gameObject().SetParent(nullptr);
  scene().KeepAcrossLoads(&gameObject());
}

void Ads_Script::Start() {
  if (duplicate_) return;
  initialization();
}

void Ads_Script::OnDestroy() {
  // A duplicate is destroyed too and must not clear the pointer to the real instance.
  if (Instance.get() == this) Instance.reset();
  if (provider_) {
    for (AdHandle& ad : current_)
      if (ad) provider_->destroy(ad);
    // show_rewarded puts a new request into current_ as soon as it shows an advertisement, so the
    // shown one is no longer found there and is released separately.
    if (shown_) provider_->destroy(shown_);
  }
}

// May be called again: the provider is created once but initialized each time. True does not mean
// ready; IsInitial becomes true only when the Initialized event is taken.
bool Ads_Script::initialization() {
  if (duplicate_) return true;
  if (!provider_) provider_ = std::make_unique<HouseAdsProvider>(engine(), &gameObject());
  provider_->initialize(config, events_);
  return true;
}

void Ads_Script::HandleInitCompleteAction() {
  // A second start (the PDA retries while the first is still on its way) completes only once.
  if (IsBlockAds || IsInitial) return;
  IsInitial = true;
  RequestDefaultInterstitialAd();
  RequestRewardCreditAd();
  RequestRewardIngame5kAd();
  RequestTurboAd();
}

AdRequest Ads_Script::CreateAdRequest() const { return AdRequest{{"game"}}; }

// The flags are separate members, so this switch and the one in ready() must name the same flag
// for each placement.
void Ads_Script::set_ready(AdPlacement p, bool value) {
  switch (p) {
    case AdPlacement::Turbo: TurboRewardIsReady = value; break;
    case AdPlacement::MenuCredits: RewardedMainmenuCreditIsReady = value; break;
    case AdPlacement::IngameMoney: RewardIngame5kIsReady = value; break;
    case AdPlacement::Interstitial: InterIsReady = value; break;
  }
}

bool Ads_Script::ready(AdPlacement p) const {
  switch (p) {
    case AdPlacement::Turbo: return TurboRewardIsReady;
    case AdPlacement::MenuCredits: return RewardedMainmenuCreditIsReady;
    case AdPlacement::IngameMoney: return RewardIngame5kIsReady;
    case AdPlacement::Interstitial: return InterIsReady;
  }
  return false;
}

bool Ads_Script::showing() const { return provider_ && provider_->showing(); }

void Ads_Script::request_rewarded(AdPlacement p) {
  if (!provider_ || IsBlockAds) return;
  // Lowered before the load, so nothing counts as ready until the new advertisement reports
  // Loaded.
  set_ready(p, false);
  AdHandle& slot = current_[index_of(p)];
  // The advertisement on the screen stays until it is closed; an unshown one is replaced.
  if (slot && slot != shown_) provider_->destroy(slot);
  // slot is a reference, so this stores the new handle in current_. If the old one is on the
  // screen, shown_ still keeps track of it.
  slot = provider_->load(p, config.placement_ids[index_of(p)], CreateAdRequest());
}

void Ads_Script::show_rewarded(AdPlacement p, std::function<void()> rewardevent) {
  if (!provider_ || IsBlockAds) return;
  backfunction = std::move(rewardevent);
  const AdHandle ad = current_[index_of(p)];
  // The provider is asked last and may still refuse; shown_ is set only if it agreed. If handle 5
  // is shown, shown_ becomes 5 and the request below puts, say, 6 into the slot.
  if (ad && ready(p) && !showing() && provider_->show(ad)) shown_ = ad;
  // Requested whether or not anything was shown, so a failed attempt also starts a fresh load.
  request_rewarded(p);
}

void Ads_Script::RequestDefaultInterstitialAd() {
  if (!provider_ || IsBlockAds) return;
  DestroyDefaultInterstitialAd();
  current_[index_of(AdPlacement::Interstitial)] =
      provider_->load(AdPlacement::Interstitial, config.placement_ids[index_of(AdPlacement::Interstitial)], CreateAdRequest());
}

// The handle is not put into shown_, as no reward hangs on it. It stays in current_ until the next
// request or an explicit destroy, and no replacement is loaded here.
void Ads_Script::ShowDefaultInterstitialAd() {
  const AdHandle ad = current_[index_of(AdPlacement::Interstitial)];
  if (!provider_ || !ad || !InterIsReady || showing()) return;
  if (provider_->show(ad)) InterIsReady = false;
}

// May be called with nothing loaded: handle 0 is skipped and the flag is simply lowered.
void Ads_Script::DestroyDefaultInterstitialAd() {
  AdHandle& ad = current_[index_of(AdPlacement::Interstitial)];
  if (provider_ && ad) provider_->destroy(ad);
  ad = 0;
  InterIsReady = false;
}

void Ads_Script::take(const AdEvent& e) {
  const AdHandle current = current_[index_of(e.placement)];
  switch (e.kind) {
    case AdEvent::Kind::Initialized: HandleInitCompleteAction(); break;
    case AdEvent::Kind::Loaded:
      // An answer for an advertisement that a newer request replaced changes nothing.
      if (e.ad == current) set_ready(e.placement, true);
      break;
    case AdEvent::Kind::LoadFailed:
      if (e.ad == current) {
        set_ready(e.placement, false);
        // The key contains the placement, so each placement has its own single warning however
        // often its loads fail.
        platform::log::warn_once(std::string("ads-fail-") + std::string(placement_name(e.placement)),
                                 "ads: the " + std::string(placement_name(e.placement)) + " advertisement did not load: " + e.message);
      }
      break;
    case AdEvent::Kind::RewardEarned:
      // shown_ is 0 when no rewarded advertisement is up, so the test for 0 keeps an event without
      // a handle from matching it.
      if (e.ad != 0 && e.ad == shown_ && backfunction) {
        // At most once per showing, even if the network reports the reward twice.
        auto reward = std::move(backfunction);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        backfunction = nullptr;
        // Cleared before the call, because the reward may itself show another advertisement, whose
        // state would otherwise be wiped afterwards.
        shown_ = 0;
        reward();
      }
      break;
    case AdEvent::Kind::Closed:
      // Still matching here means that no reward was handed out: the player closed it early, and
      // the callback is dropped.
      if (e.ad == shown_) {
        shown_ = 0;
        backfunction = nullptr;
      }
      // With 5 closed and 6 already loading, 5 is released. A closed interstitial is usually still
      // the current one and is kept for DestroyDefaultInterstitialAd.
      if (provider_ && e.ad != current) provider_->destroy(e.ad);
      break;
  }
}

void Ads_Script::Update() {
  if (duplicate_ || !provider_) return;
  // Updated before the queue is read, so what the provider posts in this call is handled in the
  // same frame. Events posted while handling wait for the next one.
  provider_->update(engine().time.unscaledDeltaTime);
  for (const AdEvent& e : events_.take_all()) take(e);
}

Ads_Script& ensure_ads_service(platform::Scene& scene) {
  // An existing service is returned as it is; the content's settings are not read again.
  if (Ads_Script::Instance) return *Ads_Script::Instance;
  platform::GameObject* root = scene.Create("Ads");
  root->AddComponent<platform::RectTransform>()->stretch();
  root->AddComponent<platform::Canvas>()->sort_order = kAdsCanvasOrder;
  auto* ads = root->AddComponent<Ads_Script>();
  // Must be set before Start runs, since Start hands the configuration to the provider.
  ads->config = config_from_content(scene.engine());
  return *ads;
}

void register_ads(platform::Engine& engine) {
  register_dump_section(engine, "ads", [](platform::Engine&) -> nlohmann::json {
    Ads_Script* ads = Ads_Script::Instance.get();
    // Without a service the section is null.
    if (!ads) return nullptr;
    nlohmann::json ready = nlohmann::json::object();
    for (int i = 0; i < kAdPlacementCount; ++i)
      ready[std::string(placement_name(static_cast<AdPlacement>(i)))] = ads->ready(static_cast<AdPlacement>(i));
    nlohmann::json out = {{"IsInitial", ads->IsInitial}, {"IsBlockAds", ads->IsBlockAds}, {"ready", ready}};
    // The cast gives null for a different provider or none at all, and "showing" is then null as
    // well.
    auto* house = dynamic_cast<HouseAdsProvider*>(ads->provider());
    out["showing"] = house ? house->describe_card() : nlohmann::json(nullptr);
    return out;
  });
  // Loads and countdowns follow real time; what a reward changes shows in the other sections.
  engine.service<WorldDumpSections>().exclude_from_hash("ads");
}

}  // namespace karvell
