// The finger that plays a hint: what it sends, at what pace, and when it
// refuses a request.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using scenes::Guidance;

struct Sent {
  TouchPhase phase;
  Vec2 at;
};

class Finger : public ::testing::Test {
 protected:
  // Runs the finger for `seconds` at 60 frames a second.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) finger.advance(1.0 / 60.0);
  }
  std::size_t count(TouchPhase phase) const {
    std::size_t n = 0;
    for (const Sent& s : sent) n += s.phase == phase;
    return n;
  }

  std::vector<Sent> sent;
  Guidance shownNow;
  scenes::GuidedFinger finger{[this](TouchPhase p, Vec2 at) {
                                sent.push_back({p, at});
                              },
                              [this] { return shownNow; }};
};

TEST_F(Finger, NothingShownNothingPlayed) {
  EXPECT_FALSE(finger.play({}));
  run(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(finger.busy());
}

TEST_F(Finger, ATapRestsAMomentAndLiftsWhereItWent) {
  const Vec2 p{100, 200};
  ASSERT_TRUE(finger.play({Guidance::Kind::Tap, p, p}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].phase, TouchPhase::Began);
  EXPECT_EQ(sent[0].at, p);
  EXPECT_TRUE(finger.busy());
  // A second request while it plays is ignored.
  EXPECT_FALSE(finger.play({Guidance::Kind::Tap, {500, 500}, {500, 500}}));
  run(scenes::GuidedFinger::kHold + 0.05);
  EXPECT_FALSE(finger.busy());
  EXPECT_EQ(count(TouchPhase::Moved), 0u);
  ASSERT_EQ(sent.back().phase, TouchPhase::Ended);
  EXPECT_EQ(sent.back().at, p);
}

TEST_F(Finger, ADragGlidesOneMoveAFrameAtAChildsPace) {
  const Vec2 from{100, 100}, to{580, 100};  // 480 units: one second's glide
  ASSERT_TRUE(finger.play({Guidance::Kind::Drag, from, to}));
  run(2.5);
  EXPECT_FALSE(finger.busy());
  EXPECT_EQ(sent.front().at, from);
  EXPECT_EQ(sent.back().phase, TouchPhase::Ended);
  EXPECT_EQ(sent.back().at, to);
  EXPECT_NEAR(static_cast<double>(count(TouchPhase::Moved)), 60, 1);
  // Every move lies on the way, each a little further on.
  float last = from.x;
  for (const Sent& s : sent) {
    if (s.phase != TouchPhase::Moved) continue;
    EXPECT_FLOAT_EQ(s.at.y, 100);
    EXPECT_GE(s.at.x, last);
    last = s.at.x;
  }
}

TEST_F(Finger, AHeldTapFollowsTheHandToWhereTheHeldThingGoes) {
  const Vec2 thing{100, 100}, goes{400, 300};
  ASSERT_TRUE(finger.play({Guidance::Kind::Tap, thing, thing}));
  shownNow = {Guidance::Kind::Tap, goes, goes};  // the hand moved on while it was held
  run(3);
  EXPECT_FALSE(finger.busy());
  EXPECT_GT(count(TouchPhase::Moved), 10u);
  EXPECT_EQ(sent.back().phase, TouchPhase::Ended);
  EXPECT_EQ(sent.back().at, goes);
}

TEST_F(Finger, FingertipsOfATurnedHand) {
  // The farm hand hangs straight at −31°: its tip 75 below its centre.
  const Vec2 tip = scenes::fingertip(scenes::kFarmHand, {500, 300}, -31);
  EXPECT_NEAR(tip.x, 500, 0.5);
  EXPECT_NEAR(tip.y, 225, 0.5);
  // Untilted, the tip is 39 left of and 64 below the centre.
  EXPECT_EQ(scenes::fingertip(scenes::kFarmHand, {500, 300}, 0), (Vec2{461, 236}));
}

// What the record answers: the latest shown hand, in scene space, before any
// pulse; a hidden hand or button shows nothing.
TEST(GuideMarks, AShownHandWinsAndHiddenHintsShowNothing) {
  auto scene = eng::Scene::create(eng::SceneManager::instance().context());
  eng::Node* table = scene->addChild(eng::Node::create(), 0);
  table->setPosition({100, 50});
  eng::Node* hand = table->addChild(eng::Node::create(), 0);
  eng::Sprite* button = scene->addChild(eng::Sprite::createEmpty({0, 0, 40, 20}), 0);
  button->setPosition({300, 300});

  scenes::GuideMarks marks;
  EXPECT_FALSE(marks.shown().shown());
  marks.pulses(button);
  EXPECT_EQ(marks.shown(), (Guidance{Guidance::Kind::Tap, {300, 300}, {300, 300}}));
  marks.handDrags(hand, {10, 10}, {20, 30});  // in the table's space
  EXPECT_EQ(marks.shown(), (Guidance{Guidance::Kind::Drag, {110, 60}, {120, 80}}));
  hand->setVisible(false);
  EXPECT_EQ(marks.shown().from, (Vec2{300, 300}));
  button->setVisible(false);
  EXPECT_FALSE(marks.shown().shown());
  button->setVisible(true);
  marks.stopsPulsing(button);
  EXPECT_FALSE(marks.shown().shown());
}

}  // namespace
