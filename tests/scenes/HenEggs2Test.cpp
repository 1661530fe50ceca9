#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/HenEggs2.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// What a child sees of each egg: where it snaps in the basket, and whether
// it sparkles.
struct EggCase {
  const char* name;
  eng::Vec2 slot;
  bool sparkles;
};
const EggCase kEggs[] = {
    {"gatherEgg1", {208.3341f, 141.29398f}, true},  {"gatherEgg2", {223.5204f, 150.2792f}, true},
    {"gatherEgg3", {215.5204f, 147.2792f}, true},   {"gatherEgg4", {177.96156f, 148.28247f}, false},
    {"gatherEgg5", {191.46046f, 163.25784f}, true}, {"gatherEgg6", {162.7753f, 156.26932f}, true},
    {"gatherEgg7", {145.05797f, 154.2726f}, true},  {"gatherEgg8", {150.1201f, 155.27095f}, true},
};

class EggGathering : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(HenEggs2::createScene(context()));
    frames(1);
  }

  eng::ParticleSystem* burst() const {
    return dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  }
  scenes::Guidance hint() const { return scenes::guidance(scene()); }
  // The names of the scene's nodes drawn after `name`, in drawing order.
  std::vector<std::string> drawnOver(const std::string& name) const {
    std::vector<std::string> after;
    bool seen = false;
    for (const eng::Node* n : scene()->getChildren().at(0)->sortedChildren()) {
      if (seen) after.push_back(n->getName());
      seen = seen || n->getName() == name;
    }
    return after;
  }
  // The hand glides from the egg, on a part of it no other egg covers, to
  // the basket.
  void expectGlideFromEggToBasket(const std::string& egg) const {
    const scenes::Guidance h = hint();
    EXPECT_EQ(h.kind, scenes::Guidance::Kind::Drag);
    EXPECT_TRUE(shown("hand"));
    EXPECT_NEAR(h.from.x, centre(egg).x, 0.5f) << egg;
    EXPECT_NEAR(h.from.y, centre(egg).y, 0.5f) << egg;
    for (const EggCase& other : kEggs) {
      if (other.name == egg) continue;
      EXPECT_FALSE(worldBox(other.name).containsPoint(h.from)) << other.name;
    }
    EXPECT_NEAR(h.to.x, centre("basket").x, 0.5f);
    EXPECT_NEAR(h.to.y, centre("basket").y, 0.5f);
  }

  // What a small child does with a gliding hand: press near where it
  // starts, wobble along and let go near where it ends.
  void followSloppily(eng::Vec2 pressOff, eng::Vec2 letGoOff) {
    const scenes::Guidance h = hint();
    ASSERT_EQ(h.kind, scenes::Guidance::Kind::Drag);
    const eng::Vec2 from = h.from + pressOff;
    const eng::Vec2 to = h.to + letGoOff;
    down(from);
    const eng::Vec2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    const eng::Vec2 across{-along.y / length, along.x / length};
    constexpr int kSteps = 14;
    for (int i = 1; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      move(from + along * t + across * (8 * std::sin(t * 9.0f) * (1 - t)));
    }
    up(to);
  }
  void gather(const char* egg) { drag(egg, centre("basket")); }
  void gatherUpTo(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) gather(kEggs[k].name);
  }
};

// The step is a drag from the first moment: the hand glides from the first
// egg to the basket (it used to rest on the egg, a tap that takes nothing).
TEST_F(EggGathering, OpensWithTheHandGlidingFromTheFirstEggToTheBasket) {
  EXPECT_EQ(sceneName(), "HenEggs2");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_TRUE(music.empty());
  expectGlideFromEggToBasket("gatherEgg1");
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_FALSE(burst()->isActive());
  // No egg starts in the basket.
  for (const EggCase& egg : kEggs) {
    EXPECT_FALSE(worldBox(egg.name).intersectsRect(worldBox("basket"))) << egg.name;
  }
}

TEST_F(EggGathering, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"sky", 0},        {"cloud1", 0},       {"cloud2", 0},     {"cloud3", 0},
      {"background", 0}, {"gatherEgg1", 0},   {"gatherEgg2", 0}, {"gatherEgg3", 0},
      {"gatherEgg4", 0}, {"gatherEgg5", 0},   {"gatherEgg6", 0}, {"gatherEgg7", 0},
      {"gatherEgg8", 0}, {"egg1", 0},         {"egg2", 0},       {"egg3", 0},
      {"egg4", 0},       {"character", 0},    {"nextButton", 0}, {"hens[0]", 0},
      {"hens[1]", 0},    {"hens[2]", 0},      {"hens[3]", 0},    {"basket", 1},
      {"hand", 6},       {"flowerShine", 20},
  };
  expectDrawnInOrder(rows);
  const std::vector<Drawn> face = {
      {"eyeBall", -1}, {"lens", -1}, {"closedEyes", -1}, {"glasses", 0}, {"lips", 0}};
  expectDrawnInOrder(face, node("character"));
}

// Closed for 0.3 s in every 1.8 s, from the start.
TEST_F(EggGathering, TheFarmerBlinks) {
  const auto lids = [this] { return node("closedEyes")->getOpacity(); };
  EXPECT_EQ(lids(), 255);
  seconds(0.4);
  EXPECT_EQ(lids(), 0);
  seconds(1.3);
  EXPECT_EQ(lids(), 0);
  seconds(0.2);
  EXPECT_EQ(lids(), 255);
  seconds(0.3);
  EXPECT_EQ(lids(), 0);
}

// The hand, tilted as it points, slides from the egg to the basket and back
// again for ever, at its own size.
TEST_F(EggGathering, TheHandGlidesWithoutEnd) {
  const eng::Vec2 start = positionOf("hand");
  float leftmost = start.x, rightmost = start.x;
  int returns = 0;
  float lastX = start.x;
  bool goingLeft = true;
  for (int f = 0; f < 240; ++f) {
    frames(1);
    const float x = positionOf("hand").x;
    leftmost = std::min(leftmost, x);
    rightmost = std::max(rightmost, x);
    if (goingLeft && x > lastX) ++returns;
    goingLeft = x < lastX || (x == lastX && goingLeft);
    lastX = x;
    EXPECT_NEAR(node("hand")->getRotation(), -31, 0.01);
    EXPECT_FLOAT_EQ(node("hand")->getScale(), 1.0f);
  }
  EXPECT_NEAR(rightmost - leftmost, centre("gatherEgg1").x - centre("basket").x, 1);
  EXPECT_GE(returns, 3);  // 0.6 s there, 0.3 s back, four times in 4 s
}

// The eggs go in one by one: each snaps to its own place, the hand shows the
// next one and every drop but the fourth sparkles.
TEST_F(EggGathering, EachEggSnapsIntoItsPlaceInTheBasket) {
  for (std::size_t k = 0; k < std::size(kEggs); ++k) {
    const EggCase& egg = kEggs[k];
    SCOPED_TRACE(egg.name);
    clearRecords();
    expectGlideFromEggToBasket(egg.name);
    down(centre(egg.name));
    EXPECT_EQ(soundCount(kClick), 1u);
    // While it is held the hand goes on showing where it goes.
    seconds(0.5);
    expectGlideFromEggToBasket(egg.name);

    // The egg lands while the finger is still down.
    drag(centre(egg.name), centre("basket"), 10, /*hold=*/true);
    EXPECT_EQ(positionOf(egg.name), egg.slot);
    EXPECT_EQ(node(egg.name)->getLocalZOrder(), 0);
    EXPECT_EQ(soundCount(kSparkle), egg.sparkles ? 1u : 0u);
    EXPECT_EQ(burst()->getParticleCount() > 0, egg.sparkles);
    up();
    if (k + 1 < std::size(kEggs)) {
      expectGlideFromEggToBasket(kEggs[k + 1].name);
      EXPECT_FALSE(shown("nextButton"));
    }
    // Let this burst die down so the next drop's is its own.
    seconds(3);
  }
  EXPECT_FALSE(shown("hand"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
}

// Each egg's hint is a glide from the moment it is due, and a child's hand
// that presses up to 16 off its start and lets go a finger's width (24) off
// its end, on a wobbly path, puts that egg in.
TEST_F(EggGathering, ASloppyHandFollowingTheGlideGathersEveryEgg) {
  struct Off {
    eng::Vec2 press, letGo;
  };
  const Off offs[] = {
      {{16, 0}, {24, 0}},     {{-16, 0}, {-24, 0}},     {{0, 16}, {0, 24}},
      {{0, -16}, {0, -24}},   {{11, 11}, {17, 17}},     {{-11, 11}, {-17, 17}},
      {{11, -11}, {17, -17}}, {{-11, -11}, {-17, -17}},
  };
  for (std::size_t k = 0; k < std::size(kEggs); ++k) {
    SCOPED_TRACE(kEggs[k].name);
    expectGlideFromEggToBasket(kEggs[k].name);
    followSloppily(offs[k].press, offs[k].letGo);
    EXPECT_EQ(positionOf(kEggs[k].name), kEggs[k].slot);
  }
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_FALSE(shown("hand"));
}

// Let go short, on the yard, over a hen or at the picture's very corner, an
// egg stays drawn over everything and a finger's width inside the picture,
// and the hand glides from where it lies; followed, it goes in.
TEST_F(EggGathering, AnEggLetGoShortStaysInSightAndTheHandGlidesFromIt) {
  struct Case {
    const char* where;
    eng::Vec2 letGo;
    eng::Vec2 lies;
  };
  const Case cases[] = {
      {"on the yard", {400, 120}, {400, 120}},
      {"over the second hen", {436, 346}, {436, 346}},
      {"at the bottom right corner", {960, 0}, {936, 24}},
      {"at the top left corner", {0, 640}, {24, 616}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    start(HenEggs2::createScene(context()));
    frames(1);
    drag("gatherEgg1", c.letGo);
    frames(1);
    EXPECT_EQ(positionOf("gatherEgg1"), c.lies);
    // Over everything it lies on; only the hand pointing at it and the
    // sparkle are drawn over it.
    EXPECT_EQ(drawnOver("gatherEgg1"), (std::vector<std::string>{"hand", "flowerShine"}));
    expectGlideFromEggToBasket("gatherEgg1");
    followSloppily({-10, 12}, {20, -13});
    EXPECT_EQ(positionOf("gatherEgg1"), kEggs[0].slot);
    EXPECT_EQ(node("gatherEgg1")->getLocalZOrder(), 0);
    expectGlideFromEggToBasket("gatherEgg2");
  }
}

TEST_F(EggGathering, OnlyTheNextEggInOrderCanBeTaken) {
  // Before the first egg, none of the others answers.
  for (std::size_t k = 1; k < std::size(kEggs); ++k) {
    clearRecords();
    drag(kEggs[k].name, centre("basket"));
    EXPECT_TRUE(sounds.empty()) << kEggs[k].name;
  }
  for (std::size_t k = 1; k < std::size(kEggs); ++k) {
    EXPECT_FALSE(worldBox(kEggs[k].name).intersectsRect(worldBox("basket"))) << kEggs[k].name;
  }
  expectGlideFromEggToBasket("gatherEgg1");

  // An egg already in the basket stays there.
  gatherUpTo(3);
  clearRecords();
  for (std::size_t k = 0; k < 3; ++k) {
    drag(centre(kEggs[k].name), eng::Vec2{480, 500});
    EXPECT_EQ(positionOf(kEggs[k].name), kEggs[k].slot) << kEggs[k].name;
  }
  EXPECT_TRUE(sounds.empty());
  // The fourth is next.
  down(centre("gatherEgg4"));
  EXPECT_EQ(soundCount(kClick), 1u);
}

TEST_F(EggGathering, AnEggSnapsOnContactAndTheRestOfTheDragMovesNothing) {
  gatherUpTo(2);
  const eng::Vec2 farAbove{480, 560};
  // From egg 3 across the basket's right end and on up to the sky.
  const eng::Vec2 start = centre("gatherEgg3");
  const eng::Vec2 overTheRim{250, 140};
  drag(start, overTheRim, 20, /*hold=*/true);
  EXPECT_EQ(positionOf("gatherEgg3"), (eng::Vec2{215.5204f, 147.2792f}));
  for (int i = 1; i <= 10; ++i)
    move(overTheRim + (farAbove - overTheRim) * (static_cast<float>(i) / 10));
  up();
  EXPECT_EQ(positionOf("gatherEgg3"), (eng::Vec2{215.5204f, 147.2792f}));
  EXPECT_EQ(node("gatherEgg3")->getLocalZOrder(), 0);
}

TEST_F(EggGathering, AnEggLetGoShortOfTheBasketWaitsWhereItFell) {
  const eng::Vec2 onTheYard{400, 120};
  clearRecords();
  drag("gatherEgg1", onTheYard);
  EXPECT_EQ(positionOf("gatherEgg1"), onTheYard);
  // Drawn over the yard, the hens and the basket; under the hand showing it.
  EXPECT_EQ(drawnOver("gatherEgg1"), (std::vector<std::string>{"hand", "flowerShine"}));
  EXPECT_EQ(soundCount(kSparkle), 0u);
  // Still the first egg's turn: the second does not answer.
  clearRecords();
  tap("gatherEgg2");
  EXPECT_TRUE(sounds.empty());
  // Picked up again from where it lies, it goes in as usual.
  drag(onTheYard, centre("basket"));
  EXPECT_EQ(positionOf("gatherEgg1"), kEggs[0].slot);
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

TEST_F(EggGathering, TheFourthEggGoesInQuietlyAndTheHandMovesOn) {
  gatherUpTo(3);
  seconds(3);
  clearRecords();
  gather("gatherEgg4");
  EXPECT_EQ(positionOf("gatherEgg4"), kEggs[3].slot);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  EXPECT_EQ(soundCount(kClick), 1u);
  expectGlideFromEggToBasket("gatherEgg5");
  clearRecords();
  gather("gatherEgg5");
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

TEST_F(EggGathering, AfterTheLastEggTheYardGoesOnAndTheNextButtonPulses) {
  gatherUpTo(8);
  EXPECT_FALSE(shown("hand"));
  EXPECT_TRUE(shown("nextButton"));
  const float henY = positionOf("hens[0]").y;
  const int lids = node("closedEyes")->getOpacity();
  bool henMoved = false, blinked = false;
  float largest = 0;
  for (int f = 0; f < 120; ++f) {
    frames(1);
    henMoved |= positionOf("hens[0]").y != henY;
    blinked |= node("closedEyes")->getOpacity() != lids;
    largest = std::max(largest, node("nextButton")->getScale());
  }
  EXPECT_TRUE(henMoved);
  EXPECT_TRUE(blinked);
  EXPECT_NEAR(largest, 1.2f, 0.01f);
  EXPECT_FALSE(shown("hand"));
}

// A quick finger can pick the last egg up and drop it within one frame; the
// hint of the pick-up must not bring the hand back.
TEST_F(EggGathering, TheHandStaysAwayWhenTheLastEggGoesInAtOnce) {
  gatherUpTo(7);
  const eng::Vec2 justAbove{170, 175};
  drag("gatherEgg8", justAbove);
  ASSERT_FALSE(worldBox("gatherEgg8").intersectsRect(worldBox("basket")));
  auto& input = eng::SceneManager::instance().eventDispatcher();
  input.queueTouch(eng::TouchPhase::Began, {0, justAbove});
  input.queueTouch(eng::TouchPhase::Moved, {0, justAbove - eng::Vec2{0, 10}});
  frames(1);
  up();
  EXPECT_EQ(positionOf("gatherEgg8"), kEggs[7].slot);
  seconds(1);
  EXPECT_FALSE(shown("hand"));
  EXPECT_TRUE(shown("nextButton"));
}

TEST_F(EggGathering, NextButtonLeavesForTheIncubatorOnlyOnceShown) {
  struct Case {
    const char* what;
    std::size_t gathered;
  };
  for (const Case c : {Case{"before any egg", 0}, Case{"after all eight", 8}}) {
    SCOPED_TRACE(c.what);
    start(HenEggs2::createScene(context()));
    frames(1);
    gatherUpTo(c.gathered);
    EXPECT_EQ(shown("nextButton"), c.gathered == 8);
    clearRecords();
    tap("nextButton");
    EXPECT_EQ(soundCount(kClick), c.gathered == 8 ? 1u : 0u);
    EXPECT_EQ(sceneName(), c.gathered == 8 ? "HenEggsIncubation" : "HenEggs2");
  }
}

TEST_F(EggGathering, TouchOnNothingIsSilentAndTheBackKeyAsksToLeave) {
  clearRecords();
  tap({600, 560});
  drag(eng::Vec2{900, 100}, centre("basket"));
  EXPECT_TRUE(sounds.empty());
  expectGlideFromEggToBasket("gatherEgg1");
  key(6);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_EQ(sceneName(), "HenEggs2");
}

}  // namespace
