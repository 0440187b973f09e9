/*
 * Checks what survives a scene change and what does not. A loading screen has to outlive the scene
 * that opened it, load its target once and then go. The language screen has to lead on to the main
 * menu, whether it asked its question or not. The Loader's static references have to be empty once
 * a sector is left. Frames and seconds are stepped by hand through a Harness, with the state
 * looked at in between.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "startup_fixture.h"
#include "menu/language_screen.h"
#include "world/scene_reloader.h"
#include "sim/voice_pref.h"
#include "startup/sector_scene.h"

namespace karvell::testing {
namespace {

// Two nearly empty scenes replace the game's own, and `builds` goes up each time scene 5 is built,
// so a second load would read 2.
struct CountingScenes : ::testing::Test {
  Harness h;
  int builds = 0;
  void SetUp() override {
    h.engine().register_scene(0, "Start", [](platform::Engine& e) { e.scene().Create("start"); });
    h.engine().register_scene(5, "Target", [this](platform::Engine& e) {
      ++builds;
      e.scene().Create("target");
    });
    ASSERT_TRUE(h.load_scene(0));
  }
};

TEST_F(CountingScenes, LoadingScreenLoadsItsSceneOnceAndRemovesItselfThere) {
  h.engine().time.timeScale = 0;
  SceneReloader_Scripts* screen = open_loading_screen(h.engine(), 5);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(h.engine().time.timeScale, 1.0f) << "created, it sets the game speed to 1";
  // The Ref turns empty when its object is destroyed, so it can show at the end that the screen is
  // gone, which the plain `screen` pointer cannot.
  platform::Ref<platform::GameObject> object = &screen->gameObject();
  h.step_seconds(kLoadingFadeSeconds + 0.1);
  EXPECT_EQ(h.engine().scene_index(), 5);
  EXPECT_EQ(builds, 1);
  ASSERT_TRUE(object) << "it survives the scene change";
  h.engine().time.timeScale = 0;  // as a sector's start-up leaves it for a moment
  h.step_seconds(1);
  EXPECT_FALSE(object) << "end_loading removes it";
  EXPECT_EQ(h.engine().time.timeScale, 1.0f);
  EXPECT_EQ(builds, 1);
}

TEST_F(CountingScenes, ASecondLoadSceneCallDoesNothing) {
  SceneReloader_Scripts* screen = open_loading_screen(h.engine(), 5);
  screen->LoadScene();
  h.step_frames(1);
  ASSERT_EQ(builds, 1);
  // The target is built by now and the screen lives on in it, so the calls from here on try a
  // repeat after the load, not just before it.
  screen->LoadScene();
  h.step_frames(1);
  screen->LoadScene();
  h.step_frames(1);
  EXPECT_EQ(builds, 1);
}

struct LanguageScreen : ::testing::Test {
  Harness h{1, /*with_game_scenes=*/true};
};

TEST_F(LanguageScreen, FirstStartAsksAndStoresTheChoice) {
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  h.step_seconds(1.2);
  ASSERT_TRUE(h.is_shown("LoadScripts/buttons/btn_eng")) << "no language stored yet: the buttons show";
  ASSERT_TRUE(h.tap_widget("LoadScripts/buttons/btn_eng"));
  EXPECT_EQ(h.engine().prefs().GetInt(pref::lang_id), pref::kLangEnglish);
  h.step_seconds(2);
  EXPECT_EQ(h.engine().scene_name(), kMainMenuScene) << "the screen goes on to the main menu";
  EXPECT_EQ(h.find("LoadScripts"), nullptr) << "the screen removes itself at the end of its animation";
}

TEST_F(LanguageScreen, AStoredLanguageSkipsTheChoice) {
  h.engine().prefs().SetInt(pref::lang_id, pref::kLangRussian);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  h.step_seconds(0.7);
  EXPECT_FALSE(h.is_shown("LoadScripts/buttons/btn_eng"));
  h.step_seconds(2);
  EXPECT_EQ(h.engine().scene_name(), kMainMenuScene);
  EXPECT_EQ(h.engine().prefs().GetInt(pref::lang_id), pref::kLangRussian);
}

}  // namespace
}  // namespace karvell::testing

namespace karvell::testing {
namespace {

TEST(StaticReferences, LeavingASectorClearsThem) {
  StartedSector s;
  s.new_campaign();
  ASSERT_TRUE(Loader::lngc);
  ASSERT_TRUE(Loader::msc);
  ASSERT_NE(Loader::itmc, nullptr);
  ASSERT_TRUE(s.h.load_scene(kLanguageSceneIndex));
  EXPECT_FALSE(Loader::lngc);
  EXPECT_FALSE(Loader::msc);
  EXPECT_EQ(Loader::itmc, nullptr);
  EXPECT_FALSE(Loader::Voice);
}

}  // namespace
}  // namespace karvell::testing
