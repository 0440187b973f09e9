// Random numbers. One seeded generator drives the rules, a second one everything cosmetic, so
// that a cosmetic change never alters a replay. Tests may inject their own source.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual uint64_t next_u64() = 0;

  // Both ends included; an empty range (max < min) yields min.
  virtual int Range(int min, int max);
  // Upper bound excluded; an empty range yields min.
  int RangeExclusive(int min, int max) { return max <= min ? min : Range(min, max - 1); }
  // Uniform in [min, max].
  virtual float Range(float min, float max);
  // Uniform in [0, 1].
  virtual float value();
};

// xoshiro256** seeded through splitmix64: fast, well distributed, and the same on every platform
// (std:: distributions are not).
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed);
  void reseed(uint64_t seed);
  uint64_t next_u64() override;

 private:
  uint64_t s_[4];
};

}  // namespace platform
