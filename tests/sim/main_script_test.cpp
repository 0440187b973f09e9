/*
 * Checks what the main script holds once a sector has been set up, and how it handles volumes,
 * ambience and music. The audio tests register made-up clips through TestClips, so a clip outside
 * that list cannot play. Ambience depends on state beyond the script, namely Loader::Voice and the
 * cosmetic random source, and both must be set before ambientPlay is called.
 */
#include <gtest/gtest.h>

#include "persistence/pref_keys.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sim/main_methods.h"
#include "sim/voice_pref.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

// The rows fit locals / 3 + 4 in whole numbers with a ceiling of 15: 13 gives 4 + 4 = 8 and 32
// gives 10 + 4 = 14, while 40 would give 17 and stays at 15.
TEST(MainScriptCreation, MonsterLimitFollowsTheNumberOfLocals) {
  const struct {
    int locals, max;
  } cases[] = {{4, 5}, {5, 5}, {6, 6}, {13, 8}, {15, 9}, {32, 14}, {33, 15}, {40, 15}};
  for (const auto& c : cases) {
    SectorSetup setup;
    setup.locals = c.locals;
    SimSector s(setup);
    EXPECT_EQ(s.msc->MonsterMax, c.max) << c.locals;
  }
}

TEST(MainScriptCreation, HoldsItsChannelsGroupsAndDefaults) {
  SimSector s;
  EXPECT_TRUE(s.msc->AS_Fight && s.msc->AS_Replic && s.msc->AS_Music && s.msc->AS_Interface && s.msc->AS_Ambient);
  EXPECT_TRUE(s.msc->LineRender);
  ASSERT_EQ(s.msc->AllGC.size(), 11u);
  // Group numbers double as indexes into AllGC, and 0 is the player, so the order of the list
  // matters.
  for (int g = 0; g < 11; ++g) EXPECT_EQ(s.group(g).IdGroup, g);
  EXPECT_EQ(s.msc->HourToBlow, 5);
  EXPECT_EQ(s.msc->hourtoupdateanomal, 2);
  EXPECT_FLOAT_EQ(s.msc->TimGameMin, 5);
  EXPECT_EQ(s.msc->up_capturing, 20);
  EXPECT_EQ(s.msc->MessagesArray.size(), 25u);
}

// The first call runs without stored music volume and must leave 0.5 alone. Five different values
// follow, so that two swapped channels would be noticed.
TEST(MainScriptCreation, StoredVolumesReplaceThePresetsOnlyWhenTheyExist) {
  SimSector s;
  s.msc->AS_Music->volume = 0.5f;
  s.msc->SetVolumesetting();
  EXPECT_FLOAT_EQ(s.msc->AS_Music->volume, 0.5f);

  platform::Prefs& prefs = s.engine().prefs();
  prefs.SetFloat(pref::opt_vol_music, 0.1f);
  prefs.SetFloat(pref::opt_vol_fight, 0.2f);
  prefs.SetFloat(pref::opt_vol_replic, 0.3f);
  prefs.SetFloat(pref::opt_vol_intf, 0.4f);
  prefs.SetFloat(pref::opt_vol_ambient, 0.6f);
  s.msc->SetVolumesetting();
  EXPECT_FLOAT_EQ(s.msc->AS_Music->volume, 0.1f);
  EXPECT_FLOAT_EQ(s.msc->AS_Fight->volume, 0.2f);
  EXPECT_FLOAT_EQ(s.msc->AS_Replic->volume, 0.3f);
  EXPECT_FLOAT_EQ(s.msc->AS_Interface->volume, 0.4f);
  EXPECT_FLOAT_EQ(s.msc->AS_Ambient->volume, 0.6f);
}

TEST(Ambience, AClipOfTheNightOrDayListWhenTheDrawGivesTwo) {
  TestClips clips({"night/owl"});
  SimSector s;
  // The cast to a reference throws if the engine runs on another backend, so the test cannot go on
  // with a wrong one.
  auto& backend = dynamic_cast<platform::NullAudioBackend&>(s.engine().audio().backend());
  auto* voice = s.msc->Voice.get();
  Loader::Voice = voice;  // the fixture's loader does not run the start-up that sets it
  voice->ambientNight = {"night/owl"};
  voice->ambientDay = {"day/missing"};
  auto random = std::make_unique<ScriptedRandom>();
  // The engine takes over the random source in the next line; this plain pointer is kept so that
  // later draws can still be scripted, and it is valid as long as the engine keeps the source.
  ScriptedRandom* draws = random.get();
  s.engine().set_cosmetic_random(std::move(random));

  s.msc->DayStatus = kDayStatusNight;
  s.loader->TimScale = 2;
  draws->integers = {1};
  MainMethods_Scripts::ambientPlay();
  EXPECT_EQ(draws->last_min, 0);
  EXPECT_EQ(draws->last_max, 3);
  EXPECT_FALSE(s.msc->AS_Ambient->isPlaying());

  draws->integers = {2};
  MainMethods_Scripts::ambientPlay();
  EXPECT_TRUE(s.msc->AS_Ambient->isPlaying());
  const int playing = backend.playing_count();

  s.msc->DayStatus = kDayStatusDay;  // the day list's clip does not exist here
  draws->integers = {2};
  MainMethods_Scripts::ambientPlay();
  // The count is compared with the one taken before, because the night clip may still be playing.
  // A missing clip adds nothing to it.
  EXPECT_EQ(backend.playing_count(), playing);
}

// The list is swapped while a track is playing, so a call that ignored the running track would
// switch to music/b.
TEST(Music, AStoppedMusicSourceGetsATrackOfTheList) {
  TestClips clips({"music/a"});
  SimSector s;
  s.msc->Music_Back = {"music/a"};
  s.msc->Play_Music_Background();
  EXPECT_EQ(s.msc->AS_Music->clip, "music/a");
  EXPECT_TRUE(s.msc->AS_Music->isPlaying());
  s.msc->Music_Back = {"music/b"};
  s.msc->Play_Music_Background();  // still playing: no change
  EXPECT_EQ(s.msc->AS_Music->clip, "music/a");
}

}  // namespace
}  // namespace karvell::testing
