/*
 * Checks when voice lines and shots are really played. The fixture fills the voice bank with one
 * set and records what reaches the audio. The tests then call the cue methods at chosen times or
 * let two squads fight, and count the clips.
 */
#include <gtest/gtest.h>

#include "sim/main_methods.h"
#include "sim/voice_pref.h"
#include "units_fixture.h"

namespace karvell::testing {
namespace {

struct Cues : ::testing::Test {
  // Declared before the sector, so the clips exist before it is built and outlive it. The audio
  // reference must come after the sector whose engine it uses.
  TestClips clips{{"v/death", "v/move", "v/spawn", "sfx/shot", "sfx/far"}};
  UnitsSector u;
  RecordingAudio& audio = record_audio(u.engine());

  void SetUp() override {
    VoicePref_Scripts& bank = *u.msc().Voice;
    GroupVoice set;
    set.Death = {"v/death"};
    set.Move = {"v/move"};
    set.Spawn = {"v/spawn"};
    bank.ArrayGroup_voice = {set};
    bank.ShootDistanceArray = {"sfx/far"};
    u.step(10);  // past the start, where the throttle's zero would hold every line back
  }
  int count(const std::string& clip) const { return static_cast<int>(std::count(audio.played.begin(), audio.played.end(), clip)); }
};

TEST_F(Cues, DeathLinesAreThrottledForTwoSeconds) {
  MainMethods_Scripts::Play_Squade_Death(0);
  u.step(1);
  MainMethods_Scripts::Play_Squade_Death(0);
  EXPECT_EQ(count("v/death"), 1);
  // 1 + 1.5 = 2.5 seconds since the first line, past the limit of 2.
  u.step(1.5);
  MainMethods_Scripts::Play_Squade_Death(0);
  EXPECT_EQ(count("v/death"), 2);
}

TEST_F(Cues, ADeathLineSilencesMoveLinesForTenSeconds) {
  MainMethods_Scripts::Play_Squade_Death(0);
  u.step(5);
  MainMethods_Scripts::Play_Squade_Move(0);
  EXPECT_EQ(count("v/move"), 0);
  // 5 + 5.1 = 10.1 seconds after the death line, just past the silence.
  u.step(5.1);
  MainMethods_Scripts::Play_Squade_Move(0);
  EXPECT_EQ(count("v/move"), 1);
  MainMethods_Scripts::Play_Squade_Spawn(0);
  MainMethods_Scripts::Play_Squade_Spawn(0);
  EXPECT_EQ(count("v/spawn"), 2) << "spawn lines are never held back";
}

TEST_F(Cues, ShotsPlayByChance) {
  // Over 400 calls the near shot is expected in half (200) and the distant one in a fifth (80).
  // The tolerances are close to four standard deviations.
  for (int i = 0; i < 400; ++i) {
    MainMethods_Scripts::Weapon_Shoot("sfx/shot");
    MainMethods_Scripts::WeapondistanceShoot();
  }
  EXPECT_NEAR(count("sfx/shot"), 200, 40);
  EXPECT_NEAR(count("sfx/far"), 80, 30);
  MainMethods_Scripts::Play_Squade_Death(7);  // a voice set the bank does not have
  MainMethods_Scripts::Weapon_Shoot("");
  EXPECT_EQ(count("v/death"), 0);
}

TEST_F(Cues, TheFireLoopSoundsThePlayersOwnWeaponsAndOthersFromAfar) {
  u.items.all_weapon[0].Shoot = "sfx/shot";
  Squade_Scripts* own = u.squad(0, {0, kNone, kNone, kNone}, {0, 0});
  Squade_Scripts* enemy = u.squad(1, {0, kNone, kNone, kNone}, {100, 0});
  // Enough health to keep both alive, and so firing, for the whole minute.
  own->warrior(0)->Health = enemy->warrior(0)->Health = 1000000;
  u.step(60);
  EXPECT_GT(count("sfx/shot"), 10);
  EXPECT_GT(count("sfx/far"), 3);
}

}  // namespace
}  // namespace karvell::testing
