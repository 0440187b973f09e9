// A game booted to its main menu, driven by the console's presses as a player's taps.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/ads_script.h"
#include "ads/house_ads.h"
#include "console/console.h"
#include "harness/harness.h"
#include "menu/main_menu.h"
#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "world/scenes.h"

namespace karvell::testing {

inline constexpr const char* kShell = "MainMenu/Shell";
inline constexpr const char* kSidebar = "MainMenu/Shell/Sidebar";
inline constexpr const char* kCampaign = "MainMenu/Shell/Content/PanelPlay/gamepanel_company";
inline constexpr const char* kSkirmish = "MainMenu/Shell/Content/PanelPlay/gamepanel_fastgame";
// The new-campaign group list (a scroll view; its cards and the settings are under "Content").
inline constexpr const char* kGroups = "MainMenu/Shell/Content/PanelPlay/gamepanel_company/area/panel_groups/list";
inline constexpr const char* kEditor = "MainMenu/Shell/Content/gamepanel_mygroup";
inline constexpr const char* kMercs = "MainMenu/Shell/Content/gamepanel_mercenary";
inline constexpr const char* kSettings = "MainMenu/Shell/Content/gamepanel_setting";

struct MenuTest : ::testing::Test {
  Harness h{5, /*with_game_scenes=*/true};
  Console console{h.engine()};
  std::ostringstream out, err;

  platform::Prefs& prefs() { return h.engine().prefs(); }
  mm_main_scripts& shell() { return *mm_main_scripts::MainMenuClass; }

  // Runs console commands; false (with the reason kept in err) when any failed.
  bool run(const std::string& line) { return console.run_line(line, out, err); }
  bool press(const std::string& path) { return run("press \"" + path + "\""); }
  std::string path(const char* base, const std::string& rest) { return std::string(base) + "/" + rest; }
  std::string text(const std::string& p) { return h.text(p); }

  // The menu as a returning player sees it: language and consent stored, the start screen
  // tapped (unless told otherwise), the campaign panel open.
  void open_menu(int lang = pref::kLangEnglish, bool consent = true, bool enter = true) {
    prefs().SetInt(pref::lang_id, lang);
    if (consent) prefs().SetInt(pref::policy_ok, 1);
    ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
    reach_menu();
    if (enter) {
      ASSERT_TRUE(press("MainMenu/StartScreen/btn_touch")) << err.str();
    }
  }
  // Steps until the menu scene has opened and played its opening.
  void reach_menu() {
    for (int i = 0; i < 600 && h.engine().scene_name() != kMainMenuScene; ++i) h.step_frames(1);
    ASSERT_EQ(h.engine().scene_name(), kMainMenuScene);
    h.step_seconds(0.8);
    ASSERT_TRUE(mm_main_scripts::MainMenuClass);
  }
  HouseAdsProvider& house() { return *dynamic_cast<HouseAdsProvider*>(Ads_Script::Instance->provider()); }
};

}  // namespace karvell::testing
