/*
 * Runs actions on a sprite in a live layer and samples the sprite between frames. Actions are
 * built by free functions, handed over with runAction, and then move on only as the fixture's
 * frames() and seconds() step the scene at 60 frames a second. The expected values therefore
 * follow from frame counts, and several tests depend on a step ending in one exact frame. Together
 * they fix when a start value is read, how leftover time passes between steps and when a finished
 * action goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

class Actions : public EngineTest {
 protected:
  // Made on first use and the same one for the rest of the test. The layer owns it; s_ only points
  // to it, so it must not be used once the layer is gone.
  Sprite* sprite() {
    if (!s_) s_ = layer->addChild(Sprite::createEmpty({0, 0, 10, 10}), 0, "s");
    return s_;
  }
  Sprite* s_ = nullptr;
};

TEST_F(Actions, MoveToIsLinearAndEndsExactly) {
  sprite()->setPosition(100, 100);
  sprite()->runAction(moveTo(2.0, {300, 500}));
  seconds(0.5);
  EXPECT_NEAR(sprite()->getPosition().x, 150, 1e-3);
  EXPECT_NEAR(sprite()->getPosition().y, 200, 1e-3);
  seconds(1.0);
  EXPECT_NEAR(sprite()->getPosition().x, 250, 1e-3);
  seconds(0.5);
  // Compared exactly: the last update must land on the target itself, not on a sum of rounded
  // steps. The finished action is also gone by then.
  EXPECT_EQ(sprite()->getPosition(), (Vec2{300, 500}));
  EXPECT_EQ(sprite()->getNumberOfRunningActions(), 0u);
}

// The three positions tell the possible starts apart. Halfway to 100, a start read when the action
// was made (0) would give 50, one read at the first frame (60) would give 80, and the one read in
// runAction (50) gives 75.
TEST_F(Actions, ToActionsReadTheirStartWhenRunNotWhenMade) {
  sprite()->setPosition(0, 0);
  auto move = moveTo(1.0, {100, 0});
  sprite()->setPosition(50, 0);
  sprite()->runAction(std::move(move));
  sprite()->setPosition(60, 0);  // later changes are overwritten by progress
  seconds(0.5);
  EXPECT_NEAR(sprite()->getPosition().x, 75, 1e-3);
}

// Even zero-length steps wait for a frame. The next one then runs the fade and the call together,
// since neither uses up time.
TEST_F(Actions, RunActionDoesNoWorkUntilTheNextFrame) {
  sprite()->setOpacity(255);
  int calls = 0;
  sprite()->runAction(seq(fadeOut(0), callFunc([&] { ++calls; })));
  EXPECT_EQ(sprite()->getOpacity(), 255);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(sprite()->getOpacity(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(Actions, ScaleToUniformAndXYAndScaleBy) {
  sprite()->runAction(scaleTo(1.0, 2.0f));
  seconds(0.5);
  EXPECT_NEAR(sprite()->getScaleX(), 1.5, 1e-4);
  seconds(0.5);
  EXPECT_FLOAT_EQ(sprite()->getScaleY(), 2.0f);
  sprite()->runAction(scaleTo(1.0, 0.0f, 4.0f));
  seconds(1.0);
  EXPECT_FLOAT_EQ(sprite()->getScaleX(), 0.0f);
  EXPECT_FLOAT_EQ(sprite()->getScaleY(), 4.0f);
  // scaleBy multiplies the scale found at the start: 3 × 0.5 = 1.5.
  sprite()->setScale(3);
  sprite()->runAction(scaleBy(1.0, 0.5f));
  seconds(1.0);
  EXPECT_FLOAT_EQ(sprite()->getScaleX(), 1.5f);
}

// Angles in degrees; afterHalf shows which way the turn went, which atEnd alone could not.
struct RotateCase {
  float from, to;
  float afterHalf, atEnd;
};

class RotateToRule : public Actions, public ::testing::WithParamInterface<RotateCase> {};

// The start is wrapped into one turn with its sign kept, then a turn of more than half a circle is
// corrected by 360. For 0 to 270 that makes −90, so the half-way angle is −45.
TEST_P(RotateToRule, TurnsTheShortWayFromTheWrappedStart) {
  const RotateCase c = GetParam();
  sprite()->setRotation(c.from);
  sprite()->runAction(rotateTo(1.0, c.to));
  seconds(0.5);
  EXPECT_NEAR(sprite()->getRotation(), c.afterHalf, 1e-3);
  seconds(0.5);
  EXPECT_NEAR(sprite()->getRotation(), c.atEnd, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateToRule,
                         ::testing::Values(RotateCase{-31, 117, 43, 117},  // the short way, 148°
                                           RotateCase{117, -31, 43, -31},
                                           RotateCase{0, 270, -45, -90},  // 270 is corrected to −90
                                           RotateCase{370, 20, 15, 20},      // start wraps to 10
                                           RotateCase{-370, -20, -15, -20},  // sign kept: −10
                                           RotateCase{0, 5, 2.5f, 5}));

// The correction is made once and not repeated until the turn is short. A full reduction would
// leave the second run nothing to turn, as 1514 and 1154 are the same direction.
TEST_F(Actions, RepeatedRotateTo1514KeepsTheMillstoneTurning) {
  sprite()->setRotation(0);
  sprite()->runAction(rotateTo(2.0, 1514));
  seconds(2.0);
  EXPECT_NEAR(sprite()->getRotation(), 1154, 1e-2);  // corrected once by −360
  sprite()->runAction(rotateTo(2.0, 1514));
  seconds(2.0);
  // From 1154 mod 360 = 74 the turn is 1440, corrected to 1080: still spinning.
  EXPECT_NEAR(sprite()->getRotation(), 1154, 1e-2);
  // Sampled half way, because start and end look alike at 1154: the angle restarts from 74 and has
  // covered half of 1080.
  sprite()->runAction(rotateTo(2.0, 1514));
  seconds(1.0);
  EXPECT_NEAR(sprite()->getRotation(), 74 + 540, 1e-2);
}

// Unlike rotateTo, nothing is wrapped or shortened: 720 stays two full turns and the sprite ends
// at 730.
TEST_F(Actions, RotateByAddsToTheCurrentAngle) {
  sprite()->setRotation(10);
  sprite()->runAction(rotateBy(1.0, 720));
  seconds(0.25);
  EXPECT_NEAR(sprite()->getRotation(), 190, 1e-3);
  seconds(0.75);
  EXPECT_NEAR(sprite()->getRotation(), 730, 1e-3);
}

TEST_F(Actions, FadesGoFromTheCurrentOpacityAndTruncate) {
  sprite()->setOpacity(100);
  sprite()->runAction(fadeIn(1.0));
  frames(1);
  // 100 + 155/60 = 102.58 → 102
  EXPECT_EQ(sprite()->getOpacity(), 102);
  seconds(1.0);
  EXPECT_EQ(sprite()->getOpacity(), 255);
  sprite()->setOpacity(60);
  sprite()->runAction(fadeOut(0.5));
  seconds(0.25);
  EXPECT_EQ(sprite()->getOpacity(), 30);
  seconds(0.25);
  EXPECT_EQ(sprite()->getOpacity(), 0);
}

// No time has to pass: a single frame both sets the target and removes the action.
TEST_F(Actions, ZeroDurationCompletesAtItsFirstUpdate) {
  sprite()->setPosition(0, 0);
  sprite()->runAction(moveTo(0, {36, 128}));
  frames(1);
  EXPECT_EQ(sprite()->getPosition(), (Vec2{36, 128}));
  EXPECT_EQ(sprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextStep) {
  sprite()->setPosition(0, 0);
  // 0.025 s is one and a half frames: the move gets the other half frame at once.
  sprite()->runAction(seq(delayTime(0.025), moveTo(1.0, {600, 0})));
  frames(2);
  // Two frames are 0.0333 s, which leaves the move 0.0083 s of its second, so x is about 5.
  // Dropping the leftover would give 0.
  EXPECT_NEAR(sprite()->getPosition().x, 600 * (2 * enginetest::kFrame - 0.025), 1e-3);
}

TEST_F(Actions, DoneCallStepRunsInTheFrameOfTheFinalValue) {
  sprite()->setPosition(0, 0);
  std::vector<float> seenAtCall;
  sprite()->runAction(seq(moveTo(0.5, {30, 0}),
                          callFunc([&] { seenAtCall.push_back(sprite()->getPosition().x); })));
  // 0.5 s is 30 frames. The call must wait through 29 and then see the final 30, not the value of
  // the frame before.
  frames(29);
  EXPECT_TRUE(seenAtCall.empty());
  frames(1);
  ASSERT_EQ(seenAtCall.size(), 1u);
  EXPECT_FLOAT_EQ(seenAtCall[0], 30.0f);
}

// A cycle is 0.6 s, or 36 frames, so 3600 frames hold 100 calls. The numbers compared are
// absolute, so the scene's frame count must be 0 when the action starts.
TEST_F(Actions, RepeatForeverKeepsItsPeriodExactly) {
  std::vector<std::uint64_t> callFrames;
  auto& sm = SceneManager::instance();
  sprite()->runAction(repeatForever(seq(scaleTo(0.3, 1.2f), scaleTo(0.3, 1.0f),
                                        callFunc([&] { callFrames.push_back(sm.frameCount()); }))));
  seconds(60);
  ASSERT_EQ(callFrames.size(), 100u);
  for (std::size_t i = 0; i < callFrames.size(); ++i) EXPECT_EQ(callFrames[i], 36 * (i + 1)) << i;
}

TEST_F(Actions, RepeatForeverOfOddPeriodDriftsNoFrame) {
  // 1.6 s blink cycle as the title's eyes run it: 96 frames a cycle for ten minutes.
  int cycles = 0;
  sprite()->runAction(repeatForever(
      seq(fadeOut(0), delayTime(1), fadeIn(0.3), delayTime(0.3), callFunc([&] { ++cycles; }))));
  // 96 × 375 frames end exactly with the last cycle. Losing a single frame on the way would leave
  // 374.
  frames(96 * 375);
  EXPECT_EQ(cycles, 375);
}

// A cycle that takes no time would never use up the frame's time, so the repeat has to stop after
// one pass a frame instead of looping on.
TEST_F(Actions, RepeatForeverOfOnlyInstantStepsRunsOnceAFrame) {
  int calls = 0;
  sprite()->runAction(repeatForever(callFunc([&] { ++calls; })));
  frames(10);
  EXPECT_EQ(calls, 10);
}

// The two frames differ only in their left edge on the sheet, 0 or 10, so minX tells which one is
// showing.
TEST_F(Actions, FrameAnimationStepsThroughFramesAtItsDelay) {
  auto tex = std::make_shared<Texture>("sheet", 20, 10, std::vector<std::uint8_t>(800, 255));
  auto f1 = std::make_shared<SpriteFrame>(SpriteFrame{"w1.png", tex, {0, 0, 10, 10}});
  auto f2 = std::make_shared<SpriteFrame>(SpriteFrame{"w2.png", tex, {10, 0, 10, 10}});
  auto* s = layer->addChild(std::make_unique<Sprite>(), 0);
  s->setSpriteFrame(*f1);
  s->runAction(repeatForever(animate({{f1, f2}, 0.2})));
  std::vector<float> xs;
  // Samples fall at 0.1 to 0.6 s. Those at 0.2, 0.4 and 0.6 lie on a change, where the new frame
  // must already show.
  for (int i = 0; i < 6; ++i) {
    frames(6);  // 0.1 s
    xs.push_back(s->getTextureRect().minX());
  }
  // 0.2 s a frame: f1 for 0–0.2, f2 for 0.2–0.4, f1 again from 0.4.
  EXPECT_EQ(xs, (std::vector<float>{0, 10, 10, 0, 0, 10}));
}

// Covers a finite and an endless action at once; neither may write to the sprite again after the
// stop.
TEST_F(Actions, StopAllActionsStopsAtOnce) {
  sprite()->setPosition(0, 0);
  sprite()->runAction(moveTo(1, {100, 0}));
  sprite()->runAction(repeatForever(rotateBy(1, 90)));
  seconds(0.5);
  sprite()->stopAllActions();
  const Vec2 at = sprite()->getPosition();
  const float angle = sprite()->getRotation();
  seconds(1);
  EXPECT_EQ(sprite()->getPosition(), at);
  EXPECT_EQ(sprite()->getRotation(), angle);
  EXPECT_EQ(sprite()->getNumberOfRunningActions(), 0u);
}

}  // namespace
