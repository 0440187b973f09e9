#include <gtest/gtest.h>

#include <map>

#include "platform/random.h"

namespace {

TEST(Random, IntegerRangesIncludeBothEnds) {
  platform::SeededRandom r(42);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[r.Range(1, 6)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  for (auto [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;

  std::map<int, int> excl;
  for (int i = 0; i < 1000; ++i) ++excl[r.RangeExclusive(0, 3)];
  EXPECT_EQ(excl.size(), 3u);
  EXPECT_EQ(excl.rbegin()->first, 2);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.RangeExclusive(5, 5), 5);
}

TEST(Random, FloatsStayInsideAndSeedsRepeat) {
  platform::SeededRandom a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float v = a.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = a.Range(-10.0f, 9.0f);
    ASSERT_GE(f, -10.0f);
    ASSERT_LE(f, 9.0f);
    EXPECT_EQ(b.value(), v);
    EXPECT_EQ(b.Range(-10.0f, 9.0f), f);
    differs |= c.value() != v;
  }
  EXPECT_TRUE(differs);
}

TEST(Random, ExtremeRangeDoesNotOverflow) {
  platform::SeededRandom r(1);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    const int v = r.Range(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

}  // namespace
