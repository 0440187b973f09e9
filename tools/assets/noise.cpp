/*
 * Maps a position and an integer seed to repeatable noise: fbm and ridge stack octaves of perlin,
 * while hash2 scrambles lattice coordinates with no smoothing between neighbours.
 */
#include "noise.h"

#include <cmath>

#include "rng.h"

#define STB_PERLIN_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_perlin.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assetgen {

float perlin(float x, float y, int seed) {
  // The seed picks one of stb's 256 permutations and a far-away z slice, so streams differ.
  return stb_perlin_noise3_seed(x, y, static_cast<float>(seed % 97) * 7.31f + 0.5f, 0, 0, 0, seed & 0xFF);
}

float fbm(float x, float y, int seed, int octaves, float lacunarity, float gain) {
  float sum = 0, amp = 1, freq = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += perlin(x * freq, y * freq, seed + i * 31) * amp;
    // Dividing by the summed amplitudes keeps the range independent of octaves and gain, so
    // octaves must be at least 1; the defaults sum to 1.875.
    norm += amp;
    amp *= gain;
    freq *= lacunarity;
  }
  return sum / norm;
}

float ridge(float x, float y, int seed, int octaves) {
  float sum = 0, amp = 0.5f, freq = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Folding at zero turns the noise's zero crossings into crests of height 1, and squaring
    // narrows them.
    float n = 1.0f - std::abs(perlin(x * freq, y * freq, seed + i * 17));
    sum += n * n * amp;
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  return sum / norm;
}

float hash2(int x, int y, uint64_t seed) {
  uint64_t h = splitmix64(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B1ull) ^
                          (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32));
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 40) / static_cast<float>(1 << 24);
}

}  // namespace assetgen
