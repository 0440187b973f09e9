/*
 * Walks the menu from start to play and back as a player would, by presses, and then checks
 * preferences, loaded campaign state and save files. One test plays a whole console script from
 * disk and searches its printed output, while the others press step by step. Scene changes take
 * several frames, so time is stepped after a press that leaves a scene and before anything in the
 * next one is read.
 */
#include <fstream>
#include <iterator>

#include "menu_fixture.h"
#include "persistence/savefile_controller.h"
#include "sim/main_script.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// Reads the file in binary, so its bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which the caller has to check, as an empty script would otherwise run nothing.
std::string read_script(const char* name) {
  std::ifstream in(std::string(KARVELL_SOURCE_DIR) + "/tests/menu/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(MenuTest, AFirstStartWalksByPressesToANightCampaignAndBackToContinueIt) {
  const std::string script = read_script("first_start.script");
  ASSERT_FALSE(script.empty());
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  ASSERT_TRUE(console.run_script(script, out, err)) << err.str();
  // The script's output is kept as one text; the searches below look for single printed facts from
  // different moments of the run, while the checks after them read the final state.
  const std::string said = out.str();
  EXPECT_NE(said.find("mm_privacypanel/Box/btn_go\tbutton disabled"), std::string::npos) << "play waits for the toggle";
  EXPECT_NE(said.find("t_money\ttext\t\"2.500 CRDT\""), std::string::npos) << "a first start has 2.500 credits";
  EXPECT_NE(said.find("\"NO SAVES YET\""), std::string::npos);
  EXPECT_NE(said.find("\"time\": \"03:00\""), std::string::npos) << "a night campaign starts at 3:00";
  EXPECT_NE(said.find("\"WARDENS (LV. 1): CORDON GATE\""), std::string::npos) << "the menu continues the newest save";

  EXPECT_EQ(prefs().GetInt(pref::lang_id), pref::kLangEnglish);
  EXPECT_EQ(prefs().GetInt(pref::policy_ok), 1);
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 2500);
  EXPECT_EQ(prefs().GetInt(pref::IdGame), pref::kGameCampaign);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(Loader::lngc->IdGroup, 2);
  EXPECT_EQ(Loader::lngc->skill, 2);
  // The script ends in play, so the scene must be the one that belongs to the campaign's current
  // sector.
  EXPECT_EQ(h.engine().scene_index(), sector_scene_index(Loader::lngc->IdSector));
  const auto saves = SavefileController_scr::Instance->GetAllSavefilesPaths();
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(saves[0]), "new game Wardens");
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(saves[1]), "quicksave 0");
}

TEST_F(MenuTest, ConsentIsAskedOnceAndItsPlayButtonFollowsTheToggle) {
  // Stays on the start screen with no consent stored, which is what brings the panel up.
  open_menu(pref::kLangRussian, /*consent=*/false, /*enter=*/false);
  const std::string panel = "MainMenu/mm_privacypanel/Box/";
  EXPECT_EQ(text(panel + "t_title"), "ПОЛИТИКА КОНФЕДЕНЦИАЛЬНОСТИ");
  EXPECT_EQ(text(panel + "btn_language"), "EN");
  EXPECT_FALSE(press(panel + "btn_go")) << "disabled until agreed";
  ASSERT_TRUE(press(panel + "tgl_agree"));
  EXPECT_TRUE(h.is_interactable(panel + "btn_go"));
  ASSERT_TRUE(press(panel + "tgl_agree"));
  EXPECT_FALSE(h.is_interactable(panel + "btn_go")) << "off again: disabled again";
  // Flipping the toggle stores nothing. The key is written only once btn_go is pressed, so
  // quitting before that leaves the question open.
  EXPECT_FALSE(prefs().HasKey(pref::policy_ok));
  ASSERT_TRUE(press(panel + "tgl_agree"));
  ASSERT_TRUE(press(panel + "btn_go"));
  EXPECT_EQ(prefs().GetInt(pref::policy_ok), 1);
  h.step_seconds(0.5);
  EXPECT_EQ(h.find("MainMenu/mm_privacypanel"), nullptr);

  // Starts again from the language scene with the preferences kept, so the stored consent alone
  // decides whether the panel comes back.
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  reach_menu();
  h.step_seconds(1);
  EXPECT_EQ(h.find("MainMenu/mm_privacypanel"), nullptr) << "never shown again";
}

TEST_F(MenuTest, TheConsentPanelsLanguageSwitchReloadsTheMenuInTheOtherLanguage) {
  open_menu(pref::kLangEnglish, /*consent=*/false, /*enter=*/false);
  EXPECT_EQ(text("MainMenu/mm_privacypanel/Box/t_title"), "PRIVACY POLICY");
  ASSERT_TRUE(press("MainMenu/mm_privacypanel/Box/btn_language"));
  EXPECT_EQ(prefs().GetInt(pref::lang_id), pref::kLangRussian);
  // This step has to come before reach_menu: that loop ends as soon as the scene name is the
  // menu's, so without it the old menu could be taken for the new one.
  h.step_seconds(1);  // the loading screen takes the game to scene 0, which goes on to the menu
  reach_menu();
  h.step_seconds(1);
  EXPECT_EQ(text("MainMenu/mm_privacypanel/Box/t_title"), "ПОЛИТИКА КОНФЕДЕНЦИАЛЬНОСТИ");
  EXPECT_EQ(text("MainMenu/StartScreen/t_prompt"), "НАЖМИТЕ, ЧТОБЫ ВОЙТИ В ЗОНУ");
}

TEST_F(MenuTest, LeavingACampaignForTheMenuAndLoadingASaveFromTheList) {
  open_menu();
  ASSERT_TRUE(press(path(kCampaign, "btn_new_game")));
  // Started without choosing a group first, so the campaign gets group 0.
  ASSERT_TRUE(press(path(kGroups, "Content/panel_difficulty/btn_start"))) << err.str();
  h.step_seconds(3);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(Loader::lngc->IdGroup, 0);
  EXPECT_EQ(Loader::msc->hh, 5) << "by day a campaign starts at 5:00";
  // alpha is written before beta with a step between them, so in the list beta is entry_0 and
  // alpha entry_1.
  ASSERT_TRUE(run("save alpha; step 1; save beta; to-menu; step 3"));
  ASSERT_EQ(h.engine().scene_name(), kMainMenuScene);
  ASSERT_TRUE(press("MainMenu/StartScreen/btn_touch"));
  ASSERT_TRUE(press(path(kCampaign, "btn_load")));
  EXPECT_EQ(text(path(kCampaign, "area/panel_saves/list/Content/entry_0")), "beta") << "newest first";
  // Picks the older save on purpose: the newest is already current, so choosing it would not show
  // that the list selects anything.
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/list/Content/entry_1")));
  EXPECT_NE(text(path(kCampaign, "area/panel_saves/panel_preview/t_prev_name")).find("'alpha'"), std::string::npos);
  // Loading from the preview only makes the save current and brings back the info panel; the game
  // starts with btn_play there.
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/panel_preview/btn_prev_load")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_info/btn_play")));
  h.step_seconds(3);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(prefs().GetInt(pref::IdGame), pref::kGameCampaign);
  EXPECT_EQ(Loader::lngc->IdGroup, 0);
}

}  // namespace
}  // namespace karvell::testing
