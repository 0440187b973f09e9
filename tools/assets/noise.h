// Coherent noise for textures: Perlin octaves with a per-use seed.
#pragma once

#include <cstdint>

namespace assetgen {

float perlin(float x, float y, int seed);  // about -1..1
float fbm(float x, float y, int seed, int octaves = 4, float lacunarity = 2.0f, float gain = 0.5f);
float ridge(float x, float y, int seed, int octaves = 4);  // 0..1, sharp crests
// Hash noise in 0..1 for a lattice point, for speckles and sparse placement.
float hash2(int x, int y, uint64_t seed);

}  // namespace assetgen
