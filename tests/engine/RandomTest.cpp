// The same seed gives the same draws with every standard library, so a replay
// picks the same pictures on the desktop and in the browser.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(Random, TheSameSeedDrawsTheSameNumbersOnEveryPlatform) {
  // Drawn once on the desktop; the browser build's library must give them too.
  eng::seedRandom(7);
  std::vector<int> dice;
  for (int i = 0; i < 8; ++i) dice.push_back(eng::randomInt(1, 6));
  EXPECT_EQ(dice, (std::vector<int>{1, 2, 5, 2, 3, 6, 5, 3}));
  std::vector<int> wide;
  for (int i = 0; i < 4; ++i) wide.push_back(eng::randomInt(-1000, 1000000));
  EXPECT_EQ(wide, (std::vector<int>{977968, 307321, 538034, 263134}));
  const std::vector<float> spread{0.0343179703f, 0.988471985f, -0.165858209f, -0.851757884f};
  for (float expected : spread) EXPECT_EQ(eng::particleRandomMinus1To1(), expected);
}

TEST(Random, RangesKeepTheirEnds) {
  eng::seedRandom(3);
  struct Case {
    int lo, hi;
  };
  for (const Case c :
       {Case{0, 0}, Case{-5, -5}, Case{2, 3}, Case{-2147483647 - 1, 2147483647}, Case{-3, 3}}) {
    for (int i = 0; i < 200; ++i) {
      const int v = eng::randomInt(c.lo, c.hi);
      EXPECT_GE(v, c.lo);
      EXPECT_LE(v, c.hi);
    }
  }
  EXPECT_EQ(eng::randomInt(5, 1), 5);  // an empty range gives its low end
  for (int i = 0; i < 1000; ++i) {
    const float f = eng::particleRandomMinus1To1();
    EXPECT_GE(f, -1.0f);
    EXPECT_LT(f, 1.0f);
  }
}

#if defined(__GLIBCXX__)
// On the desktop the mapping is exactly the library's, so nothing a seed
// picked before changes.
TEST(Random, MatchesTheDesktopLibrarysDistributions) {
  std::mt19937 pick(99);
  for (int trial = 0; trial < 300; ++trial) {
    const auto seed = static_cast<std::uint32_t>(pick());
    const int lo = static_cast<int>(pick() % 2000) - 1000;
    const int hi = lo + static_cast<int>(pick() % (trial % 3 == 0 ? 5 : 100000));
    eng::seedRandom(seed);
    std::mt19937 game(seed);
    std::mt19937 particles(seed ^ 0x9e3779b9u);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(eng::randomInt(lo, hi), std::uniform_int_distribution<int>(lo, hi)(game));
      ASSERT_EQ(eng::particleRandomMinus1To1(),
                std::uniform_real_distribution<float>(-1.0f, 1.0f)(particles));
    }
  }
}
#endif

}  // namespace
