/*
 * Steps the advertisement service through a test harness and checks its ready flags, its reward
 * callbacks and the card on the screen. The fixture's cases use the house network, which the
 * service makes in its first frame, and the last case puts in a network that answers from threads.
 * A ready flag goes up when a load is answered and down when the advertisement is shown. Waits are
 * chosen to outlast the start, a load or a countdown, so that a late or unwanted effect would be
 * seen.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/ads_script.h"
#include "ads/house_ads.h"
#include "harness/harness.h"
#include "kit/world_dump.h"
#include "platform/input.h"
#include "platform/ui/query.h"
#include "platform/prefs.h"
#include "persistence/pref_keys.h"

namespace karvell::testing {
namespace {

// Start (0.5 s) and one load (1.5 s) of the stand-in network, with a little to spare.
constexpr double kUntilLoaded = 2.2;

struct Ads : ::testing::Test {
  Harness h{3};
  Ads_Script* ads = nullptr;
  void SetUp() override {
    register_ads(h.engine());
    // No frame runs after this, so a test can still block the advertisements or change the config
    // before the service starts.
    ads = &ensure_ads_service(h.scene());
  }
  // May step a frame, so a first call also starts the service. The cast fits only the house
  // network, so a test that sets another provider can't use this.
  HouseAdsProvider& house() {
    if (!ads->provider()) h.step_frames(1);  // the network is made in the first frame
    return *dynamic_cast<HouseAdsProvider*>(ads->provider());
  }
  bool all_ready() const {
    return ads->TurboRewardIsReady && ads->RewardedMainmenuCreditIsReady && ads->RewardIngame5kIsReady && ads->InterIsReady;
  }
  // Not the opposite of all_ready(): with some placements ready and others not, both are false.
  bool none_ready() const {
    return !ads->TurboRewardIsReady && !ads->RewardedMainmenuCreditIsReady && !ads->RewardIngame5kIsReady && !ads->InterIsReady;
  }
};

TEST_F(Ads, TheFirstServiceWinsAndLivesAcrossScenes) {
  EXPECT_EQ(&ensure_ads_service(h.scene()), ads);
  platform::GameObject* second = h.scene().Create("Ads2");
  // The Ref turns empty when the object is destroyed, which a plain pointer couldn't show.
  platform::Ref<platform::GameObject> late = second;
  second->AddComponent<Ads_Script>();
  h.step_frames(1);
  EXPECT_EQ(Ads_Script::Instance.get(), ads);
  EXPECT_FALSE(late) << "a later service removes itself";

  h.engine().register_scene(4, "Other", [](platform::Engine& e) { e.scene().Create("other"); });
  ASSERT_TRUE(h.load_scene(4));
  EXPECT_EQ(Ads_Script::Instance.get(), ads);
}

TEST_F(Ads, PlacementsLoadAMomentAfterTheStart) {
  h.step_frames(1);
  // The check at 0.7 s needs this: the start is done at 0.5 s, so a load of 0.2 s or less could
  // already be finished by then.
  ASSERT_TRUE(house().options().load_seconds > 0.5f);
  EXPECT_FALSE(ads->IsInitial);
  h.step_seconds(0.7);
  EXPECT_TRUE(ads->IsInitial);
  EXPECT_TRUE(none_ready()) << "requested, still loading";
  // Brings the total to 2.2 s, past the 2.0 s that the start and one load take.
  h.step_seconds(kUntilLoaded - 0.7);
  EXPECT_TRUE(all_ready());
  EXPECT_FALSE(ads->showing());
}

TEST_F(Ads, BlockedAdsNeverRequestOrShowAnything) {
  // Set before the first frame, so the service is blocked from its start. The 5 s that follow
  // would otherwise be enough for every placement to load.
  ads->IsBlockAds = true;
  h.step_seconds(5);
  EXPECT_FALSE(ads->IsInitial);
  EXPECT_TRUE(none_ready());
  bool granted = false;
  ads->ShowRewardedCreditAd([&] { granted = true; });
  ads->ShowDefaultInterstitialAd();
  h.step_seconds(20);
  EXPECT_FALSE(ads->showing());
  EXPECT_FALSE(granted);
}

TEST_F(Ads, AWatchedAdvertisementGrantsItsRewardOnceAndAClosedOneNothing) {
  h.step_seconds(kUntilLoaded);
  ASSERT_TRUE(ads->RewardedMainmenuCreditIsReady);
  const float watch = house().options().rewarded_seconds;

  int watched = 0;
  ads->ShowRewardedCreditAd([&] { ++watched; });
  EXPECT_TRUE(ads->showing());
  EXPECT_FALSE(ads->RewardedMainmenuCreditIsReady) << "right after the show, the next one is still loading";
  h.engine().time.timeScale = 0;  // a paused game behind the card: the countdown runs on real time
  // Stops half a second before the end, and the next step goes half a second past it: for a 15 s
  // countdown, 14.5 s and then 15.5 s.
  h.step_seconds(watch - 0.5);
  EXPECT_EQ(watched, 0) << "not before the end";
  h.step_seconds(1);
  EXPECT_EQ(watched, 1);
  ASSERT_TRUE(h.tap_widget("Ads/HouseAd/Box/btn_close"));
  h.step_frames(2);
  EXPECT_FALSE(ads->showing());
  EXPECT_EQ(watched, 1) << "closing after the end grants nothing more";
  EXPECT_TRUE(ads->RewardedMainmenuCreditIsReady) << "the next one loaded meanwhile";

  int skipped = 0;
  ads->ShowRewardedCreditAd([&] { ++skipped; });
  h.step_seconds(watch / 2);
  ASSERT_TRUE(h.tap_widget("Ads/HouseAd/Box/btn_close"));
  // Waits a whole countdown after closing halfway, so a countdown that kept running behind the
  // closed card would show up as a reward.
  h.step_seconds(watch);
  EXPECT_FALSE(ads->showing());
  EXPECT_EQ(skipped, 0) << "closed early: no reward";
  EXPECT_EQ(watched, 1);
}

TEST_F(Ads, ALoadFailureLeavesThePlacementUnavailableForTheRun) {
  // Early enough to catch the first load: house() has stepped one frame, and the loads are
  // requested only after the 0.5 s start.
  house().set_fail_loads(AdPlacement::Turbo, true);
  h.step_seconds(kUntilLoaded);
  EXPECT_FALSE(ads->TurboRewardIsReady);
  EXPECT_TRUE(ads->RewardIngame5kIsReady) << "the other placements are not touched";
  house().set_fail_loads(AdPlacement::Turbo, false);  // the network would fill it now, but nobody asks
  // Twenty times the length of a load, so a retry would have raised the flag by now.
  h.step_seconds(30);
  EXPECT_FALSE(ads->TurboRewardIsReady);
  bool granted = false;
  ads->ShowRewardedTurboAd([&] { granted = true; });
  EXPECT_FALSE(ads->showing()) << "nothing loaded, nothing shown";
  h.step_seconds(30);
  EXPECT_FALSE(granted);
}

TEST_F(Ads, APlacementWithoutAnIdentifierFailsToLoad) {
  // Cleared before the first frame, so the load request already finds it empty. The Turbo check
  // below shows that the other placements go on.
  ads->config.placement_ids[index_of(AdPlacement::IngameMoney)].clear();
  h.step_seconds(kUntilLoaded);
  EXPECT_FALSE(ads->RewardIngame5kIsReady);
  EXPECT_TRUE(ads->TurboRewardIsReady);
}

// No frame is stepped: the settings are in place once the service exists. The identifiers only
// have to be non-empty, so other values don't break this test.
TEST_F(Ads, TheIdentifiersComeFromTheSettings) {
  for (int i = 0; i < kAdPlacementCount; ++i) EXPECT_FALSE(ads->config.placement_ids[i].empty()) << i;
  EXPECT_FALSE(ads->config.app_id.empty());
  EXPECT_EQ(ads->config.test_devices.size(), 2u);
  EXPECT_EQ(ads->CreateAdRequest().keywords, std::vector<std::string>{"game"});
}

TEST_F(Ads, TheInterstitialShowsOnceAndIsNotRequestedAgain) {
  // A show before the load is dropped, not queued: once the load is in, the interstitial is still
  // ready and has to be asked for again.
  ads->ShowDefaultInterstitialAd();
  EXPECT_FALSE(ads->showing()) << "not loaded yet: nothing happens";
  h.step_seconds(kUntilLoaded);
  ASSERT_TRUE(ads->InterIsReady);
  ads->ShowDefaultInterstitialAd();
  EXPECT_TRUE(ads->showing());
  EXPECT_FALSE(ads->InterIsReady);
  h.step_seconds(house().options().interstitial_seconds + 0.5);
  EXPECT_FALSE(ads->showing()) << "it closes itself at the end";
  // Far longer than one load, so a new request would have raised the flag again, as it does for
  // the rewarded placements.
  h.step_seconds(10);
  EXPECT_FALSE(ads->InterIsReady);
  ads->ShowDefaultInterstitialAd();
  EXPECT_FALSE(ads->showing());
}

TEST_F(Ads, TheBackKeyClosesTheCardWithoutReward) {
  h.step_seconds(kUntilLoaded);
  bool granted = false;
  ads->ShowRewarded5kAd([&] { granted = true; });
  ASSERT_TRUE(ads->showing());
  h.engine().input().press_key(platform::Key::Escape);
  h.step_frames(2);
  EXPECT_FALSE(ads->showing());
  // Outlasts the countdown, so a reward that was only delayed by the back key would be caught.
  h.step_seconds(20);
  EXPECT_FALSE(granted);
}

TEST_F(Ads, TheCardSpeaksThePlayersLanguage) {
  h.engine().prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  h.step_seconds(kUntilLoaded);
  ads->ShowRewardedTurboAd([] {});
  EXPECT_EQ(h.text("Ads/HouseAd/Box/t_header"), "ADVERTISEMENT");
  EXPECT_EQ(h.text("Ads/HouseAd/Box/btn_close"), "SKIP WITHOUT REWARD");
  // Relies on a rewarded countdown of 15 s; another length in the options changes this text.
  EXPECT_EQ(h.text("Ads/HouseAd/Box/t_status"), "REWARD IN 0:15");
  const nlohmann::json d = dump_world(h.engine())["ads"];
  EXPECT_EQ(d["showing"]["placement"], "turbo");
  EXPECT_EQ(d["showing"]["reward_earned"], false);
  // Passing the end of the countdown turns the skip button into a plain close button, since there
  // is no longer a reward to lose.
  h.step_seconds(house().options().rewarded_seconds + 0.2);
  EXPECT_EQ(h.text("Ads/HouseAd/Box/btn_close"), "CLOSE");
  EXPECT_EQ(platform::ui::plain_text_of(h.find("Ads/HouseAd/Box/t_status")), "REWARD EARNED");
}

// A network whose answers come from a thread of its own, as a real one's do.
class ThreadedProvider final : public AdsProvider {
 public:
  // Borrowed from the service in initialize(), which has to run before load() posts to it.
  AdEventQueue* q = nullptr;
  void initialize(const AdsConfig&, AdEventQueue& events) override {
    q = &events;
    // Joined at once: the post comes from another thread, yet it is in the queue before the call
    // returns, so the test doesn't depend on timing.
    std::thread([this] { q->post({AdEvent::Kind::Initialized, AdPlacement::Interstitial, 0, {}}); }).join();
  }
  AdHandle load(AdPlacement p, const std::string&, const AdRequest&) override {
    const AdHandle ad = next++;
    std::thread([this, p, ad] { q->post({AdEvent::Kind::Loaded, p, ad, {}}); }).join();
    return ad;
  }
  // Accepts the show and reports nothing, so the only reward events are those the test posts.
  bool show(AdHandle) override { return true; }
  void destroy(AdHandle) override {}
  AdHandle next = 1;
};

TEST(AdsThreads, AnswersFromAnotherThreadTakeEffectOnTheMainLoop) {
  Harness h;
  Ads_Script& ads = ensure_ads_service(h.scene());
  auto provider = std::make_unique<ThreadedProvider>();
  ThreadedProvider* raw = provider.get();
  // Set before the first frame, in which the service would otherwise make its own network.
  ads.set_provider(std::move(provider));
  h.step_frames(1);  // Start: the start's answer is queued, then taken in this frame's Update
  EXPECT_TRUE(ads.IsInitial);
  EXPECT_FALSE(ads.TurboRewardIsReady) << "requested in this frame; its answer waits for the next";
  h.step_frames(1);
  EXPECT_TRUE(ads.TurboRewardIsReady && ads.InterIsReady && ads.RewardIngame5kIsReady && ads.RewardedMainmenuCreditIsReady);

  // A reward reported twice, or for an advertisement not on the screen, runs nothing more.
  int rewards = 0;
  ads.ShowRewardedTurboAd([&] { ++rewards; });
  // `next` is one past the newest handle. With four loads at the start (1 to 4) and the
  // replacement as 5, `next` is 6 and this gives 4, which is the shown one only while Turbo is
  // requested last at the start.
  const AdHandle shown = raw->next - 2;  // the show requested the next one at once
  raw->q->post({AdEvent::Kind::RewardEarned, AdPlacement::Turbo, shown, {}});
  raw->q->post({AdEvent::Kind::RewardEarned, AdPlacement::Turbo, shown, {}});
  // This handle belongs to the replacement, which is loaded but not on the screen.
  raw->q->post({AdEvent::Kind::RewardEarned, AdPlacement::Turbo, raw->next - 1, {}});
  EXPECT_EQ(rewards, 0) << "not before the main loop takes the answers";
  h.step_frames(1);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace karvell::testing
