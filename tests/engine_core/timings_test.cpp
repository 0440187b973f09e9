/*
 * Feeds known frame times into a fixed-size window and checks its median, 95th percentile and
 * maximum, then checks that the process age and the clock give plausible readings.
 */
#include <gtest/gtest.h>

#include "platform/timings.h"

namespace {

using platform::timing::FrameParts;
using platform::timing::FrameStats;

TEST(FrameStats, MedianP95AndMaxOfTheLastFramesOnly) {
  FrameStats stats(20);
  // 40 frames; only the last 20 count: work 0.021 .. 0.040 s, steps a tenth of that.
  for (int i = 1; i <= 40; ++i) {
    const double w = i / 1000.0;
    // The four parts add up to w: three tenths plus 0.7.
    stats.add(FrameParts{w / 10, w / 10, w * 0.7, w / 10});
  }
  const auto s = stats.summary();
  EXPECT_EQ(s.frames, 20u);
  // The window holds 21 to 40 ms, whose middle pair, 30 and 31, averages 30.5 ms.
  EXPECT_NEAR(s.median, 0.0305, 0.0006);
  EXPECT_NEAR(s.p95, 0.039, 0.0006);
  EXPECT_NEAR(s.max, 0.040, 1e-9);
  EXPECT_NEAR(s.median_parts.draw, 0.0305 * 0.7, 0.0006);
  // The text gives milliseconds with two decimals, so 0.040 s reads as 40.00.
  EXPECT_NE(platform::timing::describe(s).find("max 40.00"), std::string::npos) << platform::timing::describe(s);
  stats.clear();
  EXPECT_EQ(stats.summary().frames, 0u);
  EXPECT_EQ(stats.summary().max, 0);
}

TEST(Timing, ProcessAgeCountsFromTheProcessStart) {
  const double age = platform::timing::process_age();
  EXPECT_GT(age, 0);
  EXPECT_LT(age, 3600) << "a test process is not an hour old";
  const double t0 = platform::timing::now();
  EXPECT_GE(platform::timing::now(), t0);
}

}  // namespace
