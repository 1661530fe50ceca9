#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/HenEggs.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

const char* const kHens[] = {"hens[0]", "hens[1]", "hens[2]", "hens[3]"};
constexpr eng::Vec2 kHenPlaces[] = {
    {270.82214f, 340.4401f},
    {436.18402f, 346.43027f},
    {597.3275f, 338.44342f},
    {743.28467f, 344.43356f},
};

class HenFeeding : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(HenEggs::createScene(context()));
    frames(1);
  }

  float foodScale() const { return node("foodInBowl")->getScale(); }
  float henAngle() const { return node("eatingHen")->getRotation(); }

  // A tap on the eating hen and the whole 3 s cycle it starts.
  void peckAndWait() {
    tap("eatingHen");
    seconds(3.1);
  }
};

TEST_F(HenFeeding, OpensOnFourHensWithTheFeedingCornerHidden) {
  EXPECT_EQ(sceneName(), "HenEggs");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_TRUE(music.empty());
  for (const char* hen : kHens) EXPECT_TRUE(shown(hen)) << hen;
  for (const char* hidden :
       {"grid", "frontBowl", "bowl", "foodInBowl", "eatingHen", "nextButton"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  auto* burst = dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->isActive());
  EXPECT_EQ(burst->getParticleCount(), 0u);
}

TEST_F(HenFeeding, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"sky", 0},     {"cloud1", 0},    {"cloud2", 0},    {"cloud3", 0},  {"background", 0},
      {"egg1", 0},    {"egg2", 0},      {"egg3", 0},      {"egg4", 0},    {"nextButton", 0},
      {"hens[0]", 0}, {"hens[1]", 0},   {"hens[2]", 0},   {"hens[3]", 0}, {"basket", 1},
      {"grid", 2},    {"frontBowl", 2}, {"eatingHen", 2}, {"hand", 6},    {"flowerShine", 20},
  };
  expectDrawnInOrder(rows);
  // The back of the bowl and the grain lie behind the bowl's front rim.
  EXPECT_EQ(node("bowl")->getParent(), node("frontBowl"));
  EXPECT_EQ(node("bowl")->getLocalZOrder(), -2);
  EXPECT_EQ(node("foodInBowl")->getParent(), node("frontBowl"));
  EXPECT_EQ(node("foodInBowl")->getLocalZOrder(), -1);
  EXPECT_EQ(node("eatingHen")->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
  EXPECT_EQ(node("nextButton")->getPosition(), (eng::Vec2{881, 550}));
}

// Sink 1, rest, rise to 4 above, and swing between the two from then on.
TEST_F(HenFeeding, EveryHenBobsAboveItsNest) {
  const double times[] = {1.0, 2.0, 3.0, 4.0, 6.0};
  const float offsets[] = {-1, -1, 4, -1, 4};
  double elapsed = 1.0 / 60;  // the set-up frame
  for (std::size_t t = 0; t < std::size(times); ++t) {
    seconds(times[t] - elapsed);
    elapsed = times[t];
    for (std::size_t i = 0; i < std::size(kHens); ++i) {
      const eng::Vec2 at = node(kHens[i])->getPosition();
      EXPECT_FLOAT_EQ(at.x, kHenPlaces[i].x) << kHens[i];
      EXPECT_NEAR(at.y, kHenPlaces[i].y + offsets[t], 0.1)
          << kHens[i] << " at " << times[t] << " s";
    }
  }
}

TEST_F(HenFeeding, TouchOnNothingIsSilentAndChangesNothing) {
  clearRecords();
  tap({100, 500});
  tap({480, 60});
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("eatingHen"));
  EXPECT_EQ(sceneName(), "HenEggs");
  for (const char* hen : kHens) EXPECT_TRUE(shown(hen)) << hen;
}

// Any of the four can be fed; once one is at the bowl the others only bob.
TEST_F(HenFeeding, TheChosenHenLeavesItsNestForTheBowl) {
  for (std::size_t chosen = 0; chosen < std::size(kHens); ++chosen) {
    SCOPED_TRACE(kHens[chosen]);
    start(HenEggs::createScene(context()));
    frames(1);
    clearRecords();
    tap(kHens[chosen]);
    EXPECT_EQ(soundCount(kClick), 1u);
    EXPECT_FALSE(shown(kHens[chosen]));
    EXPECT_EQ(node(kHens[chosen])->getNumberOfRunningActions(), 0u);
    for (const char* corner : {"grid", "frontBowl", "bowl", "foodInBowl", "eatingHen"}) {
      EXPECT_TRUE(shown(corner)) << corner;
    }
    EXPECT_FLOAT_EQ(henAngle(), 0);
    EXPECT_FALSE(shown("nextButton"));

    clearRecords();
    for (const char* other : kHens) {
      if (other != kHens[chosen]) tap(other);
    }
    EXPECT_TRUE(sounds.empty());
    for (const char* other : kHens) {
      if (other == kHens[chosen]) continue;
      EXPECT_TRUE(shown(other)) << other;
      EXPECT_EQ(node(other)->getNumberOfRunningActions(), 1u) << other;
    }
  }
}

TEST_F(HenFeeding, WhereTwoHensOverlapTheFirstInTheListIsChosen) {
  // The yard leaves gaps between the hens; put the second one half over the first.
  eng::Node* second = node("hens[1]");
  second->stopAllActions();
  second->setPosition(kHenPlaces[0] + eng::Vec2{40, 0});
  tap(kHenPlaces[0] + eng::Vec2{30, 0});
  EXPECT_FALSE(shown("hens[0]"));
  EXPECT_TRUE(shown("hens[1]"));
}

TEST_F(HenFeeding, EachPeckTiltsTheHenAndHalvesTheFood) {
  tap("hens[1]");
  clearRecords();
  tap("eatingHen");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_FLOAT_EQ(henAngle(), -20);  // snapped down at once
  EXPECT_TRUE(shown("nextButton"));
  seconds(0.9);
  EXPECT_FLOAT_EQ(foodScale(), 1.0f);
  seconds(0.3);
  EXPECT_FLOAT_EQ(foodScale(), 0.5f);
  EXPECT_LT(henAngle(), 0);  // still coming up

  // A tap while the hen is busy is not a peck.
  clearRecords();
  tap("eatingHen");
  EXPECT_TRUE(sounds.empty());
  seconds(2);
  EXPECT_FLOAT_EQ(henAngle(), 10);
  EXPECT_FLOAT_EQ(foodScale(), 0.5f);

  // The hen rests with its head up until the next tap.
  seconds(2);
  EXPECT_FLOAT_EQ(henAngle(), 10);
  peckAndWait();
  EXPECT_FLOAT_EQ(foodScale(), 0.25f);
  peckAndWait();
  EXPECT_FLOAT_EQ(foodScale(), 0.125f);
}

// However often a child taps the hen, the next button keeps one pulse.
TEST_F(HenFeeding, FiftyPecksLeaveOnePulseOnTheNextButtonAndSomeFood) {
  tap("hens[0]");
  for (int peck = 0; peck < 50; ++peck) peckAndWait();
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_GT(foodScale(), 0.0f);
  EXPECT_FLOAT_EQ(foodScale(), 1.0f / static_cast<float>(1ull << 50));
  EXPECT_TRUE(shown("foodInBowl"));

  // And it still pulses as the first peck set it: 1.2 and back every 0.6 s.
  float smallest = 2, largest = 0;
  for (int f = 0; f < 36; ++f) {
    frames(1);
    const float s = node("nextButton")->getScale();
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
  }
  EXPECT_NEAR(largest, 1.2f, 0.01f);
  EXPECT_NEAR(smallest, 1.0f, 0.01f);
}

TEST_F(HenFeeding, NextButtonPulsesFromTheFirstPeck) {
  tap("hens[2]");
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);
  tap("eatingHen");
  // The pulse starts in the frame of the tap.
  frames(16);
  EXPECT_NEAR(node("nextButton")->getScale(), 1.2f, 0.01f);
  frames(18);
  EXPECT_NEAR(node("nextButton")->getScale(), 1.0f, 0.01f);
}

// The eating hen's box lies over the third nest and the yard below it; while
// the hen is not at the bowl, nothing there answers: no peck, no button, and
// the hand still shows the first hen.
TEST_F(HenFeeding, ATouchOnTheHiddenHensBoxFeedsNobody) {
  const eng::Vec2 thirdNest{593, 268};  // on the nest, below the sitting hen
  const eng::Vec2 belowTheNests{560, 230};
  for (const eng::Vec2 at : {thirdNest, belowTheNests}) {
    ASSERT_TRUE(worldBox("eatingHen").containsPoint(at));
    ASSERT_FALSE(worldBox("hens[2]").containsPoint(at));
  }
  ASSERT_TRUE(worldBox("egg3").containsPoint(thirdNest));
  const scenes::Guidance before = scenes::guidance(scene());
  ASSERT_EQ(before.kind, scenes::Guidance::Kind::Tap);
  clearRecords();
  tap(thirdNest);
  tap(belowTheNests);
  seconds(1.2);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(foodScale(), 1.0f);
  EXPECT_FLOAT_EQ(henAngle(), 0);
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(scenes::guidance(scene()), before);
  EXPECT_TRUE(worldBox("hens[0]").containsPoint(before.from));

  // Once a hen stands at the bowl, the same spot is its body and pecks.
  tap("hens[3]");
  clearRecords();
  tap(thirdNest);
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_FLOAT_EQ(henAngle(), -20);
  EXPECT_TRUE(shown("nextButton"));
}

// The lower part of the third hen's box lies in the eating hen's box: the
// touch that sends the hen to the bowl does not also count as its peck.
TEST_F(HenFeeding, OneTouchOnTwoBoxesChoosesTheHenWithoutAPeck) {
  const eng::Vec2 both{600, 300};
  ASSERT_TRUE(worldBox("hens[2]").containsPoint(both));
  ASSERT_TRUE(worldBox("eatingHen").containsPoint(both));
  clearRecords();
  tap(both);
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_FALSE(shown("hens[2]"));
  EXPECT_TRUE(shown("eatingHen"));
  EXPECT_FLOAT_EQ(henAngle(), 0);
  EXPECT_FALSE(shown("nextButton"));
  // The hand now shows the hen at the bowl; the next tap there pecks.
  EXPECT_TRUE(worldBox("eatingHen").containsPoint(scenes::guidance(scene()).from));
  tap(both);
  EXPECT_EQ(soundCount(kClick), 2u);
  EXPECT_FLOAT_EQ(henAngle(), -20);
}

TEST_F(HenFeeding, NextButtonLeavesForEggGatheringOnlyOnceShown) {
  struct Case {
    const char* what;
    bool fedFirst;
  };
  for (const Case c : {Case{"still hidden", false}, Case{"after a peck", true}}) {
    SCOPED_TRACE(c.what);
    start(HenEggs::createScene(context()));
    frames(1);
    if (c.fedFirst) {
      tap("hens[0]");
      tap("eatingHen");
    }
    EXPECT_EQ(shown("nextButton"), c.fedFirst);
    clearRecords();
    tap("nextButton");
    EXPECT_EQ(soundCount(kClick), c.fedFirst ? 1u : 0u);
    EXPECT_EQ(sceneName(), c.fedFirst ? "HenEggs2" : "HenEggs");
  }
}

TEST_F(HenFeeding, BackKeyAsksForTheExitDialogAndTheHensGoOn) {
  clearRecords();
  key(6);
  key(30);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  const float y = node("hens[0]")->getPosition().y;
  seconds(0.5);
  EXPECT_NE(node("hens[0]")->getPosition().y, y);
  EXPECT_EQ(sceneName(), "HenEggs");
}

}  // namespace
