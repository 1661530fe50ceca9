/*
 * Checks when ticks, listeners, actions and scene swaps take effect and when they stop. The
 * Registrations tests build their own Scheduler and EventDispatcher, while the Frame tests go
 * through the shared SceneManager and advance it with frames() and seconds(). Swaps and queued
 * keys are requests that a later frame carries out, so those tests step time before they check.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

class Frame : public EngineTest {};

// A node's ticks and listeners are removed, at its death, from the scheduler
// and dispatcher that keep them, and from nowhere else.
TEST(Registrations, ANodesDeathRemovesItsTicksAndListenersWhereTheyWereKept) {
  Scheduler scheduler;
  EventDispatcher dispatcher;
  auto node = Node::create();
  int ticks = 0;
  scheduler.schedule(
      node.get(), [&](float) { ++ticks; }, 0.1f);
  dispatcher.addKeyListener({[](KeyCode) {}}, node.get());
  ASSERT_EQ(scheduler.size(), 1u);
  ASSERT_EQ(dispatcher.listenerCount(), 1u);
  // Destroying the node must itself remove the entries, as no update runs before the counts are
  // read.
  node.reset();
  EXPECT_EQ(scheduler.size(), 0u);
  EXPECT_EQ(dispatcher.listenerCount(), 0u);
  // A whole second is ten intervals of 0.1 s, so a leftover entry would fire here.
  scheduler.update(1.0);
  EXPECT_EQ(ticks, 0);
}

TEST(Registrations, ANodeOutlivesTheSchedulerAndDispatcherItWasRegisteredWith) {
  auto node = Node::create();
  {
    // These two die at the inner brace while the node lives on, so its death must not reach back
    // to them.
    Scheduler scheduler;
    EventDispatcher dispatcher;
    scheduler.schedule(
        node.get(), [](float) {}, 0.1f);
    dispatcher.addTouchListener({}, node.get());
  }
  Scheduler later;
  later.schedule(
      node.get(), [](float) {}, 0.1f);
  node.reset();  // touches only `later`: the sanitizer build proves it
  EXPECT_EQ(later.size(), 0u);
}

// At 60 frames a second a frame holds 1.67 intervals, so it fires one tick or two and carries the
// remainder over. Dropping the remainder would give 720 ticks in 720 frames instead of 1200.
TEST_F(Frame, HundredthSecondTickRunsHundredTimesASecondForTwelveSeconds) {
  int ticks = 0;
  std::vector<int> perFrame;
  layer->schedule([&](float) { ++ticks; }, 0.01f);
  for (int f = 0; f < 720; ++f) {
    const int before = ticks;
    frames(1);
    perFrame.push_back(ticks - before);
  }
  EXPECT_EQ(ticks, 1200);
  for (int n : perFrame) EXPECT_TRUE(n == 1 || n == 2) << n;
}

TEST_F(Frame, TickCanUnscheduleItselfMidFrame) {
  int ticks = 0;
  layer->schedule(
      [&](float) {
        // Removes the callback's own entry while that callback is running. Without it the second
        // would count about 100 ticks.
        if (++ticks == 5) layer->unscheduleAllCallbacks();
      },
      0.01f);
  seconds(1);
  EXPECT_EQ(ticks, 5);
}

TEST_F(Frame, LastReplacementRequestWins) {
  auto& sm = SceneManager::instance();
  auto first = Scene::create(SceneManager::instance().context());
  auto second = Scene::create(SceneManager::instance().context());
  // Kept for the comparison, since the move below empties second.
  Scene* secondRaw = second.get();
  sm.replaceScene(std::move(first));
  sm.replaceScene(std::move(second));
  frames(1);
  EXPECT_EQ(sm.getRunningScene(), secondRaw);
}

TEST_F(Frame, PauseStopsTicksAndActionsButNotInputOrDrawing) {
  auto& sm = SceneManager::instance();
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  s->runAction(moveTo(1, {60, 0}));
  int ticks = 0, keys = 0;
  layer->schedule([&](float) { ++ticks; }, 0.1f);
  sm.eventDispatcher().addKeyListener({[&](KeyCode) { ++keys; }}, layer);
  seconds(0.5);
  sm.pause();
  const int ticksAtPause = ticks;
  // Queued while paused, and delivered by the frames that follow.
  sm.eventDispatcher().queueKeyRelease(kKeyBack);
  seconds(2);
  EXPECT_EQ(ticks, ticksAtPause);
  // Half of the one-second move to 60. The two paused seconds would otherwise have finished it.
  EXPECT_NEAR(s->getPosition().x, 30, 1e-3);
  EXPECT_EQ(keys, 1);
  sm.resume();
  seconds(0.5);
  EXPECT_NEAR(s->getPosition().x, 60, 1e-3);
}

TEST_F(Frame, PauseSurvivesSceneReplacement) {
  auto& sm = SceneManager::instance();
  sm.pause();
  sm.replaceScene(Scene::create(SceneManager::instance().context()));
  frames(1);
  EXPECT_TRUE(sm.isPaused());
  // The manager is shared, so the pause is lifted again here.
  sm.resume();
}

TEST_F(Frame, BackgroundTimeNeverReachesActions) {
  auto& sm = SceneManager::instance();
  auto* s = layer->addChild(Sprite::createEmpty({0, 0, 1, 1}), 0);
  s->runAction(moveTo(1, {60, 0}));
  int ticks = 0;
  layer->schedule([&](float) { ++ticks; }, 0.01f);
  seconds(0.5);
  // Unlike pause(), this stops frames altogether: even the frame count stands still through the
  // ten seconds.
  sm.stopAnimation();
  const auto framesBefore = sm.frameCount();
  seconds(10);  // the platform would call frame() with nothing happening
  EXPECT_EQ(sm.frameCount(), framesBefore);
  EXPECT_EQ(ticks, 50);
  sm.startAnimation();
  // Reading the flag clears it, so one start asks for one clock restart.
  EXPECT_TRUE(sm.takeClockRestart());
  EXPECT_FALSE(sm.takeClockRestart());
  seconds(0.5);
  // Half a second before the stop and half after make up the full move, and 50 ticks each make
  // 100.
  EXPECT_NEAR(s->getPosition().x, 60, 1e-3);
  EXPECT_EQ(ticks, 100);
}

TEST_F(Frame, SceneObserverHearsEverySwap) {
  auto& sm = SceneManager::instance();
  std::vector<std::string> names;
  sm.onSceneChanged = [&](Scene& s) { names.push_back(s.getName()); };
  auto a = Scene::create(SceneManager::instance().context());
  a->setName("A");
  sm.replaceScene(std::move(a));
  frames(1);
  // Comparing the whole list shows that the observer ran once, and with the incoming scene.
  EXPECT_EQ(names, (std::vector<std::string>{"A"}));
}

}  // namespace
