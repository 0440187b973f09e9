// The main menu's panels for "open", and the commands of the ads service's stand-in network.
#include "ads/ads_script.h"
#include "ads/house_ads.h"
#include "console/commands.h"
#include "console/console.h"
#include "menu/main_menu.h"
#include "menu/menu_panels.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/query.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "world/loader.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

namespace {

using Args = Console::Args;

// Shared by both advertisement commands; on failure it has already written the message with the
// accepted names, so they only return false.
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
  // The placement is read before the network is looked for, so a misspelt name is reported even
  // where no ads service runs.
  if (!read_placement(a[0], p, err)) return false;
  HouseAdsProvider* house = house_network(err);
  if (!house) return false;
  // Only switches failing on; no command here switches it off again.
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
  // Goes through the service and not through house_network, so it works with whichever provider is
  // in use.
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
  // An interstitial earns nothing and takes no callback. The final else is the in-game money
  // placement, the one left of the four names. The callback holds its own copy of the name because
  // it can run after this command's arguments are gone.
  if (p == AdPlacement::Interstitial) ads->ShowDefaultInterstitialAd();
  else if (p == AdPlacement::Turbo) ads->ShowRewardedTurboAd(said);
  else if (p == AdPlacement::MenuCredits) ads->ShowRewardedCreditAd(said);
  else ads->ShowRewarded5kAd(said);
  return true;
}

// The sidebar's buttons, by the names "open menu" takes.
bool open_menu_panel(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  // The panels belong to the main menu's object, so its absence is reported before the arguments
  // are even counted.
  mm_main_scripts* shell = mm_main_scripts::MainMenuClass.get();
  if (!shell) {
    err << "open menu: the main menu is not open\n";
    return false;
  }
  if (a.size() != 1) {
    err << "open menu: one of campaign, skirmish, group, mercenaries, settings, exit\n";
    return false;
  }
  const std::string& which = a[0];
  // A tap on the start screen comes first, as it does for a player.
  auto enter = [shell, &c] {
    // With block set the tap is skipped, along with its wait, and the command goes straight on to
    // the panel.
    if (shell->block) return;
    shell->TouchToPlay();
    // Its panel change plays out before the next panel is chosen.
    c.engine().run_for(0.2, c.frame_step);
  };
  // Each branch calls enter itself, so that an unknown name reaches the error below without having
  // tapped the start screen. The order within a branch is tap, panel, then the button's own
  // handler.
  if (which == "campaign") {
    enter();
    shell->OpenPanel(kPanelPlay);
    shell->press_company();
  } else if (which == "skirmish") {
    enter();
    shell->OpenPanel(kPanelPlay);
    shell->press_fastgame();
  } else if (which == "group") {
    enter();
    shell->OpenPanel(kPanelMyGroup);
    shell->press_mygroups();
  } else if (which == "mercenaries") {
    enter();
    shell->OpenPanel(kPanelMercenary);
    shell->press_mercanary();
  } else if (which == "settings") {
    enter();
    shell->OpenPanel(kPanelSettings);
    shell->press_settings();
  } else if (which == "exit") {
    // Exit has no OpenPanel call; its handler is all that is needed after the tap.
    enter();
    shell->press_exit_panel();
  } else {
    err << "open menu: no panel '" << which << "' (campaign, skirmish, group, mercenaries, settings, exit)\n";
    return false;
  }
  c.engine().step(c.frame_step);
  return true;
}

bool open_campaign_end(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!a.empty()) {
    err << "open campaign_end: no arguments\n";
    return false;
  }
  MainScript* msc = Loader::msc.get();
  // Both the main script and a loader with IdGame 1 are required, so a skirmish sector or the menu
  // is refused.
  if (!msc || !Loader::lngc || Loader::lngc->IdGame != 1) {
    err << "open campaign_end: no campaign sector is running\n";
    return false;
  }
  // This is the game's own handler for a captured zone and not a preview of the ending, so
  // whatever winning does to the running campaign happens here as well.
  msc->OnAllzoneCaptured();
  c.engine().step(c.frame_step);
  return true;
}

// Drags a finger across a widget (a scroll list) from its centre by DX, DY canvas units, the way
// a player scrolls a list to reach what lies beyond its edge.
bool swipe(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  float dx = 0, dy = 0;
  if (a.size() != 3) {
    err << "swipe: PATH DX DY (canvas units; DX < 0 moves the content left)\n";
    return false;
  }
  // Each distance must lie between -2000 and 2000. A bad DX stops the check, so only the first
  // mistake is reported.
  if (!read_float(a[1], -2000, 2000, dx, err, "swipe DX") || !read_float(a[2], -2000, 2000, dy, err, "swipe DY")) return false;
  platform::Engine& e = c.engine();
  // Layout is brought up to date first; otherwise the widget's centre could be taken from before
  // the latest change.
  e.ui().layout();
  platform::GameObject* w = platform::ui::find(e.scene(), a[0]);
  if (!w || !platform::ui::is_shown(w)) {
    err << "swipe: " << a[0] << " is not shown\n";
    return false;
  }
  const auto from = platform::ui::screen_center(e, w);
  if (!from) {
    err << "swipe: " << a[0] << " has no place on the screen\n";
    return false;
  }
  // Turns canvas units into screen pixels. At a scale of 1.5, DX -200 and DY 40 become a drag of
  // -300 across and -60 down, which is 60 pixels up the screen.
  const float scale = e.ui().scale();
  // Screen pixels run down where canvas units run up.
  e.input().drag(*from, *from + platform::Vec2{dx * scale, -dy * scale}, 12);
  // The drag is only lined up until this plays it, so the list has moved by the time the command
  // returns.
  c.play_scripted_input();
  return true;
}

bool to_menu(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!a.empty()) {
    err << "to-menu: no arguments\n";
    return false;
  }
  // Only starts the way to the menu: no frames are run here, so the scene is still the old one
  // when the command returns.
  if (!open_loading_screen(c.engine(), kLanguageSceneIndex)) {
    err << "to-menu: there is no loading screen\n";
    return false;
  }
  return true;
}

}  // namespace

void add_menu_commands(Console& c) {
  c.add_panel("menu", "campaign|skirmish|group|mercenaries|settings|exit",
              "in the main menu: the panel its side bar button opens (after the start screen's tap)", open_menu_panel);
  c.add_panel("campaign_end", "", "in a campaign sector: the campaign's ending, as winning the zone shows it", open_campaign_end);
  c.add("swipe", "PATH DX DY", "drags a finger from the widget's centre by DX, DY canvas units (scrolls a list)", swipe);
  c.add("to-menu", "", "leaves for the main menu through scene 0 behind the loading screen, as the pause menu does "
        "(run time after it: the way takes about 2 s)", to_menu);
  c.add("ads-fail", "PLACEMENT",
        "the stand-in ads network fails every later load of PLACEMENT (turbo, menu_credits, ingame_money, interstitial)",
        ads_fail);
  c.add("ads-show", "PLACEMENT", "shows the loaded advertisement of PLACEMENT without a reward of its own", ads_show);
}

}  // namespace karvell
