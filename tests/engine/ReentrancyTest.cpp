// Call steps that pull the rug: the sanitizer build proves none of this
// touches freed memory.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Adds nothing to EngineTest beyond a suite name. The tests share its layer and move time only
// through frames() and seconds(), so a call step runs inside a frame and the checks after it.
class Reentrancy : public EngineTest {};

// The first step empties the node's action list while the sequence holding that step is still
// being advanced. Neither the second call nor the move may follow.
TEST_F(Reentrancy, CallStepStopsItsOwnSequence) {
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  int after = 0;
  s->runAction(
      seq(callFunc([&] { s->stopAllActions(); }), callFunc([&] { ++after; }), moveTo(1, {100, 0})));
  // Half a second at 60 frames a second: a surviving move would have brought x to about 50.
  frames(30);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s->getPosition(), (Vec2{0, 0}));
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(Reentrancy, CallStepStopsItsRepeatForeverAndStartsAnotherAction) {
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  int loops = 0;
  // The handler stops the very repeat that is calling it, then gives the node a new action before
  // returning. A repeat that survived would loop about ten times in the second. The new move
  // starts near 0.1 s and lasts 0.5 s, so it is over when the position is checked.
  s->runAction(repeatForever(seq(delayTime(0.1), callFunc([&] {
                                   ++loops;
                                   s->stopAllActions();
                                   s->runAction(moveTo(0.5, {50, 0}));
                                 }))));
  seconds(1);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(s->getPosition(), (Vec2{50, 0}));
}

TEST_F(Reentrancy, CallStepReplacesTheSceneAndTheOldSceneStaysIntactUntilItReturns) {
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  auto& sm = SceneManager::instance();
  Scene* oldScene = sm.getRunningScene();
  bool stillThere = false;
  s->runAction(seq(callFunc([&] {
                     // Only a request at this point: the running scene, and s with it, must last
                     // until the handler has returned.
                     sm.replaceScene(Scene::create(SceneManager::instance().context()));
                     // The handler goes on with its nodes after asking for the swap.
                     s->setPosition(5, 5);
                     stillThere = sm.getRunningScene() == oldScene;
                   }),
                   moveTo(1, {100, 100})));
  frames(1);
  EXPECT_TRUE(stillThere);
  // oldScene is only compared as an address here. Its scene is gone, so neither it nor s may be
  // dereferenced from now on.
  EXPECT_NE(sm.getRunningScene(), oldScene);
  frames(5);  // the old scene's remaining actions died with it
}

TEST_F(Reentrancy, NodeDestroyedWithRunningActionsAndTicks) {
  auto& sm = SceneManager::instance();
  int ticks = 0;
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  s->runAction(repeatForever(seq(moveTo(0.2, {10, 0}), moveTo(0.2, {0, 0}))));
  s->schedule([&](float) { ++ticks; }, 0.01f);
  frames(3);
  sm.replaceScene(Scene::create(SceneManager::instance().context()));
  frames(10);
  // Sampled after the swap, as ticks may still count before it. The callback refers to a local of
  // the test, so the count stays readable once the node is gone.
  const int ticksAtSwap = ticks;
  frames(10);
  EXPECT_EQ(ticks, ticksAtSwap);
  EXPECT_EQ(sm.scheduler().size(), 0u);
}

TEST_F(Reentrancy, CallStepRunsActionsOnOtherNodesWhichStartNextFrame) {
  auto* a = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  auto* b = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  a->runAction(callFunc([&] { b->runAction(moveTo(0, {7, 7})); }));
  frames(1);
  EXPECT_EQ(b->getPosition(), (Vec2{0, 0}));
  frames(1);
  EXPECT_EQ(b->getPosition(), (Vec2{7, 7}));
}

// b has already been admitted to this pass when a's call step clears its
// actions; what the call step starts there still waits for the next frame.
TEST_F(Reentrancy, CallStepRestartsALaterNodeWhoseNewActionStartsNextFrame) {
  auto* a = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  auto* b = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  // Long enough to be still running. One step of it would put x near 0.17, so the exact zero below
  // also shows that the cleared move was never stepped.
  b->runAction(moveTo(10, {100, 0}));
  a->runAction(callFunc([&] {
    b->stopAllActions();
    b->runAction(moveTo(0, {7, 7}));
  }));
  frames(1);
  EXPECT_EQ(b->getPosition(), (Vec2{0, 0}));
  frames(1);
  EXPECT_EQ(b->getPosition(), (Vec2{7, 7}));
}

TEST_F(Reentrancy, CallStepAddsChildrenAndHidesNodes) {
  auto* a = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  Sprite* added = nullptr;
  a->runAction(seq(callFunc([&] {
                     added = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
                     added->runAction(moveTo(0, {3, 3}));
                     // Hiding a node doesn't hold up its actions: the rest of the sequence still
                     // takes a to {9, 9}.
                     a->setVisible(false);
                   }),
                   moveTo(0, {9, 9})));
  frames(2);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->getPosition(), (Vec2{3, 3}));
  EXPECT_EQ(a->getPosition(), (Vec2{9, 9}));
  EXPECT_FALSE(a->isVisible());
}

}  // namespace
