#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/HenEggs2.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// What a child sees of each egg: where it snaps in the basket, where the
// hand points while it is held and once it is in, and whether it sparkles.
struct EggCase {
  const char* name;
  eng::Vec2 slot;
  eng::Vec2 holdHint;
  eng::Vec2 nextHint;
  bool sparkles;
};
const EggCase kEggs[] = {
    {"gatherEgg1", {208.3341f, 141.29398f}, {208, 200}, {282, 246}, true},
    {"gatherEgg2", {223.5204f, 150.2792f}, {223, 200}, {423, 246}, true},
    {"gatherEgg3", {215.5204f, 147.2792f}, {215, 197}, {452, 246}, true},
    {"gatherEgg4", {177.96156f, 148.28247f}, {177, 198}, {582, 246}, false},
    {"gatherEgg5", {191.46046f, 163.25784f}, {191, 200}, {612, 246}, true},
    {"gatherEgg6", {162.7753f, 156.26932f}, {162, 205}, {742, 246}, true},
    {"gatherEgg7", {145.05797f, 154.2726f}, {145, 205}, {769, 246}, true},
    {"gatherEgg8", {150.1201f, 155.27095f}, {150, 205}, {}, true},
};

class EggGathering : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(HenEggs2::createScene());
    frames(1);
  }

  eng::ParticleSystem* burst() const {
    return dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  }
  // Each hint turns the hand over 0.5 s; let it settle before looking.
  eng::Vec2 handAfterTurning() {
    seconds(0.5);
    return positionOf("hand");
  }

  void gather(const char* egg) { drag(egg, centre("basket")); }
  void gatherUpTo(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) gather(kEggs[k].name);
  }
};

TEST_F(EggGathering, OpensWithTheHandOnTheFirstEgg) {
  EXPECT_EQ(sceneName(), "HenEggs2");
  EXPECT_EQ(hostCount("showAddBanner"), 1u);
  EXPECT_TRUE(music.empty());
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(positionOf("hand"), (eng::Vec2{259, 282}));
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_FALSE(burst()->isActive());
  // No egg starts in the basket.
  for (const EggCase& egg : kEggs) {
    EXPECT_FALSE(worldBox(egg.name).intersectsRect(worldBox("basket"))) << egg.name;
  }
}

TEST_F(EggGathering, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"flowerShine", 20}, {"sky", 0},        {"cloud1", 0},     {"cloud2", 0},
      {"cloud3", 0},       {"background", 0}, {"gatherEgg1", 0}, {"gatherEgg2", 0},
      {"gatherEgg3", 0},   {"gatherEgg4", 0}, {"gatherEgg5", 0}, {"gatherEgg6", 0},
      {"gatherEgg7", 0},   {"gatherEgg8", 0}, {"basket", 1},     {"egg1", 0},
      {"egg2", 0},         {"egg3", 0},       {"egg4", 0},       {"character", 0},
      {"hand", 6},         {"nextButton", 0}, {"hens[0]", 0},    {"hens[1]", 0},
      {"hens[2]", 0},      {"hens[3]", 0},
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

// Turn, grow, shrink; from the second pass on the turn is a rest. The set-up
// frame is the first 1/60 s of it.
TEST_F(EggGathering, TheHandPointsWithoutEnd) {
  frames(29);
  EXPECT_NEAR(node("hand")->getRotation(), -31, 0.1);
  frames(30);
  EXPECT_NEAR(node("hand")->getScale(), 1.3, 0.001);
  frames(30);
  EXPECT_NEAR(node("hand")->getScale(), 1.0, 0.001);
  frames(60);
  EXPECT_NEAR(node("hand")->getScale(), 1.3, 0.001);
  EXPECT_NEAR(node("hand")->getRotation(), -31, 0.1);
}

// The eggs go in one by one: each snaps to its own place, the hand shows the
// next one and every drop but the fourth sparkles.
TEST_F(EggGathering, EachEggSnapsIntoItsPlaceInTheBasket) {
  for (std::size_t k = 0; k < std::size(kEggs); ++k) {
    const EggCase& egg = kEggs[k];
    SCOPED_TRACE(egg.name);
    clearRecords();
    down(centre(egg.name));
    EXPECT_EQ(soundCount(kClick), 1u);
    EXPECT_EQ(handAfterTurning(), egg.holdHint);

    // The egg lands while the finger is still down.
    drag(centre(egg.name), centre("basket"), 10, /*hold=*/true);
    EXPECT_EQ(positionOf(egg.name), egg.slot);
    EXPECT_EQ(node(egg.name)->getLocalZOrder(), 0);
    EXPECT_EQ(soundCount(kSparkle), egg.sparkles ? 1u : 0u);
    EXPECT_EQ(burst()->getParticleCount() > 0, egg.sparkles);
    up();
    if (k + 1 < std::size(kEggs)) {
      EXPECT_EQ(handAfterTurning(), egg.nextHint);
      EXPECT_TRUE(shown("hand"));
      EXPECT_FALSE(shown("nextButton"));
    }
    // Let this burst die down so the next drop's is its own.
    seconds(3);
  }
  EXPECT_FALSE(shown("hand"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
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
  EXPECT_EQ(positionOf("hand"), (eng::Vec2{259, 282}));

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
  EXPECT_EQ(node("gatherEgg1")->getLocalZOrder(), 20);  // drawn over everything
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
  EXPECT_EQ(handAfterTurning(), kEggs[3].nextHint);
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
  input.queueTouch(eng::TouchPhase::Began, {0, {justAbove.x, 640 - justAbove.y}});
  input.queueTouch(eng::TouchPhase::Moved, {0, {justAbove.x, 640 - (justAbove.y - 10)}});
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
    start(HenEggs2::createScene());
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
  EXPECT_EQ(positionOf("hand"), (eng::Vec2{259, 282}));
  key(6);
  EXPECT_EQ(hostCount("showExitDialogue"), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_EQ(sceneName(), "HenEggs2");
}

}  // namespace
