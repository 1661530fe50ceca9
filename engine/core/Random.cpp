#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937& gameStream() {
  static std::mt19937 g(1);
  return g;
}
std::mt19937& particleStream() {
  static std::mt19937 g(0x9e3779b9u);
  return g;
}
}  // namespace

void seedRandom(std::uint32_t seed) {
  gameStream().seed(seed);
  particleStream().seed(seed ^ 0x9e3779b9u);
}

int randomInt(int lo, int hi) {
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(gameStream());
}

float particleRandomMinus1To1() {
  return std::uniform_real_distribution<float>(-1.0f, 1.0f)(particleStream());
}

}  // namespace eng
