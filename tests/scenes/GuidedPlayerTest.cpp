// A player that does only what the scene shows: where the hand's fingertip
// rests it touches (following the hand when it moves on while held), where the
// hand glides it drags along, and where nothing but a pulse shows it touches
// what pulses. Every chore must reach its next scene this way.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "tests/scenes/CircuitChores.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

class GuidedPlayerTest : public SceneTest, public ::testing::WithParamInterface<ChoreStop> {
 protected:
  // Plays until the scene changes or `limit` seconds pass; the steps played.
  int playByHints(double limit) {
    scenes::GuidedFinger finger([this](eng::TouchPhase phase, eng::Vec2 p) { queue(phase, p); },
                                [this] { return scenes::guidance(scene()); });
    const std::string start = sceneName();
    int steps = 0;
    const bool tell = std::getenv("BW_TELL_HINTS") != nullptr;
    for (int frame = 0; frame < limit * 60 && sceneName() == start; ++frame) {
      const scenes::Guidance step = scenes::guidance(scene());
      const bool played = finger.play(step);
      steps += played;
      if (played && tell) {
        std::printf("%6.2f s  %s (%.0f, %.0f) -> (%.0f, %.0f)\n", frame / 60.0,
                    step.kind == scenes::Guidance::Kind::Tap ? "tap " : "drag", step.from.x,
                    step.from.y, step.to.x, step.to.y);
      }
      finger.advance(1.0 / 60.0);
      frames(1);
    }
    return steps;
  }
};

TEST_P(GuidedPlayerTest, FollowingOnlyTheHintsFinishesTheChore) {
  const ChoreStop& chore = GetParam();
  start(scenes::enterStop(context(), chore.at));
  ASSERT_EQ(sceneName(), chore.name());
  const int steps = playByHints(400);
  const scenes::Guidance left = scenes::guidance(scene());
  EXPECT_EQ(sceneName(), chore.next())
      << "stranded after " << steps << " hinted steps, showing kind " << static_cast<int>(left.kind)
      << " at (" << left.from.x << ", " << left.from.y << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryChore, GuidedPlayerTest, ::testing::ValuesIn(choreStops()),
                         [](const auto& row) { return std::string(row.param.name()); });

}  // namespace
}  // namespace scenetest
