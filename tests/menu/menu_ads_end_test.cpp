/*
 * Runs the menu's advertisements and the campaign's ending through a booted game, judging them by
 * stored credits, visible widgets and the world dump. The advertisement tests open the menu and
 * then step time past the offer check, the length of the card or the interstitial's mark. The
 * ending tests start a campaign with a known language, group and balance, open the ending from the
 * console and leave it by one of its two buttons.
 */
#include "kit/world_dump.h"
#include "menu/campaign_end.h"
#include "menu_fixture.h"
#include "persistence/game_start.h"
#include "platform/assets.h"
#include "platform/format.h"
#include "platform/ui/text.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/text_tables.h"

namespace karvell::testing {
namespace {

constexpr const char* kAdButton = "MainMenu/Shell/btn_watch_ad_500";
constexpr const char* kCardClose = "Ads/HouseAd/Box/btn_close";

// ---- the menu's advertisements -----------------------------------------------------------------

struct MenuAds : MenuTest {
  // The offer's check runs every 5 seconds once the menu has started.
  void wait_for_offer() {
    // Slightly more than one 5-second period, so a check has run whatever its phase.
    h.step_seconds(5.2);
    ASSERT_TRUE(h.is_shown(kAdButton));
  }
  float watch() { return house().options().rewarded_seconds; }
};

TEST_F(MenuAds, TheCreditAdvertisementWatchedToTheEndGivesAThousand) {
  open_menu();
  wait_for_offer();
  ASSERT_TRUE(press(kAdButton));
  EXPECT_FALSE(h.is_shown(kAdButton)) << "hidden while the card shows and the next one loads";
  // The margin of 0.3 s carries the card past its full length, so the reward is due: 2500 + 1000 =
  // 3500.
  h.step_seconds(watch() + 0.3);
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 3500);
  EXPECT_EQ(text(path(kShell, "money_plate/t_money")), "3.500 CRDT");
  ASSERT_TRUE(press(kCardClose));
  // Long enough to cross the 15-second mark as well, so both a second payment and an interstitial
  // would show up here.
  h.step_seconds(30);
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 3500) << "once per showing";
  EXPECT_FALSE(Ads_Script::Instance->showing()) << "asking for the reward in the first 15 s rules out the interstitial";
}

TEST_F(MenuAds, ClosingTheCardEarlyGivesNothing) {
  open_menu();
  wait_for_offer();
  ASSERT_TRUE(press(kAdButton));
  h.step_seconds(3);
  ASSERT_TRUE(press(kCardClose));
  // Waits a full card length after the early close, so a reward timer left running would pay
  // within this time and break the 2500 check.
  h.step_seconds(watch());
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 2500);
  EXPECT_TRUE(h.is_shown(kAdButton)) << "the next one loaded and the check shows it again";
}

TEST_F(MenuAds, ALoadFailureKeepsTheOfferHiddenForTheRun) {
  // The steps of open_menu are spelled out here because the load failure has to be set in between:
  // after the first scene has brought up the ads provider, but before the menu is reached.
  prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  prefs().SetInt(pref::policy_ok, 1);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  h.step_frames(1);
  house().set_fail_loads(AdPlacement::MenuCredits, true);
  reach_menu();
  ASSERT_TRUE(press("MainMenu/StartScreen/btn_touch"));
  // Covers at least two of the 5-second checks, so the button had its chances to appear.
  h.step_seconds(12);
  EXPECT_FALSE(h.is_shown(kAdButton));
  EXPECT_EQ(dump_world(h.engine())["menu"]["ad_button_shown"], false);
  EXPECT_FALSE(Ads_Script::Instance->RewardedMainmenuCreditIsReady);
}

TEST_F(MenuAds, TheInterstitialShowsOnceFifteenSecondsIn) {
  open_menu();
  // 14 s and then 1.5 s more put one look on either side of the 15-second mark.
  h.step_seconds(14);
  EXPECT_FALSE(Ads_Script::Instance->showing());
  h.step_seconds(1.5);
  ASSERT_TRUE(Ads_Script::Instance->showing());
  EXPECT_EQ(dump_world(h.engine())["ads"]["showing"]["placement"], "interstitial");
  h.step_seconds(house().options().interstitial_seconds + 0.5);
  EXPECT_FALSE(Ads_Script::Instance->showing());
  h.step_seconds(40);
  EXPECT_FALSE(Ads_Script::Instance->showing()) << "never again in the run";
}

// ---- the campaign ending -----------------------------------------------------------------------

struct Ending : MenuTest {
  void start(int lang, int group) {
    prefs().SetInt(pref::lang_id, lang);
    // A known balance, so that the payout can be read exactly: 700 + 50000 = 50700.
    prefs().SetInt(pref::pfmn, 700);
    NewCampaign c;
    c.group = group;
    const SectorStart s = prepare_new_campaign(h.engine(), c);
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_TRUE(h.load_scene(s.scene));
    h.step_frames(2);
    ASSERT_TRUE(run("open campaign_end")) << err.str();
  }
  // Builds the expected text from the content: line number group, counted from zero, of that
  // language's endings.txt, in upper case by that language's rules, as the panel shows it.
  std::string ending(const char* lang, int group) {
    const auto lines = split_lines(read_text_file(h.engine().assets().content_dir(), lang, "endings.txt"));
    return platform::upper(line_at(lines, static_cast<size_t>(group)), lang);
  }
};

TEST_F(Ending, TheEndingSpeaksThePlayersLanguageAndPaysFiftyThousand) {
  start(pref::kLangEnglish, 4);
  auto* end = h.scene().FindObjectOfType<Karvell_GameOwerPanel_Scripts>();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->t_end_text->text, ending("en", 4));
  EXPECT_EQ(end->t_win_label->text, "THE ZONE IS YOURS");
  EXPECT_EQ(end->t_btn_to_menu->text, "TO MENU");
  EXPECT_EQ(end->t_btn_continouns->text, "CONTINUE");
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 50700);
  EXPECT_EQ(h.engine().time.timeScale, 0.0f) << "the game waits for the player";
  end->Prss_Contunue();
  h.step_frames(1);
  // The speed comes back from the loader's stored TimScale, so the test compares with that and not
  // with a fixed 1.
  EXPECT_EQ(h.engine().time.timeScale, static_cast<float>(Loader::lngc->TimScale));
  EXPECT_EQ(h.scene().FindObjectOfType<Karvell_GameOwerPanel_Scripts>(), nullptr);
}

TEST_F(Ending, InRussianTheRussianEndingOfTheGroupAndTheWayBackToTheMenu) {
  start(pref::kLangRussian, 7);
  auto* end = h.scene().FindObjectOfType<Karvell_GameOwerPanel_Scripts>();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->t_end_text->text, ending("ru", 7));
  // Guards against a Russian file that merely repeats the English line, which would let the check
  // above pass in the wrong language.
  EXPECT_NE(end->t_end_text->text, ending("en", 7));
  end->Press_to_Menu();
  h.step_seconds(3);
  EXPECT_EQ(h.engine().scene_name(), kMainMenuScene);
}

}  // namespace
}  // namespace karvell::testing
