/*
 * Checks the range and repeatability of random numbers in two ways: by drawing many values from
 * seeded generators, and by feeding extreme bit patterns through a generator with a fixed output.
 * The second way reaches rounding at the ends of a range that sampling would hardly ever hit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/random.h"

namespace {

TEST(Random, IntegerRangesIncludeBothEnds) {
  platform::SeededRandom r(42);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[r.Range(1, 6)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  // 6000 draws over six values average 1000 each.
  for (auto [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;

  std::map<int, int> excl;
  for (int i = 0; i < 1000; ++i) ++excl[r.RangeExclusive(0, 3)];
  EXPECT_EQ(excl.size(), 3u);
  EXPECT_EQ(excl.rbegin()->first, 2);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A reversed or empty range gives back its first argument.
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
    // Both generators must make the same calls in the same order, since each call advances the
    // sequence; a draw added to one loop side alone would break the match.
    EXPECT_EQ(b.value(), v);
    EXPECT_EQ(b.Range(-10.0f, 9.0f), f);
    differs |= c.value() != v;
  }
  EXPECT_TRUE(differs);
}

// The generator's extremes: every bit clear, then every bit set.
struct Fixed : platform::Random {
  uint64_t bits;
  explicit Fixed(uint64_t b) : bits(b) {}
  uint64_t next_u64() override { return bits; }
};

TEST(Random, FloatRangesNeverPassTheirEnds) {
  Fixed low(0), high(UINT64_MAX);
  EXPECT_EQ(low.value(), 0.0f);
  EXPECT_EQ(high.value(), 1.0f);
  // Ranges whose width rounds up, so that min + width * 1 lands past max.
  const std::pair<float, float> ranges[] = {{-380.962189f, 215.877869f}, {0.1f, 0.7f}, {-10.0f, 9.0f}, {-0.3f, 0.2f}};
  for (auto [min, max] : ranges) {
    EXPECT_EQ(low.Range(min, max), min) << min << ".." << max;
    EXPECT_LE(high.Range(min, max), max) << min << ".." << max;
    // Guards the other side: holding the result at or below max must not pull it noticeably short
    // of max.
    EXPECT_NEAR(high.Range(min, max), max, 1e-4f * (max - min)) << min << ".." << max;
  }
}

TEST(Random, ExtremeRangeDoesNotOverflow) {
  platform::SeededRandom r(1);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 2^32 - 1, too large for a 32-bit int, so computing max - min in
    // int would overflow.
    const int v = r.Range(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

}  // namespace
