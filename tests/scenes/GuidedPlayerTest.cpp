// A player that does only what the scene shows: where the hand's fingertip
// rests it touches (following the hand when it moves on while held), where the
// hand glides it drags along, and where nothing but a pulse shows it touches
// what pulses. Every chore must reach its next scene this way.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "scenes/BirdHouse.h"
#include "scenes/CowScence1.h"
#include "scenes/CowScene2.h"
#include "scenes/HenEggs.h"
#include "scenes/HenEggs2.h"
#include "scenes/HenEggsIncubation.h"
#include "scenes/HorseScene.h"
#include "scenes/VegWash.h"
#include "scenes/WheatFlour.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

struct Chore {
  const char* name;
  std::function<std::unique_ptr<eng::Scene>()> create;
  const char* next;
};

const Chore kChores[] = {
    {"VegWash", VegWash::createScene, "CowScence1"},
    {"CowScence1", CowScence1::createScene, "CowScene2"},
    {"CowScene2", CowScene2::createScene, "HorseScene"},
    {"HorseScene", HorseScene::createScene, "HenEggs"},
    {"HenEggs", HenEggs::createScene, "HenEggs2"},
    {"HenEggs2", HenEggs2::createScene, "HenEggsIncubation"},
    {"HenEggsIncubation", HenEggsIncubation::createScene, "LoadingScene"},
    {"BirdHouse", BirdHouse::createScene, "WheatFlour"},
    {"WheatFlour", WheatFlour::createScene, "MainScene"},
};

void PrintTo(const Chore& chore, std::ostream* os) {
  *os << chore.name;
}

class GuidedPlayerTest : public SceneTest, public ::testing::WithParamInterface<Chore> {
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
  const Chore& chore = GetParam();
  start(chore.create());
  ASSERT_EQ(sceneName(), chore.name);
  const int steps = playByHints(400);
  const scenes::Guidance left = scenes::guidance(scene());
  EXPECT_EQ(sceneName(), chore.next)
      << "stranded after " << steps << " hinted steps, showing kind " << static_cast<int>(left.kind)
      << " at (" << left.from.x << ", " << left.from.y << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryChore, GuidedPlayerTest, ::testing::ValuesIn(kChores),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace scenetest
