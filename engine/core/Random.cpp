#include "engine/core/Random.h"

#include <cmath>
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

// The standard distributions map the generator's numbers differently in each
// standard library (the browser build's is not the desktop's), so the same
// seed would pick other pictures there. These are the mappings the desktop's
// library makes, written out, so a replay is the same run on every platform.

int randomInt(int lo, int hi) {
  if (hi < lo) return lo;
  // Multiply and keep the high half, rejecting the few low halves that would
  // favour some results (Lemire's nearly divisionless method).
  const std::uint32_t range = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
  if (range == 0) {  // every int: one draw, offset
    return static_cast<int>(static_cast<std::uint32_t>(lo) +
                            static_cast<std::uint32_t>(gameStream()()));
  }
  std::uint64_t product = std::uint64_t{gameStream()()} * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = std::uint64_t{gameStream()()} * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::uint32_t>(lo) +
                          static_cast<std::uint32_t>(product >> 32));
}

float particleRandomMinus1To1() {
  // One draw scaled into [0, 1) in float, then stretched onto [-1, 1).
  constexpr float kTwoTo32 = 4294967296.0f;
  float unit = static_cast<float>(particleStream()()) / kTwoTo32;
  if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
  return unit * 2.0f + -1.0f;
}

}  // namespace eng
