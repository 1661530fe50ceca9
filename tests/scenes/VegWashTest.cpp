#include <string>

#include "engine/particles/ParticleSystem.h"
#include "scenes/VegWash.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;

constexpr Vec2 kDropPoint{788, 260};  // bagDropArea
constexpr Vec2 kWashPoint{504, 138};  // washArea
// Holding the can here puts its water over the wash point.
constexpr Vec2 kOverBelt{620, 170};
// Where the hand stands: over the part of each bag that shows, over the drop
// area while a bag is held, over the wash area while the cloth is.
constexpr Vec2 kHandOverBag1{296, 375};
constexpr Vec2 kHandOverBag2{212, 375};
constexpr Vec2 kHandOverBag3{122, 378};
constexpr Vec2 kHandOverDrop{788, 355};
constexpr Vec2 kHandOverWash{504, 213};

class Veg : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(VegWash::createScene());
  }

  Vec2 pos(const std::string& name) const { return node(name)->getPosition(); }
  int opacity(const std::string& name) const { return node(name)->getOpacity(); }

  // --- the chore, step by step, the way a child does it
  void vegetablesArrive() { seconds(3.2); }
  void placeBag(const char* bag) { drag(bag, kDropPoint); }
  void placeBags() {
    vegetablesArrive();
    for (const char* bag : {"bag1", "bag2", "bag3"}) placeBag(bag);
  }
  // The can is held over the belt until the third drop has faded in.
  void shower() {
    down(centre("bottle"));
    move(kOverBelt);
    seconds(1);
    up();
    seconds(0.4);  // the can is home
  }
  // `moves` moves of the cloth over the drops, then held until they are gone.
  void wipe(int moves = 30) {
    down(centre("cloth"));
    for (int i = 0; i < moves; ++i) move(kWashPoint + Vec2{static_cast<float>(i % 2), 0});
    seconds(1);
    up();
    seconds(0.4);
  }
  void dropVegetable(const char* veg, const char* bag) { drag(veg, pos(bag)); }
  void fillBags() {
    dropVegetable("veg1", "bag1");
    dropVegetable("veg2", "bag2");
    dropVegetable("veg3", "bag3");
  }
  void wholeChore() {
    placeBags();
    shower();
    wipe();
    fillBags();
  }

  // A touch that must not pick the node up: no sound, and the node stays put
  // while the finger moves away.
  void expectInert(const std::string& name) { expectInert(name, centre(name)); }
  void expectInert(const std::string& name, Vec2 at) {
    clearRecords();
    const Vec2 before = pos(name);
    down(at);
    move({480, 600});
    up();
    EXPECT_TRUE(sounds.empty()) << name;
    EXPECT_EQ(pos(name), before) << name;
  }
};

TEST_F(Veg, LaysOutTheShedAndShowsTheBanner) {
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_EQ(hostCount("showAddBanner"), 1u);
  EXPECT_EQ(hostCount("hideAddBanner"), 0u);

  struct Row {
    const char* name;
    Vec2 position;
    int z;
  };
  const Row rows[] = {
      {"background", {480, 320}, 0},  {"bag1", {271, 265}, 1},
      {"bag2", {180, 268}, 2},        {"bag3", {122, 273}, 3},
      {"hand", kHandOverBag1, 6},     {"bottle", {793, 163}, 1},
      {"cloth", {898, 154}, 1},       {"belt", {483, 114}, 0},
      {"bottleTop", {39, 123}, 0},    {"showerHead", {36, 140}, 0},
      {"showerWater", {-68, -17}, 0}, {"waterDrop1", {589, 126}, 0},
      {"waterDrop2", {506, 136}, 0},  {"waterDrop3", {410, 130}, 0},
      {"nextButton", {881, 550}, 0},  {"bagDropArea", {788, 260}, 0},
      {"washArea", {504, 138}, 0},    {"flowerShine", {480, 320}, 20},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(pos(r.name), r.position) << r.name;
    EXPECT_EQ(node(r.name)->getLocalZOrder(), r.z) << r.name;
  }
  EXPECT_EQ(node("bottleTop")->getParent(), node("bottle"));
  EXPECT_EQ(node("showerWater")->getParent(), node("showerHead"));
  EXPECT_EQ(node("bagDropArea")->getContentSize(), (eng::Size{50, 50}));
  EXPECT_EQ(node("washArea")->getContentSize(), (eng::Size{100, 100}));

  EXPECT_TRUE(shown("hand"));
  for (const char* hidden : {"showerWater", "nextButton", "bagDropArea", "washArea"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  EXPECT_FALSE(static_cast<eng::ParticleSystem*>(node("flowerShine"))->isActive());
  // The six waiting vegetables stay off screen for good.
  seconds(4);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pos("waitingVegetables[" + std::to_string(i) + "]"), (Vec2{-60, 114})) << i;
  }
}

TEST_F(Veg, DropsStartInvisibleAndTheVegetablesRideInOneAfterAnother) {
  frames(1);  // the 0 s fade-outs complete on the first action pass
  for (const char* drop : {"waterDrop1", "waterDrop2", "waterDrop3"}) {
    EXPECT_EQ(opacity(drop), 0) << drop;
    EXPECT_TRUE(shown(drop)) << drop;
  }
  for (const char* veg : {"veg1", "veg2", "veg3"}) EXPECT_LT(pos(veg).x, 0) << veg;
  seconds(2);
  EXPECT_EQ(pos("veg1"), (Vec2{611, 130}));
  EXPECT_LT(pos("veg2").x, 507);
  seconds(0.5);
  EXPECT_EQ(pos("veg2"), (Vec2{507, 150}));
  EXPECT_LT(pos("veg3").x, 395);
  seconds(0.5);
  EXPECT_EQ(pos("veg3"), (Vec2{395, 130}));
}

TEST_F(Veg, NoDropTestHoldsWhereThingsStart) {
  for (const char* bag : {"bag1", "bag2", "bag3"}) {
    EXPECT_FALSE(node(bag)->getBoundingBox().containsPoint(kDropPoint)) << bag;
  }
  EXPECT_FALSE(node("cloth")->getBoundingBox().containsPoint(kWashPoint));
  const Vec2 wash = node("showerHead")->convertToNodeSpace(kWashPoint);
  EXPECT_FALSE(node("showerWater")->getBoundingBox().containsPoint(wash));
}

TEST_F(Veg, EachBagGoesRightWithAClickAHintAndASparkle) {
  vegetablesArrive();
  down(centre("bag1"));
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(pos("hand"), kHandOverDrop);  // the hint moved on this frame's action pass
  move({500, 300});
  EXPECT_EQ(pos("bag1"), (Vec2{500, 300}));
  EXPECT_EQ(soundCount(kSparkle), 0u);
  move(kDropPoint);
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
  frames(1);
  EXPECT_EQ(pos("hand"), kHandOverBag2);
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(static_cast<eng::ParticleSystem*>(node("flowerShine"))->isActive());
  move({300, 300});  // dropped: it no longer follows
  up();
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));

  placeBag("bag2");
  EXPECT_EQ(pos("bag2"), (Vec2{746, 273}));
  EXPECT_EQ(pos("hand"), kHandOverBag3);
  placeBag("bag3");
  EXPECT_EQ(pos("bag3"), (Vec2{589, 273}));
  EXPECT_EQ(pos("hand"), (Vec2{814, 262}));  // on to the watering can
  EXPECT_EQ(soundCount(kSparkle), 3u);
  EXPECT_EQ(soundCount(kClick), 3u);
}

TEST_F(Veg, ThePlacedBagsLeaveTheCansCollarAndShowerHeadInSight) {
  placeBags();
  for (const char* part : {"showerHead", "bottleTop"}) {
    for (const char* bag : {"bag1", "bag2"}) {
      EXPECT_LT(worldBox(part).maxY(), worldBox(bag).minY()) << part << " under " << bag;
    }
  }
}

TEST_F(Veg, TheHintPointsAtTheCansHandle) {
  // Tilted −31°, the fingertip lands 39 right of and 64 below the hand's
  // centre: on the can, near its right edge.
  placeBags();
  seconds(0.6);
  EXPECT_EQ(pos("hand"), (Vec2{814, 262}));
  EXPECT_TRUE(worldBox("bottle").containsPoint({814 + 39, 262 - 64}));
}

TEST_F(Veg, TheCanShowersTheBeltUntilTheThirdDropIsIn) {
  placeBags();
  clearRecords();
  down(centre("bottle"));
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(pos("hand"), (Vec2{592, 259}));       // held, the can is shown where its water goes
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 128}));  // pressed by the 0 s move
  EXPECT_TRUE(shown("showerWater"));
  move(kOverBelt);
  EXPECT_EQ(pos("bottle"), kOverBelt);
  EXPECT_EQ(node("bottle")->getLocalZOrder(), 5);
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(pos("hand"), (Vec2{592, 259}));
  seconds(0.3);
  EXPECT_EQ(opacity("waterDrop1"), 255);
  EXPECT_LT(opacity("waterDrop3"), 255);
  seconds(0.6);
  EXPECT_EQ(opacity("waterDrop2"), 255);
  EXPECT_EQ(opacity("waterDrop3"), 255);
  up();
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 140}));
  EXPECT_FALSE(shown("showerWater"));
  EXPECT_EQ(pos("hand"), (Vec2{902, 202}));  // on to the cloth
  seconds(0.3);
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  EXPECT_EQ(soundCount(kSparkle), 0u);  // the shower is not celebrated
  expectInert("bottle");                // washed: the can is done with
}

TEST_F(Veg, WaterAwayFromTheDropsFillsNothing) {
  placeBags();
  down(centre("bottle"));
  move({700, 400});
  seconds(2);
  up();
  EXPECT_EQ(opacity("waterDrop3"), 0);
  EXPECT_EQ(pos("bottle"), (Vec2{700, 400}));
}

TEST_F(Veg, ACanLetGoBeforeTheWashingStaysThereAndCanBeTakenAgain) {
  placeBags();
  down(centre("bottle"));
  move({700, 420});
  up();
  seconds(1);
  EXPECT_EQ(pos("bottle"), (Vec2{700, 420}));
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 140}));

  clearRecords();
  down(centre("bottle"));
  EXPECT_EQ(soundCount(kClick), 1u);
  move(kOverBelt);
  seconds(1);
  up();
  seconds(0.3);
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  EXPECT_EQ(pos("hand"), (Vec2{902, 202}));
}

TEST_F(Veg, DropsGoOnFadingInAfterAnEarlyReleaseAndThenTheCanGoesHome) {
  placeBags();
  down(centre("bottle"));
  move(kOverBelt);
  seconds(0.3);
  up();
  EXPECT_EQ(pos("bottle"), kOverBelt);  // let go early, it waits over the belt
  seconds(1);
  EXPECT_EQ(opacity("waterDrop3"), 255);
  // The belt is wet: the can goes home and the hint moves on to the cloth.
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  EXPECT_EQ(pos("hand"), (Vec2{902, 202}));
  expectInert("bottle");
  // The cloth is unlocked all the same.
  clearRecords();
  tap(centre("cloth"));
  EXPECT_EQ(soundCount(kClick), 1u);
}

TEST_F(Veg, TheShowerHeadGoesBackUpAtEveryLaterTouchEnd) {
  placeBags();
  shower();
  node("showerHead")->setPosition({36, 128});
  node("showerWater")->setVisible(true);
  tap({480, 600});
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 140}));
  EXPECT_FALSE(shown("showerWater"));
}

TEST_F(Veg, AQuickWipeRubsTheFirstTwoDropsAwayTenAMove) {
  placeBags();
  shower();
  clearRecords();
  down(centre("cloth"));
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(pos("hand"), kHandOverWash);
  for (int i = 0; i < 24; ++i) move(kWashPoint);
  EXPECT_EQ(node("cloth")->getLocalZOrder(), 5);
  EXPECT_EQ(opacity("waterDrop1"), 15);
  EXPECT_EQ(opacity("waterDrop2"), 15);
  EXPECT_TRUE(shown("waterDrop1"));
  move(kWashPoint);
  EXPECT_EQ(opacity("waterDrop1"), 5);
  EXPECT_FALSE(shown("waterDrop1"));
  EXPECT_FALSE(shown("waterDrop2"));
  move(kWashPoint);  // at 5 or below a drop is left alone
  EXPECT_EQ(opacity("waterDrop1"), 5);

  seconds(1);  // the third drop fades over 0.9 s, then the hint moves on
  EXPECT_EQ(opacity("waterDrop3"), 0);
  EXPECT_EQ(pos("hand"), pos("veg1") + (Vec2{0, 80}));  // on to the first vegetable
  up();
  seconds(0.3);
  EXPECT_EQ(pos("cloth"), (Vec2{898, 154}));
  EXPECT_EQ(soundCount(kSparkle), 0u);
}

TEST_F(Veg, ASlowWipeLeavesNoDropBehind) {
  placeBags();
  shower();
  wipe(3);
  seconds(0.3);
  EXPECT_EQ(opacity("waterDrop1"), 0);
  EXPECT_EQ(opacity("waterDrop2"), 0);
  EXPECT_EQ(opacity("waterDrop3"), 0);
  // Wiped all the same: the cloth went home and the vegetables are unlocked.
  EXPECT_EQ(pos("cloth"), (Vec2{898, 154}));
  clearRecords();
  down(centre("veg1"));
  EXPECT_EQ(soundCount(kClick), 1u);
}

TEST_F(Veg, AClothLetGoBeforeTheWipingStaysWhereItIs) {
  placeBags();
  shower();
  down(centre("cloth"));
  move({300, 450});
  up();
  seconds(1);
  EXPECT_EQ(pos("cloth"), (Vec2{300, 450}));
  clearRecords();
  down(centre("cloth"));
  EXPECT_EQ(soundCount(kClick), 1u);
}

TEST_F(Veg, EachVegetableDropsIntoItsBagAndTheLastShowsTheNextButton) {
  placeBags();
  shower();
  wipe();
  clearRecords();

  down(centre("veg1"));
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(pos("hand"), pos("bag1") + (Vec2{0, 75}));  // where it goes
  EXPECT_TRUE(shown("hand"));
  move(pos("bag1"));
  EXPECT_EQ(pos("veg1"), (Vec2{886, 272}));
  frames(1);
  EXPECT_EQ(pos("hand"), pos("veg2") + (Vec2{0, 80}));  // on to the next vegetable
  EXPECT_EQ(soundCount(kSparkle), 1u);
  up();

  dropVegetable("veg2", "bag2");
  EXPECT_EQ(pos("veg2"), (Vec2{745, 279}));
  EXPECT_FALSE(shown("nextButton"));
  down(centre("veg3"));
  move(pos("bag3"));
  EXPECT_EQ(pos("veg3"), (Vec2{587, 261}));
  EXPECT_FALSE(shown("hand"));
  EXPECT_EQ(soundCount(kSparkle), 3u);
  EXPECT_EQ(soundCount(kClick), 3u);

  EXPECT_TRUE(shown("nextButton"));
  seconds(0.3);
  EXPECT_NEAR(node("nextButton")->getScale(), 1.2f, 0.02);
  seconds(0.3);
  EXPECT_NEAR(node("nextButton")->getScale(), 1.0f, 0.02);
  up();
}

TEST_F(Veg, TheNextButtonLeadsToTheCowWashingWithoutAClick) {
  wholeChore();
  clearRecords();
  tap("nextButton");
  EXPECT_EQ(sceneName(), "CowScence1");
  EXPECT_EQ(soundCount(kClick), 0u);
}

TEST_F(Veg, NothingAnswersBeforeItsStep) {
  vegetablesArrive();
  for (const char* name : {"bag2", "bag3", "bottle", "cloth", "veg1", "veg2", "veg3"}) {
    expectInert(name);
  }
  placeBag("bag1");
  expectInert("bag1");             // a placed bag stays placed
  expectInert("bag3", {80, 273});  // its left end: the rest of it lies under bag 2
  for (const char* name : {"bottle", "cloth", "veg1"}) expectInert(name);
  placeBag("bag2");
  placeBag("bag3");
  for (const char* name : {"cloth", "veg1", "veg2", "veg3"}) expectInert(name);
  shower();
  for (const char* name : {"veg1", "veg2", "veg3"}) expectInert(name);
  wipe();
  for (const char* name : {"veg2", "veg3"}) expectInert(name);
  dropVegetable("veg1", "bag1");
  expectInert("veg3");
}

TEST_F(Veg, TheNextButtonsAreaDoesNothingBeforeTheLastVegetable) {
  placeBags();
  shower();
  wipe();
  dropVegetable("veg1", "bag1");
  dropVegetable("veg2", "bag2");
  clearRecords();
  tap("nextButton");
  seconds(0.1);
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_TRUE(sounds.empty());
}

TEST_F(Veg, ABagLetGoOnTheWayStaysWhereItFellAndIsShownThere) {
  vegetablesArrive();
  drag("bag1", {500, 420});
  EXPECT_EQ(pos("bag1"), (Vec2{500, 420}));
  frames(1);
  EXPECT_EQ(pos("hand"), (Vec2{500, 525}));  // the hand shows it where it fell
  clearRecords();
  down({60, 560});  // empty wall, far from the bag: it no longer follows
  move({520, 430});
  up();
  EXPECT_EQ(pos("bag1"), (Vec2{500, 420}));
  drag("bag1", kDropPoint);  // taken again, it goes right
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

TEST_F(Veg, TheHandKeepsPointingThroughout) {
  seconds(0.5);
  EXPECT_NEAR(node("hand")->getRotation(), -31, 1e-3);
  seconds(0.5);
  EXPECT_NEAR(node("hand")->getScale(), 1.3f, 1e-3);
  placeBags();
  seconds(1.5);
  EXPECT_GT(node("hand")->getNumberOfRunningActions(), 0u);
  EXPECT_NEAR(node("hand")->getRotation(), -31, 1e-3);
}

TEST_F(Veg, AMissedTouchIsClaimedAndDoesNothing) {
  clearRecords();
  tap({480, 600});
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(sceneName(), "VegWash");
}

TEST_F(Veg, BackKeyAsksForTheExitDialogAndTheChoreGoesOn) {
  key(6);
  key(6);
  EXPECT_EQ(hostCount("showExitDialogue"), 2u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
  placeBag("bag1");
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
}

}  // namespace
