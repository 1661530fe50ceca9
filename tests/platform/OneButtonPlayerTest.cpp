// One-button mode's player on real scenes: a press plays the step shown, at a
// child's pace, as touches; a press while one plays, or with nothing shown,
// does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/OneButtonPlayer.h"
#include "scenes/LoadingScene.h"
#include "scenes/VegWash.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;

struct Sent {
  TouchPhase phase;
  Vec2 at;
};

class OneButton : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    player.sendTo([this](TouchPhase phase, Vec2 at) {
      sent.push_back({phase, at});
      // As the headless runner hands them on: design units, as played.
      eng::SceneManager::instance().eventDispatcher().queueTouch(phase, {0, at});
    });
  }
  void TearDown() override {
    player.sendTo(nullptr);
    SceneTest::TearDown();
  }
  // Frames as the platforms run them: the player first, then the game.
  void play(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      player.advance(1.0 / 60.0);
      frames(1);
    }
  }
  std::size_t count(TouchPhase phase) const {
    std::size_t n = 0;
    for (const Sent& s : sent) n += s.phase == phase;
    return n;
  }

  app::OneButtonPlayer player;
  std::vector<Sent> sent;
};

TEST_F(OneButton, APressPlaysTheShownStepAtAChildsPace) {
  start(VegWash::createScene(context()));
  seconds(3.2);  // the vegetables are on the belt, the hand on the first bag
  const scenes::Guidance shown = scenes::guidance(scene());
  ASSERT_TRUE(shown.shown());
  const Vec2 bagAt = positionOf("bag1");

  ASSERT_TRUE(player.press());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].phase, TouchPhase::Began);
  EXPECT_EQ(sent[0].at, shown.from);
  play(0.2);
  EXPECT_EQ(positionOf("bag1"), bagAt);  // touched and held a moment first

  // A second press while the step plays is ignored.
  EXPECT_FALSE(player.press());
  play(3);
  EXPECT_FALSE(player.busy());
  EXPECT_EQ(count(TouchPhase::Began), 1u);
  EXPECT_EQ(count(TouchPhase::Ended), 1u);
  // A visible glide: many moves, none far from the one before.
  EXPECT_GT(count(TouchPhase::Moved), 20u);
  for (std::size_t i = 1; i < sent.size(); ++i) {
    const Vec2 step = sent[i].at - sent[i - 1].at;
    EXPECT_LT(std::hypot(step.x, step.y), 20.0f) << "touch " << i;
  }
  EXPECT_EQ(positionOf("bag1"), (Vec2{882, 273}));
  EXPECT_EQ(soundCount(kSparkle), 1u);

  // The next press plays the next step shown, the second bag, and only it.
  const Vec2 bag2At = positionOf("bag2");
  const Vec2 bag3At = positionOf("bag3");
  ASSERT_TRUE(player.press());
  play(3);
  EXPECT_EQ(soundCount(kSparkle), 2u);
  EXPECT_NE(positionOf("bag2"), bag2At);
  EXPECT_EQ(positionOf("bag3"), bag3At);
  EXPECT_EQ(count(TouchPhase::Began), 2u);
}

TEST_F(OneButton, WithNothingShownAPressDoesNothing) {
  start(LoadingScene::createScene(context()));
  ASSERT_FALSE(scenes::guidance(scene()).shown());
  EXPECT_FALSE(player.press());
  play(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(player.busy());
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
