/*
 * Follows a blowout from its hourly countdown to the kill and the new countdown it leaves behind.
 * Most tests start one with CallBlow, skipping the countdown, and step it to chosen points of
 * BlowTimeline. Protection lives in each warrior's blowSafe: 1 from a shelter, 2 from the pill, 0
 * for none, and a blowout spends it. The dark front and the announcer's voice are checked
 * separately.
 */
#include <gtest/gtest.h>

#include "hazards/blowout.h"
#include "platform/audio.h"
#include "hazards_fixture.h"
#include "platform/render/draw_builder.h"
#include "units/squade.h"
#include "units/warrior.h"

namespace karvell::testing {
namespace {

constexpr int kAnabiotic = 8;

// Prepares a sector with one shelter that belongs to the player and stands apart, so a test
// decides who is protected by moving squads in and out.
struct Blowout : ::testing::Test {
  HazardSector s;
  Local_Scripts* shelter = nullptr;
  platform::Vec2 shelter_at;
  void SetUp() override {
    s.open_quiet(4);
    // Local 2 becomes a shelter of the player's, away from the others (so no capture starts).
    shelter = &s.local(2);
    shelter->ProtectId = 2;
    shelter->IdGpCapture = 0;
    shelter_at = platform::ground_to_map(2.0f, 2.0f);
    shelter->gameObject().set_position(shelter_at);
    s.h.step_frames(1);
  }
  // Null before a blowout starts and again once it has ended.
  BlowOut_Script* running() { return s.scene().FindObjectOfType<BlowOut_Script>(); }
  // The seconds count from this call, not from the start of the blowout, so successive calls add
  // up. It also returns as soon as the blowout ends, which makes 60 mean "to the end".
  void run_blowout_to(float seconds) {
    const double start = s.engine().time.time;
    while (running() && s.engine().time.time - start < seconds) s.h.step_frames(1);
  }
};

TEST_F(Blowout, AnnouncedAnHourAheadItStartsOnTheHourAndEndsWithANewCountdown) {
  // The first hour brings the count to 1 and the warning; the second starts the blowout. The count
  // then reads 999 until the end draws a new one of 8 to 11.
  s.msc().HourToBlow = 2;
  s.tick_hour();
  EXPECT_EQ(s.msc().HourToBlow, 1);
  EXPECT_TRUE(s.history_has(s.ev(133)));
  EXPECT_EQ(running(), nullptr);

  s.tick_hour();
  EXPECT_EQ(s.msc().HourToBlow, 999);
  ASSERT_NE(running(), nullptr);
  s.h.step_frames(1);
  EXPECT_TRUE(s.history_has(s.ev(136)));
  EXPECT_TRUE(s.fast_shown(s.msc().time_header() + s.ev(323)));

  run_blowout_to(BlowTimeline::start_message + 0.1f);
  EXPECT_TRUE(s.fast_shown(s.msc().time_header() + s.ev(136)));
  EXPECT_TRUE(s.history_has(s.ev(320)));

  // Emptied while the blowout runs, so full anomalies afterwards must come from its refill.
  for (Anomalies_Scripts* a : s.anomalies()) a->ArtHave = 0;
  run_blowout_to(60);
  EXPECT_EQ(running(), nullptr);
  EXPECT_GE(s.msc().HourToBlow, 8);
  EXPECT_LE(s.msc().HourToBlow, 11);
  EXPECT_TRUE(s.history_has(s.ev(322)));
  EXPECT_TRUE(s.fast_shown(s.msc().time_header() + s.ev(324)));
  for (Anomalies_Scripts* a : s.anomalies()) EXPECT_EQ(a->ArtHave, a->max_art);
}

TEST_F(Blowout, KillsTheExposedOfEveryGroupAndUsesUpEveryProtection) {
  Squade_Scripts* open = s.squad(0, {0, -300});
  Squade_Scripts* enemy = s.squad(1, {100, -300});
  // A distinct name lets the history line be matched to this one death.
  enemy->warrior(0)->NameWarrior = "Stranger";
  Squade_Scripts* inside = s.squad(0, shelter_at, 2);
  Squade_Scripts* pill = s.squad(0, {200, -300});
  s.msc().UseItems(pill->gameObject(), kAnabiotic, nullptr);
  // The pill taken, then into the shelter: the stronger protection stays.
  Squade_Scripts* both = s.squad(0, {300, -300});
  s.msc().UseItems(both->gameObject(), kAnabiotic, nullptr);
  SimSector::move_squad(*both, shelter_at);
  // Gives the shelter time to notice the squads moved into it.
  s.h.step_frames(2);
  EXPECT_EQ(inside->warrior(0)->blowSafe, 1);
  EXPECT_EQ(inside->warrior(1)->blowSafe, 1);
  EXPECT_EQ(pill->warrior(0)->blowSafe, 2);
  EXPECT_EQ(both->warrior(0)->blowSafe, 2);

  // Dead squads are destroyed, so the test watches them through Ref, which turns false instead of
  // dangling.
  platform::Ref<Squade_Scripts> open_ref = open, enemy_ref = enemy;
  s.msc().CallBlow();
  run_blowout_to(BlowTimeline::kill - 0.5f);
  EXPECT_TRUE(open_ref);
  // One second on from kill - 0.5 is half a second past the kill.
  run_blowout_to(1);
  EXPECT_FALSE(open_ref);
  EXPECT_FALSE(enemy_ref);
  EXPECT_TRUE(s.history_has("Stranger: " + s.ev(321)));
  // Survivors of either protection end at 0, so the next blowout would find them exposed.
  for (Squade_Scripts* survivor : {inside, pill, both})
    for (Warrior_Scripts* w : survivor->living_warriors()) EXPECT_EQ(w->blowSafe, 0) << survivor->PlNameSq;

  // Staying inside shelters nobody from the next one; leaving and coming back does.
  run_blowout_to(60);
  // Protection is given on entering, so the squad must be seen outside before it returns.
  SimSector::move_squad(*inside, {0, 300});
  s.h.step_frames(2);
  SimSector::move_squad(*inside, shelter_at);
  s.h.step_frames(2);
  EXPECT_EQ(inside->warrior(0)->blowSafe, 1);
  // This squad took no second pill, so the same warrior who lived through the first blowout dies
  // in the next.
  platform::Ref<Squade_Scripts> pill_ref = pill;
  s.msc().CallBlow();
  run_blowout_to(60);
  EXPECT_FALSE(pill_ref);
  EXPECT_EQ(inside->warrior_count(), 2);
}

TEST_F(Blowout, ADarkFrontCrossesTheMapUpToTheKillAndLiftsAfterwards) {
  s.msc().CallBlow();
  s.h.step_frames(1);
  BlowOut_Script* blow = running();
  ASSERT_NE(blow, nullptr);
  BlowoutShade* shade = blow->shade.get();
  ASSERT_NE(shade, nullptr);
  run_blowout_to(BlowTimeline::start_message + 4);
  const float early = shade->front_x;
  run_blowout_to(4);
  EXPECT_GT(shade->front_x, early);
  EXPECT_GT(shade->behind_alpha, 0.3f);
  // The shade is drawn over the map.
  const platform::DrawList list = platform::build_draw_list(s.engine());
  bool dark = false;
  for (const auto& c : list.commands)
    if (const auto* r = std::get_if<platform::DrawRect>(&c); r && r->color.a > 0.3f) dark = true;
  EXPECT_TRUE(dark);
  // The earlier waits total start_message + 8, so this one ends about 0.2 seconds before the end.
  // That margin matters: shade is a plain pointer, read while the blowout still runs.
  run_blowout_to(BlowTimeline::end - BlowTimeline::start_message - 8 - 0.2f);
  EXPECT_LT(shade->behind_alpha, 0.1f);
}

TEST_F(Blowout, TheAnnouncerSpeaksOnTheVoiceChannelForTheThreePhasesOnly) {
  platform::AudioSource& voice = *s.msc().AS_Replic;
  // The channel has to be silent first, or the isPlaying checks would prove nothing.
  s.h.step_seconds(8);
  ASSERT_FALSE(voice.isPlaying());
  BlowMessageComes(3);
  EXPECT_FALSE(voice.isPlaying());
  for (int phase = 0; phase < 3; ++phase) {
    BlowMessageComes(phase);
    EXPECT_TRUE(voice.isPlaying()) << "phase " << phase;
    // Silences the line so the next phase must start its own.
    voice.Stop();
  }
}

TEST(BlowMessages, TheAnnouncerLineDependsOnTheSector) {
  // Sectors up to 6 use clip 0, 7 to 12 use clip 2, and from 13 clip 1. The cases sit on both
  // sides of each change: 6 and 7, 12 and 13.
  const std::pair<int, int> cases[] = {{0, 0}, {6, 0}, {7, 2}, {8, 2}, {12, 2}, {13, 1}, {17, 1}};
  for (auto [sector, clip] : cases) EXPECT_EQ(blow_message_clip(sector), clip) << "sector " << sector;
}

}  // namespace
}  // namespace karvell::testing
