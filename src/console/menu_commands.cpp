// The main menu's panels for "open", and the commands of the ads service's stand-in network.
#include "ads/ads_script.h"
#include "ads/house_ads.h"
#include "console/commands.h"
#include "console/console.h"
#include "platform/log.h"

namespace karvell {

namespace {

using Args = Console::Args;

bool read_placement(const std::string& word, AdPlacement& p, std::ostream& err) {
  if (placement_from_name(word, p)) return true;
  err << "no placement '" << word << "' (turbo, menu_credits, ingame_money, interstitial)\n";
  return false;
}

HouseAdsProvider* house_network(std::ostream& err) {
  Ads_Script* ads = Ads_Script::Instance.get();
  auto* house = ads ? dynamic_cast<HouseAdsProvider*>(ads->provider()) : nullptr;
  if (!house) err << "the ads service is not running on the stand-in network\n";
  return house;
}

bool ads_fail(Console&, const Args& a, std::ostream& out, std::ostream& err) {
  AdPlacement p{};
  if (a.size() != 1) {
    err << "ads-fail: one placement\n";
    return false;
  }
  if (!read_placement(a[0], p, err)) return false;
  HouseAdsProvider* house = house_network(err);
  if (!house) return false;
  house->set_fail_loads(p, true);
  out << "loads of " << a[0] << " fail from now on\n";
  return true;
}

bool ads_show(Console&, const Args& a, std::ostream&, std::ostream& err) {
  AdPlacement p{};
  if (a.size() != 1) {
    err << "ads-show: one placement\n";
    return false;
  }
  if (!read_placement(a[0], p, err)) return false;
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads) {
    err << "ads-show: there is no ads service\n";
    return false;
  }
  if (!ads->ready(p)) {
    err << "ads-show: no " << a[0] << " advertisement has loaded\n";
    return false;
  }
  // A look at the card: the reward only says that it was earned (later, so into the log).
  auto said = [name = a[0]] { platform::log::info("ads: reward earned: " + name); };
  if (p == AdPlacement::Interstitial) ads->ShowDefaultInterstitialAd();
  else if (p == AdPlacement::Turbo) ads->ShowRewardedTurboAd(said);
  else if (p == AdPlacement::MenuCredits) ads->ShowRewardedCreditAd(said);
  else ads->ShowRewarded5kAd(said);
  return true;
}

}  // namespace

void add_menu_commands(Console& c) {
  c.add("ads-fail", "PLACEMENT",
        "the stand-in ads network fails every later load of PLACEMENT (turbo, menu_credits, ingame_money, interstitial)",
        ads_fail);
  c.add("ads-show", "PLACEMENT", "shows the loaded advertisement of PLACEMENT without a reward of its own", ads_show);
}

}  // namespace karvell
