#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/VegWash.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;

constexpr Vec2 kDropPoint{788, 260};  // bagDropArea
constexpr Vec2 kWashPoint{504, 138};  // washArea
// Holding the can here puts its water over the wash point.
constexpr Vec2 kOverBelt{620, 170};
// Where the hand stands at first: over the part of bag 1 that shows.
constexpr Vec2 kHandOverBag1{296, 375};
// Where the hint lets go of a bag, and of the can (its water on the belt).
constexpr Vec2 kBagDropTip{788, 280};
constexpr Vec2 kShowerTip{592, 184};
constexpr eng::Rect kPicture{0, 0, 960, 640};

using Kind = scenes::Guidance::Kind;

class Veg : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(VegWash::createScene(context()));
  }

  Vec2 pos(const std::string& name) const { return node(name)->getPosition(); }
  int opacity(const std::string& name) const { return node(name)->getOpacity(); }
  scenes::Guidance hint() const { return scenes::guidance(scene()); }

  // The hand glides from a part of `thing` that shows to `to` (within half a
  // unit: the fingertip of the tilted hand lies a fraction off its centre line).
  void expectGlide(const std::string& thing, Vec2 to) const {
    const scenes::Guidance g = hint();
    ASSERT_EQ(g.kind, Kind::Drag) << thing;
    EXPECT_TRUE(worldBox(thing).containsPoint(g.from)) << thing;
    EXPECT_NEAR(g.to.x, to.x, 0.5) << thing;
    EXPECT_NEAR(g.to.y, to.y, 0.5) << thing;
  }
  std::vector<std::string> drawingOrder() const {
    std::vector<std::string> names;
    for (const eng::Node* n : scene()->getChildren().at(0)->sortedChildren()) {
      names.push_back(n->getName());
    }
    return names;
  }
  // Drawn after (over) `below` among the scene's nodes.
  bool drawnOver(const std::string& above, const std::string& below) const {
    const std::vector<std::string> order = drawingOrder();
    return std::find(order.begin(), order.end(), above) >
           std::find(order.begin(), order.end(), below);
  }

  // A small child following the hand literally: a resting hand is a tap, a
  // gliding hand a drag from its start to its end along a wobbly path, let
  // go on arrival; every press `pressOff` and every let-go `letGoOff` off the
  // hinted point. False when the chore does not move on within `limit` s.
  bool childPlays(Vec2 pressOff, Vec2 letGoOff, double limit = 90) {
    for (int frame = 0; frame < limit * 60; ++frame) {
      if (sceneName() != "VegWash") return true;
      const scenes::Guidance g = hint();
      if (!g.shown()) {
        frames(1);  // waits while nothing is shown
        continue;
      }
      if (g.kind == Kind::Tap) {
        tap(g.from + pressOff);
        seconds(0.3);
        continue;
      }
      const Vec2 from = g.from + pressOff;
      const Vec2 to = g.to + letGoOff;
      const Vec2 across = Vec2{from.y - to.y, to.x - from.x} *
                          (1.0f / std::max(1.0f, std::hypot(to.x - from.x, to.y - from.y)));
      down(from);
      constexpr int kMoves = 24;
      for (int i = 1; i <= kMoves; ++i) {
        const float k = static_cast<float>(i) / kMoves;
        // Faster in the middle, slower at the ends; a sideways wobble of up to 10.
        const float eased = k * k * (3 - 2 * k);
        const float wobble = i < kMoves ? 10.0f * std::sin(k * 9.0f) : 0.0f;
        move(from + (to - from) * eased + across * wobble);
      }
      up(to);
      seconds(0.3);
    }
    return sceneName() != "VegWash";
  }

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
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 0u);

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
  expectGlide("bag1", kBagDropTip);
  down(centre("bag1"));
  EXPECT_EQ(soundCount(kClick), 1u);
  expectGlide("bag1", kBagDropTip);  // held, the hand goes on showing where it goes
  move({500, 300});
  EXPECT_EQ(pos("bag1"), (Vec2{500, 300}));
  EXPECT_EQ(soundCount(kSparkle), 0u);
  move(kDropPoint);
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
  // On to bag 2, taken by its part that bag 3 does not cover.
  expectGlide("bag2", kBagDropTip);
  EXPECT_FALSE(worldBox("bag3").containsPoint(hint().from));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(static_cast<eng::ParticleSystem*>(node("flowerShine"))->isActive());
  move({300, 300});  // dropped: it no longer follows
  up();
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));

  placeBag("bag2");
  EXPECT_EQ(pos("bag2"), (Vec2{746, 273}));
  expectGlide("bag3", kBagDropTip);
  placeBag("bag3");
  EXPECT_EQ(pos("bag3"), (Vec2{589, 273}));
  expectGlide("bottle", kShowerTip);  // on to the watering can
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

TEST_F(Veg, TheHintTakesTheCanByItsBodyToWhereItWatersTheBelt) {
  placeBags();
  const scenes::Guidance g = hint();
  ASSERT_EQ(g.kind, Kind::Drag);
  // On the drawn can (its box's upper part is clear, above y 196).
  EXPECT_TRUE(worldBox("bottle").containsPoint(g.from));
  EXPECT_LT(g.from.y, 150);
  // Done as shown, the can waters the belt.
  drag(g.from, g.to);
  seconds(1.3);
  EXPECT_EQ(opacity("waterDrop3"), 255);
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
}

TEST_F(Veg, TheCanShowersTheBeltUntilTheThirdDropIsIn) {
  placeBags();
  clearRecords();
  down(centre("bottle"));
  EXPECT_EQ(soundCount(kClick), 1u);
  expectGlide("bottle", kShowerTip);              // held, the hand shows where its water goes
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 128}));  // pressed by the 0 s move
  EXPECT_TRUE(shown("showerWater"));
  move(kOverBelt);
  EXPECT_EQ(pos("bottle"), kOverBelt);
  EXPECT_EQ(node("bottle")->getLocalZOrder(), 5);
  EXPECT_TRUE(shown("hand"));
  seconds(0.3);
  EXPECT_EQ(opacity("waterDrop1"), 255);
  EXPECT_LT(opacity("waterDrop3"), 255);
  seconds(0.6);
  EXPECT_EQ(opacity("waterDrop2"), 255);
  EXPECT_EQ(opacity("waterDrop3"), 255);
  up();
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 140}));
  EXPECT_FALSE(shown("showerWater"));
  expectGlide("cloth", kWashPoint);  // on to the cloth
  seconds(0.3);
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  EXPECT_EQ(soundCount(kSparkle), 0u);  // the shower is not celebrated
  expectInert("bottle");                // washed: the can is done with
}

TEST_F(Veg, WaterAwayFromTheDropsFillsNothing) {
  placeBags();
  down(centre("bottle"));
  move({880, 400});  // the water falls right of the vegetables
  seconds(2);
  up();
  EXPECT_EQ(opacity("waterDrop3"), 0);
  EXPECT_EQ(pos("bottle"), (Vec2{880, 400}));
}

TEST_F(Veg, ACanLetGoBeforeTheWashingStaysThereAndCanBeTakenAgain) {
  placeBags();
  down(centre("bottle"));
  move({880, 420});
  up();
  seconds(1);
  EXPECT_EQ(pos("bottle"), (Vec2{880, 420}));
  EXPECT_EQ(pos("showerHead"), (Vec2{36, 140}));
  expectGlide("bottle", kShowerTip);  // the hand takes it from where it lies

  clearRecords();
  down(centre("bottle"));
  EXPECT_EQ(soundCount(kClick), 1u);
  move(kOverBelt);
  seconds(1);
  up();
  seconds(0.3);
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  expectGlide("cloth", kWashPoint);
}

TEST_F(Veg, DropsGoOnFadingInAfterAnEarlyReleaseAndThenTheCanGoesHome) {
  placeBags();
  down(centre("bottle"));
  move(kOverBelt);
  seconds(0.3);
  up();
  EXPECT_EQ(pos("bottle"), kOverBelt);  // let go early, it waits over the belt
  EXPECT_FALSE(hint().shown());         // nothing to do while the drops fill in
  seconds(1);
  EXPECT_EQ(opacity("waterDrop3"), 255);
  // The belt is wet: the can goes home and the hint moves on to the cloth.
  EXPECT_EQ(pos("bottle"), (Vec2{793, 163}));
  expectGlide("cloth", kWashPoint);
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
  expectGlide("cloth", kWashPoint);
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
  expectGlide("veg1", pos("bag1"));  // on to the first vegetable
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

// The can still held over the belt after the third drop is in keeps the water
// coming; a cloth rubbed over it at once, while that water still lands, leaves
// it dry all the same.
TEST_F(Veg, AWipeRightAfterALongShowerLeavesNoDropBehind) {
  placeBags();
  down(centre("bottle"));
  for (int i = 0; i < 90; ++i) move(kOverBelt + Vec2{static_cast<float>(i % 2), 0});
  up();
  down(centre("cloth"));
  for (int i = 0; i < 5; ++i) move(kWashPoint + Vec2{static_cast<float>(i % 2), 0});
  up();
  seconds(2);
  for (const char* drop : {"waterDrop1", "waterDrop2", "waterDrop3"}) {
    EXPECT_TRUE(!shown(drop) || opacity(drop) == 0) << drop << " still shows";
  }
  EXPECT_EQ(pos("cloth"), (Vec2{898, 154}));
}

TEST_F(Veg, AClothLetGoBeforeTheWipingStaysWhereItIs) {
  placeBags();
  shower();
  down(centre("cloth"));
  move({300, 450});
  up();
  seconds(1);
  EXPECT_EQ(pos("cloth"), (Vec2{300, 450}));
  expectGlide("cloth", kWashPoint);
  clearRecords();
  down(centre("cloth"));
  EXPECT_EQ(soundCount(kClick), 1u);
}

TEST_F(Veg, EachVegetableDropsIntoItsBagAndTheLastShowsTheNextButton) {
  placeBags();
  shower();
  wipe();
  clearRecords();

  expectGlide("veg1", pos("bag1"));
  down(centre("veg1"));
  EXPECT_EQ(soundCount(kClick), 1u);
  expectGlide("veg1", pos("bag1"));  // held, still where it goes
  move(pos("bag1"));
  EXPECT_EQ(pos("veg1"), (Vec2{886, 272}));
  expectGlide("veg2", pos("bag2"));  // on to the next vegetable
  EXPECT_EQ(soundCount(kSparkle), 1u);
  up();

  dropVegetable("veg2", "bag2");
  EXPECT_EQ(pos("veg2"), (Vec2{745, 279}));
  EXPECT_FALSE(shown("nextButton"));
  expectGlide("veg3", pos("bag3"));
  down(centre("veg3"));
  move(pos("bag3"));
  EXPECT_EQ(pos("veg3"), (Vec2{587, 261}));
  EXPECT_FALSE(shown("hand"));
  EXPECT_EQ(soundCount(kSparkle), 3u);
  EXPECT_EQ(soundCount(kClick), 3u);

  EXPECT_TRUE(shown("nextButton"));
  // The hand is gone; the pulse shows the button as the thing to tap.
  EXPECT_EQ(hint().kind, Kind::Tap);
  EXPECT_TRUE(worldBox("nextButton").containsPoint(hint().from));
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
  // The hand glides from it, where it fell, to the drop area; it lies over
  // the scenery, under the hand.
  expectGlide("bag1", kBagDropTip);
  EXPECT_TRUE(drawnOver("bag1", "bag2"));
  EXPECT_TRUE(drawnOver("hand", "bag1"));
  clearRecords();
  down({60, 560});  // empty wall, far from the bag: it no longer follows
  move({520, 430});
  up();
  EXPECT_EQ(pos("bag1"), (Vec2{500, 420}));
  drag("bag1", kDropPoint);  // taken again, it goes right
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

TEST_F(Veg, TheHandGlidesAtItsTiltThroughout) {
  // From bag 1 to the drop area in 0.9 s, back in 0.3 s, over and over,
  // hanging straight at its −31° tilt.
  EXPECT_NEAR(node("hand")->getRotation(), -31, 1e-3);
  seconds(0.9);
  EXPECT_NEAR(pos("hand").x, kBagDropTip.x, 1);
  EXPECT_NEAR(pos("hand").y, kBagDropTip.y + 75, 1);
  seconds(0.3);
  EXPECT_EQ(pos("hand"), kHandOverBag1);
  EXPECT_NEAR(node("hand")->getRotation(), -31, 1e-3);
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
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 2u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
  placeBag("bag1");
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
}

// --- a small child's hands

TEST_F(Veg, AChildFollowingTheHandLiterallyFinishesTheChore) {
  // Presses up to 16 off the hinted point, let-goes up to 24 off, each way.
  struct Hands {
    Vec2 press;
    Vec2 letGo;
  };
  const Hands rows[] = {
      {{0, 0}, {0, 0}},        {{16, 0}, {24, 0}},      {{-16, 0}, {-24, 0}},
      {{0, 16}, {0, 24}},      {{0, -16}, {0, -24}},    {{11, 11}, {-17, 17}},
      {{-11, -11}, {17, -17}}, {{-11, 11}, {-17, -17}}, {{11, -11}, {17, 17}},
  };
  for (const Hands& row : rows) {
    SCOPED_TRACE(testing::Message() << "press " << row.press.x << "," << row.press.y << " let go "
                                    << row.letGo.x << "," << row.letGo.y);
    start(VegWash::createScene(context()));
    EXPECT_TRUE(childPlays(row.press, row.letGo));
    EXPECT_EQ(sceneName(), "CowScence1");
  }
}

TEST_F(Veg, EveryCarryIsShownAsAGlideFromTheMomentItIsDue) {
  // The first hint already: bag 1's visible part to the drop area.
  expectGlide("bag1", kBagDropTip);
  EXPECT_FALSE(worldBox("bag2").containsPoint(hint().from));  // bag 2 covers bag 1's left
  placeBags();
  expectGlide("bottle", kShowerTip);
  shower();
  expectGlide("cloth", kWashPoint);
  wipe();
  expectGlide("veg1", pos("bag1"));
}

struct HeldCan {
  Vec2 at;  // where the finger holds the can
  bool waters;
};

TEST_F(Veg, TheCanWatersWhileItsSprayIsOverTheBeltAtAnyHeight) {
  const HeldCan rows[] = {
      {{620, 170}, true},   // low, as before
      {{620, 300}, true},   // high over the belt: the water still falls on it
      {{620, 450}, true},   //
      {{600, 616}, true},   // as high as the picture lets it be held
      {{740, 300}, true},   // the spray over the tomato
      {{510, 300}, true},   // over the carrot
      {{880, 300}, false},  // the water falls right of the vegetables
      {{400, 300}, false},  // and left of them, on the empty belt
      {{793, 170}, false},  // twitched where it stands: only its spray's end over the tomato
      {{620, 100}, false},  // so low the spray is under the drops
  };
  for (const HeldCan& row : rows) {
    SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y);
    start(VegWash::createScene(context()));
    placeBags();
    down(centre("bottle"));
    move(row.at);
    seconds(1);
    EXPECT_EQ(opacity("waterDrop3") == 255, row.waters);
    up();
    seconds(0.4);
    EXPECT_EQ(pos("bottle") == (Vec2{793, 163}), row.waters);
  }
}

struct RubbedCloth {
  Vec2 at;  // where the finger rubs it
  bool dries;
};

TEST_F(Veg, TheClothDriesWhereverItRubsOverTheWetArea) {
  const RubbedCloth rows[] = {
      {kWashPoint, true},   // the middle, as before
      {{600, 130}, true},   // over the tomato's drops
      {{410, 125}, true},   // over the carrot's
      {{660, 190}, true},   // its corner on the tomato's drops
      {{504, 300}, false},  // high above the belt
      {{720, 130}, false},  // right of the vegetables
  };
  for (const RubbedCloth& row : rows) {
    SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y);
    start(VegWash::createScene(context()));
    placeBags();
    shower();
    down(centre("cloth"));
    for (int i = 0; i < 4; ++i) move(row.at + Vec2{static_cast<float>(i % 2), 0});
    seconds(1);
    up();
    seconds(0.4);
    EXPECT_EQ(opacity("waterDrop3") == 0, row.dries);
    EXPECT_EQ(pos("cloth") == (Vec2{898, 154}), row.dries);
  }
}

TEST_F(Veg, ATomatoLetGoOverTheWrongBagStaysInSightAndIsShownThere) {
  placeBags();
  shower();
  wipe();
  drag("veg1", pos("bag2") + Vec2{0, 20});
  ASSERT_FALSE(worldBox("veg1").containsPoint(pos("bag1")));  // short of its own bag
  EXPECT_TRUE(drawnOver("veg1", "bag2"));
  EXPECT_TRUE(drawnOver("hand", "veg1"));
  expectGlide("veg1", pos("bag1"));
  // Taken again where the hand shows it, it drops into its bag, behind the cuff.
  const scenes::Guidance g = hint();
  drag(g.from, g.to);
  EXPECT_EQ(pos("veg1"), (Vec2{886, 272}));
  EXPECT_TRUE(drawnOver("bag1", "veg1"));
  EXPECT_TRUE(drawnOver("bag2", "veg1"));
}

TEST_F(Veg, WhatIsCarriedIsDrawnOnTopUntilItReachesItsPlace) {
  const std::vector<std::string> before = drawingOrder();
  down(hint().from);
  move(centre("bag1") + Vec2{30, 60});
  EXPECT_TRUE(drawnOver("bag1", "bottle"));
  EXPECT_TRUE(drawnOver("bag1", "hand"));
  up();
  // Let go short, it lies over the scenery, under the hand that shows it.
  EXPECT_TRUE(drawnOver("bag1", "bottle"));
  EXPECT_TRUE(drawnOver("bag1", "bag3"));
  EXPECT_TRUE(drawnOver("hand", "bag1"));
  // Taken again and landed, it is drawn where its place puts it.
  const scenes::Guidance g = hint();
  down(g.from);
  move(g.from + Vec2{5, 5});
  EXPECT_TRUE(drawnOver("bag1", "hand"));  // over the hand again while carried
  move(g.to);
  up();
  EXPECT_EQ(pos("bag1"), (Vec2{882, 273}));
  EXPECT_EQ(drawingOrder(), before);
}

struct EdgeRow {
  const char* thing;
  Vec2 letGo;     // at the picture's edge
  Vec2 liesAt;    // pulled a finger's width inside
  int stepsDone;  // 0: the bags; 1: the can; 2: the cloth; 3: the vegetables
};

TEST_F(Veg, AThingLetGoAtThePicturesEdgeIsPulledBackIntoReach) {
  const EdgeRow rows[] = {
      {"bag1", {955, 3}, {936, 24}, 0},
      {"bag1", {500, 639}, {500, 586}, 0},  // the top of it, where the hand takes it, in reach
      {"bottle", {959, 639}, {936, 616}, 1},
      {"bottle", {700, 1}, {700, 69}, 1},  // its body, where the hand takes it, in reach
      {"cloth", {1, 320}, {24, 320}, 2},
      {"veg1", {2, 638}, {24, 611}, 3},
  };
  for (const EdgeRow& row : rows) {
    SCOPED_TRACE(row.thing);
    start(VegWash::createScene(context()));
    if (row.stepsDone >= 1) placeBags();
    if (row.stepsDone >= 2) shower();
    if (row.stepsDone >= 3) wipe();
    drag(hint().from, row.letGo);
    EXPECT_EQ(pos(row.thing), row.liesAt);
    EXPECT_TRUE(kPicture.containsPoint(hint().from));
    EXPECT_TRUE(worldBox(row.thing).containsPoint(hint().from));
    // And the hand's way from there still does the step.
    clearRecords();
    const scenes::Guidance g = hint();
    drag(g.from, g.to);
    seconds(1.3);
    EXPECT_EQ(soundCount(kClick), 1u);
    // Done: the hand has moved on to the next thing.
    EXPECT_FALSE(worldBox(row.thing).containsPoint(hint().from));
  }
}

}  // namespace
