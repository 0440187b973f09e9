/*
 * Drives the sector's clock and checks what happens as minutes and hours pass: blowouts, the time
 * of day, anomaly refills and the removal of corpses. Most tests set hh and mm to the last minute
 * of an hour and call tick_minute, so the hourly work runs at once. The hazards and corpses
 * objects offer callbacks, which the tests use to count calls. Countdowns that a test does not
 * look at are set high to keep their messages out.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

// The text is a plain rendering of hh and mm: 24 is printed as it stands and not turned into 00,
// which the midnight warning relies on.
TEST(Clock, NowTimeHasTwoDigitsEach) {
  SimSector s;
  const struct {
    int hh, mm;
    const char* text;
  } cases[] = {{0, 0, "00:00"}, {10, 9, "10:09"}, {7, 5, "07:05"}, {19, 30, "19:30"}, {9, 10, "09:10"}, {24, 0, "24:00"}};
  for (const auto& c : cases) {
    s.msc->hh = c.hh;
    s.msc->mm = c.mm;
    EXPECT_EQ(s.msc->GetNowTime(), c.text);
  }
}

// 4.9 seconds fall short of the five and 5.1 pass them. At most one minute is given per frame, so
// the hourly steps cannot be skipped by a long frame.
TEST(Clock, AGameMinuteIsFiveScaledSecondsAndALongFrameGivesOneMinute) {
  SimSector s;
  s.msc->hh = 10;
  s.step_game_seconds(4.9);
  EXPECT_EQ(s.msc->mm, 0);
  s.step_game_seconds(0.2);
  EXPECT_EQ(s.msc->mm, 1);

  // At speed 100 one third of a second is 33 game seconds, still one minute.
  s.engine().time.timeScale = 100;
  s.h.step_frames(1, 1.0f / 3.0f);
  EXPECT_EQ(s.msc->mm, 2);
}

// Stands one minute before a full hour with a blowout due, so even a single minute slipping
// through would change several of the values checked.
TEST(Clock, StandsStillAtSpeedZero) {
  SimSector s;
  int minutes = 0;
  s.corpses->on_delete_corpse = [&] { ++minutes; };
  s.msc->hh = 13;
  s.msc->mm = 59;
  s.msc->HourToBlow = 1;
  const float minute_so_far = s.msc->timeMinute;
  s.engine().time.timeScale = 0;
  s.step_game_seconds(60);
  EXPECT_EQ(s.msc->hh, 13);
  EXPECT_EQ(s.msc->mm, 59);
  EXPECT_EQ(s.msc->HourToBlow, 1);
  EXPECT_FLOAT_EQ(s.msc->timeMinute, minute_so_far);
  EXPECT_EQ(minutes, 0);
}

// HourToBlow drops by one each full hour. Going from 2 to 1 sends the warning, going from 1 to 0
// starts the blowout, and the counter is then parked at 999.
TEST(Clock, BlowoutWarningAnHourAheadThenTheBlowoutAtTheTopOfTheHour) {
  SimSector s;
  std::vector<int> phases;
  int blowouts = 0;
  s.hazards->on_BlowMessageComes = [&](int phase) { phases.push_back(phase); };
  s.hazards->on_CallBlow = [&] { ++blowouts; };
  s.msc->hh = 13;
  s.msc->mm = 59;
  s.msc->HourToBlow = 2;

  s.tick_minute();
  EXPECT_EQ(s.msc->GetNowTime(), "14:00");
  EXPECT_EQ(s.msc->HourToBlow, 1);
  EXPECT_EQ(phases, std::vector<int>{0});
  ASSERT_EQ(s.fast_texts().size(), 1u);
  EXPECT_EQ(s.fast_texts()[0], "<color=#FFCB70>14:00 ev9</color>\nev133");
  ASSERT_EQ(s.msc->history().size(), 1u);
  EXPECT_EQ(s.msc->history()[0].Message, "ev133");
  EXPECT_EQ(s.msc->history()[0].TimeSenden, "14:00");
  EXPECT_EQ(blowouts, 0);

  s.msc->mm = 59;
  s.tick_minute();
  EXPECT_EQ(s.msc->HourToBlow, 999);
  EXPECT_EQ(blowouts, 1);
  // 999 counts down by one an hour without another warning or blowout.
  s.msc->mm = 59;
  s.tick_minute();
  EXPECT_EQ(s.msc->HourToBlow, 998);
  EXPECT_EQ(blowouts, 1);
  EXPECT_EQ(phases.size(), 1u);
}

// The warning is written while the hour still reads 24, before it wraps to 0. Night has already
// been set, so midnight must not announce it again, and the warning is the single text.
TEST(Clock, AWarningAtMidnightIsStamped2400AndNightGoesOnUnannounced) {
  SimSector s;
  s.msc->hh = 23;
  s.msc->mm = 59;
  s.msc->DayStatus = kDayStatusNight;
  s.msc->HourToBlow = 2;
  s.tick_minute();
  EXPECT_EQ(s.msc->GetNowTime(), "00:00");
  ASSERT_EQ(s.fast_texts().size(), 1u);
  EXPECT_EQ(s.fast_texts()[0], "<color=#FFCB70>24:00 ev9</color>\nev133");
  EXPECT_EQ(s.msc->history()[0].TimeSenden, "24:00");
}

// from_hour is the hour before the change, so 22 tests 23:00, 4 tests 05:00 and 18 tests 19:00.
// The last three rows cover hours within each status, where nothing may be announced.
TEST(Clock, DayEveningAndNightChangeOnlyAtTheirHours) {
  const struct {
    int from_hour, from_status, to_status;
    const char* announced;  // nullptr: nothing
  } cases[] = {
      {22, kDayStatusEvening, kDayStatusNight, "ev244"}, {4, kDayStatusNight, kDayStatusDay, "ev245"},
      {18, kDayStatusDay, kDayStatusEvening, "ev246"},   {2, kDayStatusNight, kDayStatusNight, nullptr},
      {11, kDayStatusDay, kDayStatusDay, nullptr},       {20, kDayStatusEvening, kDayStatusEvening, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from_hour);
    SimSector s;
    s.msc->hh = c.from_hour;
    s.msc->mm = 59;
    s.msc->DayStatus = c.from_status;
    // Far enough away that no blowout warning is mixed into the texts counted below.
    s.msc->HourToBlow = 50;
    s.tick_minute();
    EXPECT_EQ(s.msc->DayStatus, c.to_status);
    const auto texts = s.fast_texts();
    if (c.announced) {
      ASSERT_EQ(texts.size(), 1u);
      char hour[16];
      std::snprintf(hour, sizeof hour, "%02d:00", c.from_hour + 1);
      EXPECT_EQ(texts[0], std::string("<color=#FFCB70>") + hour + " ev9</color>\n" + c.announced);
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
}

TEST(Clock, NightShowsItsDecorationAndTintsTheMapTowardsGrey) {
  SimSector s;
  platform::GameObject* night = s.scene().Find("Map")->FindChild("m_NightObjects");
  auto* picture = s.scene().FindWithTag("Maptextures")->GetComponent<platform::SpriteRenderer>();
  s.msc->hh = 22;
  s.msc->mm = 59;
  s.msc->DayStatus = kDayStatusEvening;
  s.tick_minute();
  EXPECT_TRUE(night->activeSelf());
  auto* change = s.msc->gameObject().GetComponent<DayStatusChange_Scripts>();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->Nowcolor, (platform::Color{0.4f, 0.4f, 0.4f, 1}));

  // The tint closes in exponentially: after 1 s at 1.2 per second about 70 % of the way.
  s.step_game_seconds(1.0);
  // Red goes from 1 towards 0.4. After one second e^-1.2, about 0.30, of the 0.6 is left, so it
  // stands near 0.58, between the bounds 0.55 and 0.61.
  EXPECT_LT(picture->color.r, 0.4f + 0.6f * 0.35f);
  EXPECT_GT(picture->color.r, 0.4f + 0.6f * 0.25f);
  s.step_game_seconds(4.1);
  // The transition removes itself after about five seconds, so the colour stays slightly short of
  // its target.
  EXPECT_EQ(s.msc->gameObject().GetComponent<DayStatusChange_Scripts>(), nullptr);
  const float left = picture->color.r;
  s.step_game_seconds(1.0);
  EXPECT_FLOAT_EQ(picture->color.r, left);  // left where the transition stopped

  s.msc->hh = 4;
  s.msc->mm = 59;
  s.tick_minute();
  EXPECT_FALSE(night->activeSelf());
  EXPECT_EQ(s.msc->gameObject().GetComponent<DayStatusChange_Scripts>()->Nowcolor, (platform::Color{1, 1, 1, 1}));
}

// With false as the argument the status and the decoration are applied without a message. A start
// by day needs no change, so no transition is added.
TEST(Clock, SectorStartSetsTheStatusSilently) {
  SimSector s;
  s.msc->hh = 3;
  s.msc->CheckToChangeDayNight(false);
  EXPECT_EQ(s.msc->DayStatus, kDayStatusNight);
  EXPECT_TRUE(s.scene().Find("Map")->FindChild("m_NightObjects")->activeSelf());
  EXPECT_TRUE(s.fast_texts().empty());

  SimSector day;
  day.msc->hh = 10;
  day.msc->CheckToChangeDayNight(false);
  EXPECT_EQ(day.msc->gameObject().GetComponent<DayStatusChange_Scripts>(), nullptr);
}

// The counter goes from 1 to 0, the anomalies refill and the scripted draw sets it to 3. The next
// hour only lowers it to 2.
TEST(Clock, AnomaliesRefillEveryTwoToFourHours) {
  SimSector s;
  auto random = std::make_unique<ScriptedRandom>();
  random->integers = {3};
  s.engine().set_random(std::move(random));
  int refills = 0;
  s.hazards->on_ReloadAllAnomalies = [&] { ++refills; };
  s.msc->hh = 8;
  s.msc->HourToBlow = 50;
  s.msc->hourtoupdateanomal = 1;
  s.msc->mm = 59;
  s.tick_minute();
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(s.msc->hourtoupdateanomal, 3);
  s.msc->mm = 59;
  s.tick_minute();
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(s.msc->hourtoupdateanomal, 2);
}

// The removal hangs on the minute and not on the hour, so two ticks give two calls.
TEST(Clock, EveryMinuteRemovesExpiredCorpses) {
  SimSector s;
  int calls = 0;
  s.corpses->on_delete_corpse = [&] { ++calls; };
  s.tick_minute();
  s.tick_minute();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace karvell::testing
