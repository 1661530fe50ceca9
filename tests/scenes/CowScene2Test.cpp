/*
 * Drives the cow-milking scene through simulated touches and checks node positions, scales,
 * visibility, sounds and log lines after each stage. The stages unlock one another: water, feed,
 * milk, pour, lid, with the way on open from the pour. The fixture's helpers each carry out one
 * stage and then wait out its animation, so they have to be called in that order, and a test
 * usually plays up to its stage before checking it. Squeezes are counted across calls, so a later
 * call goes on with the next teat.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/CowScene2.h"
#include "tests/scenes/SceneFixture.h"

namespace {

constexpr const char* kTeats[] = {"teatZone1", "teatZone2", "teatZone3"};
constexpr eng::Vec2 kNextButtonSpot{881, 550};

// Positions are compared in the node's parent space, so values for the grass are in the trough's
// coordinates, not the yard's. A null node ends this helper before it is dereferenced, but the
// calling test carries on.
void expectAt(const eng::Node* n, eng::Vec2 p, const char* what) {
  ASSERT_NE(n, nullptr) << what;
  EXPECT_NEAR(n->getPosition().x, p.x, 1e-3) << what;
  EXPECT_NEAR(n->getPosition().y, p.y, 1e-3) << what;
}

class CowMilking : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(CowScene2::createScene());
    frames(1);
  }

  // The tub's position follows the finger, so dragging its centre onto the
  // mouth zone's centre covers it; then the drink and the trip home.
  void waterTheCow() {
    drag("tub", centre("mouthZone"));
    // The water is gone after 2 s and the tub is still on its way home at 3.8 s; by 4.1 s it is
    // back and the grass answers. A shorter wait would leave the next helper dragging locked
    // grass.
    seconds(4.1);
  }

  // Each move over the mouth is one bite; the finger wobbles a unit as a
  // child's does.
  void feedTheCow(int bites = 9) {
    // Needs the tub back home first, otherwise the grass is not picked up and the moves below bite
    // nothing. With fewer than nine bites in total, the release sends the grass back to the trough
    // at its reduced size.
    down(centre("grass"));
    const eng::Vec2 mouth = centre("mouthZone");
    for (int i = 0; i < bites; ++i) move({mouth.x + static_cast<float>(i % 2), mouth.y});
    up();
    frames(1);
  }

  // Round the three teats, letting each stream finish before its teat is
  // squeezed again.
  void squeeze(int count) {
    for (int i = 0; i < count; ++i) {
      tap(kTeats[squeezed_ % 3]);
      // The count is raised before the test, so the pause falls after the third teat. From a fresh
      // fixture, squeeze(5) taps teats 1, 2, 3, pauses, then taps 1 and 2, and the next call
      // begins at teat 3.
      if (++squeezed_ % 3 == 0) seconds(0.6);
    }
  }
  // Fourteen squeezes raise the milk to the rim and the fifteenth brings out the pail. Fifteen is
  // also five full rounds, so the last streams have run out on return.
  void fillTheBucket() { squeeze(15); }

  void pourTheMilk() {
    drag("pail", centre("milkCan"));
    // The pour ends with the bucket back in its place about 2.55 s after the release, and the lid
    // step opens with it.
    seconds(2.6);
  }

  void upToTheFullBucket() {
    waterTheCow();
    feedTheCow();
    fillTheBucket();
  }

  // The milk's scale serves as its level: 0 when empty, up 0.1 a squeeze, 1.4 at the rim.
  float milkLevel() const { return node("milk")->getScale(); }

 private:
  int squeezed_ = 0;
};

// --- the yard as the child finds it

TEST_F(CowMilking, OpensWithoutTheBannerAndTheHandOverThePulsingTub) {
  EXPECT_EQ(sceneName(), "CowScene2");
  EXPECT_EQ(hostCount("hideAddBanner"), 1u);
  EXPECT_EQ(hostCount("showAddBanner"), 0u);
  EXPECT_TRUE(shown("hand"));
  expectAt(node("hand"), {102, 350}, "hand");
  EXPECT_EQ(node("hand")->getLocalZOrder(), 6);
  seconds(2);
  // One frame has already run in SetUp, so the pulse is slightly past its top here; the tolerance
  // leaves room for that.
  EXPECT_NEAR(node("tub")->getScale(), 1.2, 0.01);
  seconds(2);
  EXPECT_NEAR(node("tub")->getScale(), 1.0, 0.01);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(CowMilking, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"flowerShine", 20}, {"nextButton", 0}, {"sky", 0},           {"background", 0},
      {"cow", 0},          {"frontTube", 1},  {"frontTubeTop", 10}, {"tub", 0},
      {"milkCan", 200},    {"bucket", 1},     {"milk", 8},          {"bucketFront", 10},
      {"pail", 2},         {"lid", 0},        {"milkStream1", 8},   {"milkStream2", 8},
      {"milkStream3", 8},  {"teatZone1", 10}, {"teatZone2", 1},     {"teatZone3", 1},
      {"mouthZone", 1},    {"canTopZone", 1}, {"hand", 6},
  };
  expectDrawnInOrder(rows);
  // The grass lives in the trough, the water in the tub, the pour stream in the pail.
  EXPECT_EQ(node("backTube")->getParent(), node("frontTube"));
  EXPECT_EQ(node("backTube")->getLocalZOrder(), -1);
  EXPECT_EQ(node("grass")->getParent(), node("frontTube"));
  EXPECT_EQ(node("grass")->getLocalZOrder(), 8);
  // The tag goes with the lock: 1 while the grass does not answer, 2 once the tub is back home.
  EXPECT_EQ(node("grass")->getTag(), 1);
  EXPECT_EQ(node("water")->getParent(), node("tub"));
  EXPECT_EQ(node("bucketBack")->getParent(), node("bucket"));
  EXPECT_EQ(node("pourStream")->getParent(), node("pail"));
}

TEST_F(CowMilking, StartsWithTheLaterStepsPutAway) {
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_FALSE(shown("pail"));
  // The pail starts tilted and turns to 0 while it pours.
  EXPECT_FLOAT_EQ(node("pail")->getRotation(), -55);
  EXPECT_FLOAT_EQ(milkLevel(), 0);
  EXPECT_FALSE(shown("pourStream"));
  EXPECT_EQ(node("pourStream")->getAnchorPoint(), (eng::Vec2{0.5f, 1}));
  for (const char* stream : {"milkStream1", "milkStream2", "milkStream3"}) {
    EXPECT_FLOAT_EQ(node(stream)->getScaleY(), 0) << stream;
    // Anchored at the middle of its top edge, a stream stretched in y grows downwards from the
    // teat instead of both ways from its centre.
    EXPECT_EQ(node(stream)->getAnchorPoint(), (eng::Vec2{0.5f, 1})) << stream;
  }
  auto* shine = dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->getParticleCount(), 0u);
}

TEST_F(CowMilking, HitZonesAreHiddenSquaresCentredOnTheirPlaces) {
  const std::vector<std::pair<const char*, float>> zones = {{"teatZone1", 50},
                                                            {"teatZone2", 50},
                                                            {"teatZone3", 50},
                                                            {"mouthZone", 100},
                                                            {"canTopZone", 50}};
  for (const auto& [name, side] : zones) {
    // Being hidden does not stop a zone from working: the squeezes tap the teat zones while they
    // are not shown.
    EXPECT_FALSE(shown(name)) << name;
    const eng::Rect box = node(name)->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, side) << name;
    EXPECT_FLOAT_EQ(box.size.height, side) << name;
    EXPECT_NEAR(box.midX(), positionOf(name).x, 1e-3) << name;
    EXPECT_NEAR(box.midY(), positionOf(name).y, 1e-3) << name;
  }
}

TEST_F(CowMilking, NoDropHoldsWhereItsToolStarts) {
  // Even at the top of its pulse the tub does not reach the mouth.
  seconds(2);
  // If a tool's box already held its target's point at the start, letting go at once could pass
  // for a finished step. The tub is measured at its largest, about 1.2 times its size.
  EXPECT_FALSE(node("tub")->getBoundingBox().containsPoint(positionOf("mouthZone")));
  EXPECT_FALSE(node("lid")->getBoundingBox().containsPoint(positionOf("canTopZone")));
  EXPECT_FALSE(node("pail")->getBoundingBox().containsPoint(positionOf("milkCan")));
  const auto* grass = node("grass");
  // The grass's box is in the trough's space, so the mouth's position has to be converted into it
  // before the two can be compared.
  EXPECT_FALSE(grass->getBoundingBox().containsPoint(
      node("frontTube")->convertToNodeSpace(positionOf("mouthZone"))));
}

TEST_F(CowMilking, ATouchOnNothingChangesNothing) {
  for (const eng::Vec2 p : {eng::Vec2{480, 600}, eng::Vec2{300, 40}, kNextButtonSpot}) {
    tap(p);
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(sceneName(), "CowScene2");
  // Picking up the tub logs this text, so its absence shows that none of the taps took hold of it.
  EXPECT_FALSE(logged("From Began"));
}

TEST_F(CowMilking, BackKeyAsksForTheExitDialogAndEveryKeyLogs) {
  key(6);
  key(40);
  EXPECT_EQ(hostCount("showExitDialogue"), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  EXPECT_EQ(sceneName(), "CowScene2");
}

// --- water

TEST_F(CowMilking, PickingUpTheTubShowsWhereItGoesAndLogsSilently) {
  down(centre("tub"));
  EXPECT_TRUE(logged("From Began 1"));
  expectAt(node("hand"), centre("mouthZone") + eng::Vec2{0, 75}, "hand over the mouth");
  EXPECT_TRUE(sounds.empty());
  move({200, 450});
  expectAt(node("tub"), {200, 450}, "tub under the finger");
  // While held, the tub is raised from 0 to 20, above the cow at 0 and the trough's top at 10.
  EXPECT_EQ(node("tub")->getLocalZOrder(), 20);
}

TEST_F(CowMilking, TubLetGoShortOfTheMouthJumpsHomeAndCallsAgain) {
  drag("tub", {330, 250});
  frames(1);
  expectAt(node("tub"), {102, 250}, "tub at home");
  EXPECT_EQ(node("tub")->getLocalZOrder(), 0);
  // The pulse and the hand show the tub again.
  expectAt(node("hand"), {102, 350}, "hand over the tub");
  EXPECT_TRUE(shown("hand"));
  seconds(2);
  EXPECT_GT(node("tub")->getScale(), 1.1f);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  // Clears the first pick-up's log line, so the check below can be met by the second pick-up
  // alone.
  clearRecords();
  down(centre("tub"));
  EXPECT_TRUE(logged("From Began 1"));
}

TEST_F(CowMilking, TubAtTheMouthIsDrunkThenGoesHomeAndTheTroughCalls) {
  drag("tub", centre("mouthZone"));
  expectAt(node("tub"), {197.36623f, 269.08374f}, "tub at the mouth");
  EXPECT_EQ(node("tub")->getLocalZOrder(), 0);
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_GT(dynamic_cast<eng::ParticleSystem*>(node("flowerShine"))->getParticleCount(), 0u);
  EXPECT_FALSE(shown("hand"));  // the cow drinks: nothing answers yet
  seconds(1);
  EXPECT_GT(node("water")->getOpacity(), 0);
  EXPECT_LT(node("water")->getOpacity(), 255);
  seconds(1);
  EXPECT_EQ(node("water")->getOpacity(), 0);
  // An empty tub is not enough: the grass stays locked until the tub has also made its way home.
  EXPECT_EQ(node("grass")->getTag(), 1);
  seconds(2.1);
  expectAt(node("tub"), {102, 250}, "tub back home");
  EXPECT_EQ(node("grass")->getTag(), 2);
  EXPECT_TRUE(shown("hand"));  // only now does the grass answer, so only now is it shown
  expectAt(node("hand"), {143, 200}, "hand at the trough");
  seconds(2);
  EXPECT_GT(node("backTube")->getScale(), 1.1f);
  // Drunk once: the empty tub cannot be picked up again.
  clearRecords();
  down(centre("tub"));
  EXPECT_FALSE(logged("From Began"));
}

// --- feed

TEST_F(CowMilking, GrassStaysInTheTroughUntilTheTubIsBack) {
  struct Case {
    const char* when;
    bool water;
    double wait;
  };
  // The waits sample the locked time on both sides of the empty tub: 1 s is mid-drink, 3.8 s is
  // shortly before the tub is home.
  for (const Case c :
       {Case{"before the tub reached the mouth", false, 0}, Case{"while the cow drinks", true, 1},
        Case{"while the tub goes home", true, 3.8}}) {
    // Each case needs a fresh scene, because the one before may have left the tub at the mouth or
    // already drunk.
    start(CowScene2::createScene());
    frames(1);
    if (c.water) drag("tub", centre("mouthZone"));
    seconds(c.wait);
    clearRecords();
    const eng::Vec2 home = positionOf("grass");
    drag("grass", centre("mouthZone"));
    // Picking up the grass clicks, so no click means it was never taken, not merely that it was
    // put back.
    EXPECT_EQ(soundCount(kClick), 0u) << c.when;
    expectAt(node("grass"), home, c.when);
    EXPECT_FLOAT_EQ(node("grass")->getScale(), 1) << c.when;
  }
}

TEST_F(CowMilking, GrassFollowsTheFingerInTheTroughsSpace) {
  waterTheCow();
  clearRecords();
  down(centre("grass"));
  EXPECT_EQ(soundCount(kClick), 1u);
  move({400, 500});
  // The grass is a child of the trough, so its centre in the yard is compared with the finger, not
  // its own position.
  EXPECT_NEAR(centre("grass").x, 400, 1e-3);
  EXPECT_NEAR(centre("grass").y, 500, 1e-3);
  EXPECT_EQ(node("grass")->getLocalZOrder(), 25);
  EXPECT_FALSE(shown("frontTubeTop"));
  // Holding the grass calms the trough's pulse.
  const float wall = node("backTube")->getScale();
  seconds(1);
  EXPECT_FLOAT_EQ(node("backTube")->getScale(), wall);
}

TEST_F(CowMilking, GrassShrinksABiteAMoveAndTheNinthFinishesIt) {
  waterTheCow();
  down(centre("grass"));
  const eng::Vec2 mouth = centre("mouthZone");
  for (int bite = 1; bite <= 8; ++bite) {
    move({mouth.x + static_cast<float>(bite % 2), mouth.y});
    // Each bite takes 0.1 off the full size, so bite 3 leaves 0.7 and bite 8 leaves 0.2.
    EXPECT_NEAR(node("grass")->getScale(), 1.0 - 0.1 * bite, 1e-5) << bite;
  }
  EXPECT_TRUE(shown("grass"));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  // The eighth bite ended on this very point, so a move that covers no distance still counts as a
  // bite.
  move(mouth);
  frames(1);
  EXPECT_FALSE(shown("grass"));
  EXPECT_EQ(soundCount(kSparkle), 2u);
  EXPECT_TRUE(shown("hand"));
  expectAt(node("hand"), {704, 160}, "hand at the udder");
  // The grass is gone: wobbling on over the mouth celebrates no more.
  for (int i = 0; i < 6; ++i) move({mouth.x + static_cast<float>(i % 2), mouth.y});
  up();
  EXPECT_EQ(soundCount(kSparkle), 2u);
  EXPECT_FALSE(shown("grass"));
}

TEST_F(CowMilking, GrassLetGoBeforeItIsEatenGoesHomeWithTheSizeItHad) {
  waterTheCow();
  feedTheCow(3);
  expectAt(node("grass"), {46.346466f, 61.42453f}, "grass in the trough");
  EXPECT_NEAR(node("grass")->getScale(), 0.7, 1e-5);
  EXPECT_TRUE(shown("grass"));
  // Picked up again, it goes on from there.
  feedTheCow(6);
  EXPECT_FALSE(shown("grass"));
  // One sparkle for the tub and one for the eaten grass; letting the grass go half eaten added
  // none.
  EXPECT_EQ(soundCount(kSparkle), 2u);
}

// --- milk

TEST_F(CowMilking, TeatsGiveNoMilkBeforeTheCowHasEaten) {
  waterTheCow();
  for (const char* teat : kTeats) tap(teat);
  frames(5);
  EXPECT_FLOAT_EQ(milkLevel(), 0);
  for (const char* stream : {"milkStream1", "milkStream2", "milkStream3"}) {
    EXPECT_FLOAT_EQ(node(stream)->getScaleY(), 0) << stream;
  }
}

TEST_F(CowMilking, ASqueezeRunsItsStreamDownAndAddsMilk) {
  waterTheCow();
  feedTheCow();
  tap("teatZone2");
  // The milk rises with the tap itself, before the stream has run down.
  EXPECT_NEAR(milkLevel(), 0.1, 1e-6);
  seconds(0.2);
  EXPECT_GT(node("milkStream2")->getScaleY(), 0.3f);
  EXPECT_FLOAT_EQ(node("milkStream2")->getScaleX(), 1);
  EXPECT_FLOAT_EQ(node("milkStream1")->getScaleY(), 0);
  // A teat mid-squeeze takes no second squeeze; another teat does.
  tap("teatZone2");
  EXPECT_NEAR(milkLevel(), 0.1, 1e-6);
  tap("teatZone1");
  EXPECT_NEAR(milkLevel(), 0.2, 1e-6);
  // Together with the 0.2 s above this makes the 0.6 s a stream takes to run and vanish, the same
  // pause squeeze() leaves after a round.
  seconds(0.4);
  EXPECT_FLOAT_EQ(node("milkStream2")->getScaleY(), 0);
  tap("teatZone2");
  EXPECT_NEAR(milkLevel(), 0.3, 1e-6);
  // Squeezes are quiet.
  EXPECT_EQ(soundCount(kSparkle), 2u);
}

TEST_F(CowMilking, FourteenSqueezesFillToTheRimAndTheFifteenthMakesItReady) {
  waterTheCow();
  feedTheCow();
  squeeze(14);
  // 14 squeezes of 0.1 each give 1.4, and the pail is still hidden: a full bucket needs one
  // squeeze more.
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
  EXPECT_FALSE(shown("pail"));
  const eng::Vec2 lidHome = positionOf("lid");
  squeeze(1);  // and the pause after a round of three
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
  EXPECT_TRUE(shown("pail"));
  expectAt(node("hand"), positionOf("pail") + eng::Vec2{0, 120}, "hand over the pail");
  EXPECT_EQ(soundCount(kSparkle), 2u);
  // The lid waits for the milk to be in the can.
  seconds(1.3);
  // A lid that was calling would have started to wiggle sideways, as it does after the pour.
  EXPECT_EQ(positionOf("lid"), lidHome);
  // Later squeezes still run their streams but change nothing else.
  squeeze(4);
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
  // Fifteen squeezes came before, so these four tap teats 1, 2, 3, pause, and tap teat 1 again.
  // Its stream is therefore the one caught running.
  EXPECT_GT(node("milkStream1")->getScaleY(), 0.0f);
  EXPECT_EQ(soundCount(kSparkle), 2u);
}

// --- pour

TEST_F(CowMilking, PailAndLidWaitForTheFullBucket) {
  waterTheCow();
  feedTheCow();
  squeeze(5);
  clearRecords();
  drag("pail", centre("milkCan"));
  drag("lid", centre("canTopZone"));
  // The pail clicks when picked up, so silence here shows that it stayed locked at a third of the
  // squeezes needed.
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("pail"));
  EXPECT_TRUE(shown("bucket"));
  expectAt(node("lid"), {754.1968f, 133.307f}, "lid at home");
  EXPECT_FALSE(shown("nextButton"));
}

TEST_F(CowMilking, PailLetGoStaysWhereItWasLetGoAndIsShownThere) {
  upToTheFullBucket();
  clearRecords();
  drag("pail", {300, 450});
  EXPECT_EQ(soundCount(kClick), 1u);
  // Once lifted, the pail stands in for the bucket, so the bucket, its front and the milk all
  // disappear together.
  EXPECT_FALSE(shown("bucket"));
  EXPECT_FALSE(shown("bucketFront"));
  EXPECT_FALSE(shown("milk"));
  expectAt(node("pail"), {300, 450}, "pail where the finger left it");
  EXPECT_EQ(node("pail")->getLocalZOrder(), 2);
  // The hand now sits 75 above the spot where the pail was left, no longer 120 above its first
  // place.
  expectAt(node("hand"), {300, 525}, "hand over the pail");
  // The next drag elsewhere leaves it there; taken again, it goes on.
  drag(eng::Vec2{480, 600}, {420, 560}, 2);
  expectAt(node("pail"), {300, 450}, "pail still where it was let go");
  drag("pail", centre("milkCan"));
  EXPECT_TRUE(shown("nextButton"));
}

TEST_F(CowMilking, PailOverTheCanPoursAndTheNextButtonStandsReadyAtOnce) {
  upToTheFullBucket();
  clearRecords();
  drag("pail", centre("milkCan"));
  // Checked before any time passes: the button does not wait for the pour to end, while the
  // sparkle does.
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getLocalZOrder(), 20);
  expectAt(node("pail"), {727.1885f, 440.98016f}, "pail over the can");
  EXPECT_FALSE(shown("milk"));
  seconds(0.55);
  EXPECT_NEAR(node("pail")->getRotation(), 0, 1e-3);
  EXPECT_TRUE(shown("pourStream"));
  // Without the frame's pulse the button just stands there.
  EXPECT_FLOAT_EQ(node("nextButton")->getScale(), 1);
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  seconds(1);
  EXPECT_FALSE(shown("pourStream"));
  EXPECT_FALSE(shown("pail"));
  EXPECT_FALSE(shown("bucket"));
  // About 2.55 s after the release the bucket is back, empty, and the hand moves on to the lid.
  seconds(1);
  EXPECT_TRUE(shown("bucket"));
  EXPECT_TRUE(shown("bucketFront"));
  EXPECT_FALSE(shown("milk"));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  expectAt(node("hand"), {760, 228}, "hand at the lid's edge, the lid in sight");
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(node("pail")->getLocalZOrder(), 2);
  // Poured once: the pail is not picked up again.
  clearRecords();
  tap("bucket");
  EXPECT_EQ(soundCount(kClick), 0u);
}

// --- lid

TEST_F(CowMilking, LidFollowsTheFingerAndLetGoShortGoesHomeToWiggle) {
  upToTheFullBucket();
  pourTheMilk();
  clearRecords();
  down(centre("lid"));
  frames(1);
  expectAt(node("hand"), centre("canTopZone") + eng::Vec2{0, 75}, "hand over the can top");
  // The can is drawn at 200, so a held lid needs more than that to pass in front of it.
  EXPECT_EQ(node("lid")->getLocalZOrder(), 210);  // over the can while held
  EXPECT_TRUE(sounds.empty());
  move({500, 500});
  // Held through a whole wiggle, it does not slide back out of the finger.
  seconds(2);
  expectAt(node("lid"), {500, 500}, "lid under the finger");
  up();
  EXPECT_EQ(node("lid")->getLocalZOrder(), 0);
  // The wiggle starts again in the frame of the release, so x may already have moved: 6 units in
  // 0.5 s is about 0.2 a frame, within the 0.3 allowed. The wiggle is sideways, so y is held
  // tight.
  EXPECT_NEAR(positionOf("lid").x, 754.1968f, 0.3);
  EXPECT_NEAR(positionOf("lid").y, 133.307f, 1e-3);
  seconds(0.5);
  // Half a second on, the lid is at the far end of its wiggle, 6 units right of home.
  EXPECT_NEAR(positionOf("lid").x, 760.1968f, 0.05);
  EXPECT_EQ(soundCount(kSparkle), 0u);
}

TEST_F(CowMilking, LidOnTheCanFinishesTheChore) {
  upToTheFullBucket();
  pourTheMilk();
  clearRecords();
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), {861, 271}, "lid on the can");
  EXPECT_EQ(node("lid")->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(shown("hand"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  seconds(2);
  // The wait is longer than a wiggle, so one still running would have had time to pull the lid off
  // its place.
  expectAt(node("lid"), {861, 271}, "lid stays on");
  // Done once: the lid stays put.
  drag("lid", {600, 500});
  expectAt(node("lid"), {861, 271}, "lid still on");
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

TEST_F(CowMilking, TheLidWaitsForTheMilkToBeInTheCan) {
  upToTheFullBucket();
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), {754.1968f, 133.307f}, "lid at home");
  EXPECT_FALSE(shown("nextButton"));
  pourTheMilk();
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), {861, 271}, "lid on the can");
  // Tub, grass, pour and lid give one sparkle each; the early try with the lid gave none.
  EXPECT_EQ(soundCount(kSparkle), 4u);
  EXPECT_FALSE(shown("hand"));
}

// --- onwards

TEST_F(CowMilking, NextButtonWorksOnlyOnceShownAndTheLidIsNotNeeded) {
  upToTheFullBucket();
  // The bucket is full but nothing is poured yet, so the button is still hidden and its place must
  // not change the scene.
  tap(kNextButtonSpot);
  EXPECT_EQ(sceneName(), "CowScene2");
  pourTheMilk();
  clearRecords();
  // The lid has not been touched: the pour alone opens the way to the next scene.
  tap("nextButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(sceneName(), "HorseScene");
}

TEST_F(CowMilking, WholeChoreEndsInTheHorseYard) {
  upToTheFullBucket();
  pourTheMilk();
  drag("lid", centre("canTopZone"));
  EXPECT_EQ(soundCount(kSparkle), 4u);
  tap("nextButton");
  EXPECT_EQ(sceneName(), "HorseScene");
}

}  // namespace
