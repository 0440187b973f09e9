// Deterministic randomness for the generators: every asset seeds its own stream from its name, so
// the bytes of one asset never depend on which thread made it or on what was generated before.
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

constexpr uint64_t fnv1a(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

constexpr uint64_t splitmix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(splitmix64(seed)) {}
  Rng(uint64_t seed, std::string_view name) : state_(splitmix64(seed ^ fnv1a(name))) {}

  uint64_t next() {
    state_ = splitmix64(state_);
    return state_;
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float range(float lo, float hi) { return lo + static_cast<float>(uniform()) * (hi - lo); }
  // Uniform integer in [lo, hi], both ends included.
  int irange(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool chance(float p) { return uniform() < p; }
  // Symmetric noise in [-1, 1).
  float signed_unit() { return range(-1.0f, 1.0f); }

 private:
  uint64_t state_;
};

}  // namespace assetgen
