// Every chore, started as `--scene NAME` starts it, played by a small child's
// hands (ChildHands.h) over several seeds: it must reach the next scene.
// BW_CHILD_SEEDS sets how many seeds each chore is played with (a few by
// default; hundreds for a long run).
#include <cstdlib>
#include <ostream>
#include <string>

#include "app/SceneRegistry.h"
#include "app/ShownHint.h"
#include "engine/core/Random.h"
#include "tests/scenes/ChildHands.h"
#include "tests/scenes/CircuitChores.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

unsigned seedCount() {
  const char* text = std::getenv("BW_CHILD_SEEDS");
  const long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? static_cast<unsigned>(n) : 3;
}

class ChildHandsTest : public SceneTest, public ::testing::WithParamInterface<ChoreStop> {};

TEST_P(ChildHandsTest, ASmallChildFinishesTheChore) {
  const ChoreStop& chore = GetParam();
  const app::SceneEntry* entry = app::findScene(chore.name());
  ASSERT_NE(entry, nullptr) << chore.name();
  const unsigned seeds = seedCount();
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    eng::seedRandom(seed);
    start(entry->create(context()));
    ASSERT_EQ(sceneName(), chore.name());

    ChildHands hands(
        seed, [this](eng::TouchPhase phase, eng::Vec2 p) { queue(phase, p); }, app::shownHint);
    constexpr int kLimit = 400 * 60;  // frames: far longer than any chore needs
    for (int frame = 0; frame < kLimit && sceneName() == chore.name(); ++frame) {
      hands.advance(1.0 / 60.0);
      frames(1);
    }
    const platform::HintMark left = app::shownHint();
    EXPECT_EQ(sceneName(), chore.next())
        << "seed " << seed << ": stranded after " << hands.gestures()
        << " gestures, the hint shows " << platform::kindName(left.kind) << " from (" << left.from.x
        << ", " << left.from.y << ") to (" << left.to.x << ", " << left.to.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChore, ChildHandsTest, ::testing::ValuesIn(choreStops()),
                         [](const auto& row) { return std::string(row.param.name()); });

}  // namespace
}  // namespace scenetest
