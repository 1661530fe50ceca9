#pragma once
// One seeded generator for the game's own choices, so a replay with the same seed
// sees the same pictures. Particles draw from a separate stream of the same seed.
#include <cstdint>

namespace eng {

void seedRandom(std::uint32_t seed);
// Uniform on [lo, hi], both ends included.
int randomInt(int lo, int hi);
// Uniform on [-1, 1], the particle systems' variance draws.
float particleRandomMinus1To1();

}  // namespace eng
