// Reduced motion: the title rocks less and more slowly, every pulse (buttons,
// the hand) grows less and more slowly, and a celebration's burst is smaller.
// Full motion is the same table's other row.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "scenes/HenEggs.h"
#include "scenes/MainScene.h"
#include "scenes/VegWash.h"
#include "scenes/frame/Pulse.h"
#include "tests/scenes/SceneFixture.h"

namespace {

struct Motion {
  const char* name;
  bool reduced;
  float rock;         // the title's swing each way, degrees
  double rockPeriod;  // one swing there and back, seconds
  float buttonPeak;   // the play button's largest scale
  float handPeak;     // the pointing hand's
};

void PrintTo(const Motion& m, std::ostream* os) {
  *os << m.name << " motion";
}

class ReducedMotion : public scenetest::SceneTest, public ::testing::WithParamInterface<Motion> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scenes::setReducedMotion(GetParam().reduced);
  }

  // The largest value `read` gives over `s` seconds, frame by frame.
  template <class Read>
  float peakOver(double s, Read read) {
    float peak = read();
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      frames(1);
      peak = std::max(peak, read());
    }
    return peak;
  }
};

TEST_P(ReducedMotion, TheTitleRocksAndItsButtonPulsesAsSet) {
  const Motion& m = GetParam();
  start(MainScene::createScene(context()));
  // The first swing ends a rock's half period in: the title is at its angle.
  seconds(m.rockPeriod / 2);
  EXPECT_NEAR(node("title")->getRotation(), m.rock, 0.2);
  const float swing =
      peakOver(2 * m.rockPeriod, [&] { return std::abs(node("title")->getRotation()); });
  EXPECT_NEAR(swing, m.rock, 0.2);
  EXPECT_NEAR(peakOver(2, [&] { return node("playButton")->getScale(); }), m.buttonPeak, 0.01);
}

TEST_P(ReducedMotion, TheHandPointsAndTheCelebrationBurstsAsSet) {
  const Motion& m = GetParam();
  // The hen feeding's hand rests pointing at the first hen (the vegetables'
  // hand glides, showing a drag).
  start(HenEggs::createScene(context()));
  EXPECT_NEAR(peakOver(4, [&] { return node("hand")->getScale(); }), m.handPeak, 0.01);

  // The first bag on its place celebrates: count the burst at its fullest.
  start(VegWash::createScene(context()));
  drag("bag1", {788, 260});
  const float full = peakOver(
      1.5, [&] { return static_cast<float>(particles("flowerShine")->getParticleCount()); });
  EXPECT_EQ(soundCount(kSparkle), 1u);
  if (m.reduced) {
    EXPECT_GT(full, 20);  // still a sparkle a child sees
    EXPECT_LT(full, 70);
  } else {
    EXPECT_GT(full, 130);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ReducedMotion,
                         ::testing::Values(Motion{"Full", false, 5, 2, 1.2f, 1.3f},
                                           Motion{"Reduced", true, 2, 3.5, 1.08f, 1.12f}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
