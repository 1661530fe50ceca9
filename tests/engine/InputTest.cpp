/*
 * Queues touches and key releases on the event dispatcher and compares the ordered log of what
 * each layer heard with the expected one. Queueing delivers nothing by itself: a test queues its
 * input, runs a frame, and then reads the shared list the layers append to. The last part needs no
 * scene and checks how a view maps window points to design points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/View.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// A layer that writes down what reached it.
class RecordingLayer : public Layer {
 public:
  // The log is held by reference and must outlive the layer. The fixture's events does: TearDown
  // resets the engine before the fixture's members are destroyed.
  explicit RecordingLayer(std::vector<std::string>& log, bool claim, std::string tag)
      : Layer(SceneManager::instance().context()), log_(log), claim_(claim), tag_(std::move(tag)) {}
  // The touch is logged whether or not it is claimed, so a layer that refuses still shows that it
  // was asked.
  bool onTouchBegan(const Touch& t) override {
    log_.push_back(tag_ + " began " + std::to_string(t.id));
    return claim_;
  }
  void onTouchMoved(const Touch&) override { log_.push_back(tag_ + " moved"); }
  void onTouchEnded(const Touch&) override { log_.push_back(tag_ + " ended"); }
  void onTouchCancelled(const Touch&) override { log_.push_back(tag_ + " cancelled"); }
  void onKeyReleased(KeyCode code) override {
    log_.push_back(tag_ + " key " + std::to_string(code));
  }

 private:
  std::vector<std::string>& log_;
  bool claim_;
  std::string tag_;
};

class Input : public EngineTest {
 protected:
  // The running scene owns the layer; the returned pointer is only borrowed and is good while that
  // scene lives. A higher z is asked first.
  RecordingLayer* addLayer(bool claim, const std::string& tag, bool swallow, int z = 0) {
    auto* l = SceneManager::instance().getRunningScene()->addChild(
        std::make_unique<RecordingLayer>(events, claim, tag), z);
    l->registerTouchHandlers(swallow);
    return l;
  }
  // Every touch lands on the same point, so the layers in these tests differ by order and claim,
  // not by position.
  static void touch(TouchPhase phase, int id = 0) {
    SceneManager::instance().eventDispatcher().queueTouch(phase, {id, {10, 10}});
  }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// top, at z 1, is asked first and claims without swallowing, so below is asked too. below refuses,
// and the move and the end go to top alone.
TEST_F(Input, MovesAndEndReachOnlyTheClaimer) {
  addLayer(false, "below", false, 0);
  addLayer(true, "top", false, 1);
  touch(TouchPhase::Began);
  touch(TouchPhase::Moved);
  touch(TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(events, (Events{"top began 0", "below began 0", "top moved", "top ended"}));
}

// below would claim as well, but top swallows the touch and below is never asked. A cancel goes to
// the claimer just as an end does.
TEST_F(Input, SwallowingClaimerHidesTheTouchFromListenersBelow) {
  addLayer(true, "below", true, 0);
  addLayer(true, "top", true, 1);
  touch(TouchPhase::Began);
  touch(TouchPhase::Cancelled);
  frames(1);
  EXPECT_EQ(events, (Events{"top began 0", "top cancelled"}));
}

// Finger 1 goes down, moves and lifts while finger 0 is held, and none of it is logged. Its second
// press comes after finger 0 has lifted and is heard in the same frame.
TEST_F(Input, SecondFingerWhileOneIsDownIsIgnored) {
  addLayer(true, "l", true);
  touch(TouchPhase::Began, 0);
  touch(TouchPhase::Began, 1);
  touch(TouchPhase::Moved, 1);
  touch(TouchPhase::Ended, 1);
  touch(TouchPhase::Moved, 0);
  touch(TouchPhase::Ended, 0);
  touch(TouchPhase::Began, 1);  // once the first is up, a new finger counts
  frames(1);
  EXPECT_EQ(events, (Events{"l began 0", "l moved", "l ended", "l began 1"}));
}

TEST_F(Input, TouchClaimedByAReplacedSceneGetsNoMoreEvents) {
  auto& sm = SceneManager::instance();
  addLayer(true, "old", true);
  touch(TouchPhase::Began);
  frames(1);
  auto next = Scene::create(SceneManager::instance().context());
  auto* fresh = next->addChild(std::make_unique<RecordingLayer>(events, true, "new"), 0);
  fresh->registerTouchHandlers(true);
  sm.replaceScene(std::move(next));
  // This frame carries out the replacement, so the input queued next meets the new scene. Its move
  // and end have no claimer left, and new, which never claimed that touch, must not get them; the
  // fresh press reaches it although it reuses id 0.
  frames(1);
  touch(TouchPhase::Moved);
  touch(TouchPhase::Ended);
  touch(TouchPhase::Began);
  frames(1);
  EXPECT_EQ(events, (Events{"old began 0", "new began 0"}));
}

// The first release comes before the keypad is enabled and leaves no entry. The 6 in the log is
// kKeyBack printed as a number, and 42 shows that other codes pass through unchanged.
TEST_F(Input, KeyReleasesReachEnabledKeypadsOnly) {
  auto* l = addLayer(true, "l", true);
  SceneManager::instance().eventDispatcher().queueKeyRelease(kKeyBack);
  frames(1);
  l->setKeypadEnabled(true);
  SceneManager::instance().eventDispatcher().queueKeyRelease(kKeyBack);
  SceneManager::instance().eventDispatcher().queueKeyRelease(42);
  frames(1);
  EXPECT_EQ(events, (Events{"l key 6", "l key 42"}));
}

TEST_F(Input, HandlerThatReplacesTheSceneRunsToItsEnd) {
  auto& sm = SceneManager::instance();
  struct Replacer : Layer {
    Replacer() : Layer(SceneManager::instance().context()) {}
    int after = 0;
    bool onTouchBegan(const Touch&) override {
      auto s = Scene::create(SceneManager::instance().context());
      auto* l = s->addChild(std::make_unique<Layer>(SceneManager::instance().context()), 0);
      l->registerTouchHandlers(true);  // registering moves listener storage
      SceneManager::instance().replaceScene(std::move(s));
      // Writes to this layer after the replacement was requested, so the old scene has to stay
      // alive until the handler returns.
      ++after;
      return true;
    }
  };
  auto* r = sm.getRunningScene()->addChild(std::make_unique<Replacer>(), 0);
  r->registerTouchHandlers(true);
  for (int i = 0; i < 20; ++i) r->registerTouchHandlers(false);  // crowd the list
  touch(TouchPhase::Began);
  frames(1);
  EXPECT_NE(sm.getRunningScene()->getChildren().size(), 0u);
}

// A touch that makes the next scene registers that scene's listeners while
// the frame's input is still being delivered: they hear nothing of it (one
// back key, one answer), and everything from the next frame on.
TEST_F(Input, ListenersRegisteredDuringADeliveryHearNothingOfIt) {
  struct Maker : RecordingLayer {
    using RecordingLayer::RecordingLayer;
    // The base class keeps its own log private, so this second pointer hands the list to the new
    // layer. It must be set before the first touch, which dereferences it.
    std::vector<std::string>* log = nullptr;
    // Finger 1 also begins on this layer in the same frame; without the flag it would build a
    // second scene.
    bool made = false;
    bool onTouchBegan(const Touch& t) override {
      if (!made) {
        made = true;
        auto next = Scene::create(SceneManager::instance().context());
        auto* fresh = next->addChild(std::make_unique<RecordingLayer>(*log, true, "new"), 0);
        fresh->registerTouchHandlers(false);
        fresh->setKeypadEnabled(true);
        SceneManager::instance().replaceScene(std::move(next));
      }
      return RecordingLayer::onTouchBegan(t);
    }
  };
  auto* maker = SceneManager::instance().getRunningScene()->addChild(
      std::make_unique<Maker>(events, true, "old"), 0);
  maker->log = &events;
  maker->registerTouchHandlers(false);
  maker->setKeypadEnabled(true);
  touch(TouchPhase::Began);
  touch(TouchPhase::Ended);
  touch(TouchPhase::Began, 1);
  SceneManager::instance().eventDispatcher().queueKeyRelease(kKeyBack);
  frames(1);
  // The replacement is asked for at the first press, yet the old layer hears the other three
  // events too, because the whole queue is delivered before the scenes change.
  EXPECT_EQ(events, (Events{"old began 0", "old ended", "old began 1", "old key 6"}));
  events.clear();
  touch(TouchPhase::Ended, 1);  // its claimer is gone with the old scene
  touch(TouchPhase::Began, 2);
  SceneManager::instance().eventDispatcher().queueKeyRelease(kKeyBack);
  frames(1);
  EXPECT_EQ(events, (Events{"new began 2", "new key 6"}));
}

// viewPoint is measured from the top left with y down, design from the bottom left with y up.
struct ViewCase {
  Size frame;
  Vec2 viewPoint, design;
};

class ViewConversion : public ::testing::TestWithParam<ViewCase> {};

// Each axis is scaled on its own and y is flipped. In an 800 by 1280 frame, (400, 640) gives x =
// 400 * 960 / 800 = 480 and y = 640 - 640 * 640 / 1280 = 320.
TEST_P(ViewConversion, ExactFitStretchesTheDesignAreaOverTheWholeFrame) {
  const ViewCase c = GetParam();
  View v("Brindlewick", c.frame);
  v.setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
  const Vec2 p = v.convertToDesign(c.viewPoint);
  EXPECT_NEAR(p.x, c.design.x, 1e-3);
  EXPECT_NEAR(p.y, c.design.y, 1e-3);
  EXPECT_EQ(v.getVisibleSize(), (Size{960, 640}));
  EXPECT_EQ(v.getVisibleOrigin(), (Vec2{0, 0}));
}

// The first case has scale 1 and shows the flip alone, the next two pin opposite corners, and the
// portrait frame needs a different factor for each axis.
INSTANTIATE_TEST_SUITE_P(Cases, ViewConversion,
                         ::testing::Values(ViewCase{{960, 640}, {0, 0}, {0, 640}},
                                           ViewCase{{1920, 1080}, {1920, 0}, {960, 640}},
                                           ViewCase{{1920, 1080}, {0, 1080}, {0, 0}},
                                           ViewCase{{800, 1280}, {400, 640}, {480, 320}}));

}  // namespace
