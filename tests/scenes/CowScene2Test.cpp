#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/CowScene2.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;
using Kind = scenes::Guidance::Kind;

constexpr const char* kTeats[] = {"teatZone1", "teatZone2", "teatZone3"};
constexpr Vec2 kNextButtonSpot{881, 550};
constexpr Vec2 kTubHome{102, 250};
constexpr Vec2 kLidHome{754.1968f, 133.307f};
// What the finger carries is drawn over everything; the hand just under it.
constexpr int kCarriedZ = 210;
constexpr int kHandZ = 205;
// A small child's hands: a press this far off the hinted point, a let-go
// this far off where the hand's glide ends.
constexpr float kPressSlop = 16;
constexpr float kLetGoSlop = 24;

void expectAt(const eng::Node* n, Vec2 p, const char* what) {
  ASSERT_NE(n, nullptr) << what;
  EXPECT_NEAR(n->getPosition().x, p.x, 1e-3) << what;
  EXPECT_NEAR(n->getPosition().y, p.y, 1e-3) << what;
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// How far `p` is from the segment a-b.
float offSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  if (len2 == 0) return distance(p, a);
  const float k = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
  return distance(p, a + ab * k);
}

Vec2 compass(int direction, float length) {
  const double r = direction * 3.14159265358979 / 4;
  return {static_cast<float>(std::cos(r)) * length, static_cast<float>(std::sin(r)) * length};
}

class CowMilking : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(CowScene2::createScene(context()));
    frames(1);
  }

  scenes::Guidance hint() const { return scenes::guidance(scene()); }

  // The tub's position follows the finger, so dragging its centre onto the
  // mouth zone's centre covers it; then the drink and the trip home.
  void waterTheCow() {
    drag("tub", centre("mouthZone"));
    // The water is gone after 2 s and the tub is still on its way home at 3.8 s; by 4.1 s it is
    // back and the grass answers. A shorter wait would leave the next helper dragging locked
    // grass.
    seconds(4.1);
  }

  // The grass to the mouth, a little wobbling there, and let go: the cow eats
  // it up.
  void feedTheCow() {
    down(centre("grass"));
    const Vec2 mouth = centre("mouthZone");
    for (int i = 0; i < 9; ++i) move({mouth.x + static_cast<float>(i % 2), mouth.y});
    up();
    seconds(1.5);
  }

  // Holds the grass at the mouth, wobbling a little, until it has shrunk to
  // `scale`; the finger stays down.
  void nibbleTo(float scale) {
    down(centre("grass"));
    const Vec2 mouth = centre("mouthZone");
    for (int i = 0; i < 300 && node("grass")->getScale() > scale + 1e-4f; ++i) {
      move({mouth.x + static_cast<float>(i % 2), mouth.y});
    }
    ASSERT_NEAR(node("grass")->getScale(), scale, 1e-5);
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

  // The hint is a drag of `thing` from where it lies to `to`: the glide
  // starts on the thing's picture and ends where letting go lands it.
  void expectDragOf(const char* thing, Vec2 to) {
    const scenes::Guidance h = hint();
    ASSERT_EQ(h.kind, Kind::Drag) << thing;
    EXPECT_LT(distance(h.from, centre(thing)), 1.0f) << thing;
    EXPECT_LT(distance(h.to, to), 1.0f) << thing;
  }

  // Where the drawn hand's fingertip is now.
  Vec2 drawnFingertip() const {
    const eng::Node* h = node("hand");
    return scenes::fingertip(scenes::kFarmHand, h->getPosition(), h->getRotation());
  }

  // For `s` seconds the drawn hand shows exactly what the hint says: its
  // fingertip on the tap's point, or on the drag's path.
  void expectTheHandShowsTheHint(double s, const char* step) {
    for (int f = 0; f < static_cast<int>(s * 60); ++f) {
      frames(1);
      const scenes::Guidance h = hint();
      ASSERT_TRUE(h.shown()) << step;
      ASSERT_TRUE(shown("hand")) << step;
      const float off = h.kind == Kind::Tap ? distance(drawnFingertip(), h.from)
                                            : offSegment(drawnFingertip(), h.from, h.to);
      ASSERT_LT(off, 1.0f) << step << " at frame " << f;
    }
  }

 private:
  int squeezed_ = 0;
};

// --- the yard as the child finds it

TEST_F(CowMilking, OpensWithoutTheBannerAndTheHandShowingTheTubCarriedToTheMouth) {
  EXPECT_EQ(sceneName(), "CowScene2");
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 0u);
  EXPECT_TRUE(shown("hand"));
  expectDragOf("tub", positionOf("mouthZone"));
  seconds(2);
  EXPECT_NEAR(node("tub")->getScale(), 1.2, 0.01);
  seconds(2);
  EXPECT_NEAR(node("tub")->getScale(), 1.0, 0.01);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(CowMilking, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"nextButton", 0},  {"sky", 0},          {"background", 0},    {"cow", 0},
      {"tub", 0},         {"lid", 0},          {"frontTube", 1},     {"grass", 1},
      {"bucket", 1},      {"teatZone2", 1},    {"teatZone3", 1},     {"mouthZone", 1},
      {"canTopZone", 1},  {"pail", 2},         {"milk", 8},          {"milkStream1", 8},
      {"milkStream2", 8}, {"milkStream3", 8},  {"frontTubeTop", 10}, {"bucketFront", 10},
      {"teatZone1", 10},  {"flowerShine", 20}, {"milkCan", 200},     {"hand", kHandZ},
  };
  expectDrawnInOrder(rows);
  // The grass lies in the trough, drawn between its front and the front's
  // second copy; the water is in the tub, the pour stream in the pail.
  EXPECT_EQ(node("backTube")->getParent(), node("frontTube"));
  EXPECT_EQ(node("backTube")->getLocalZOrder(), -1);
  const Vec2 inTrough = node("frontTube")->convertToNodeSpace(positionOf("grass"));
  EXPECT_NEAR(inTrough.x, 46.346466f, 1e-3);
  EXPECT_NEAR(inTrough.y, 61.42453f, 1e-3);
  EXPECT_EQ(node("water")->getParent(), node("tub"));
  EXPECT_EQ(node("bucketBack")->getParent(), node("bucket"));
  EXPECT_EQ(node("pourStream")->getParent(), node("pail"));
  // It waits there: a touch on it before the tub has been to the cow is silent.
  const Vec2 lying = positionOf("grass");
  clearRecords();
  tap("grass");
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(positionOf("grass"), lying);
}

TEST_F(CowMilking, StartsWithTheLaterStepsPutAway) {
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_FALSE(shown("pail"));
  EXPECT_FLOAT_EQ(node("pail")->getRotation(), -55);
  EXPECT_FLOAT_EQ(milkLevel(), 0);
  EXPECT_FALSE(shown("pourStream"));
  EXPECT_EQ(node("pourStream")->getAnchorPoint(), (Vec2{0.5f, 1}));
  for (const char* stream : {"milkStream1", "milkStream2", "milkStream3"}) {
    EXPECT_FLOAT_EQ(node(stream)->getScaleY(), 0) << stream;
    EXPECT_EQ(node(stream)->getAnchorPoint(), (Vec2{0.5f, 1})) << stream;
  }
  auto* shine = dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->getParticleCount(), 0u);
}

TEST_F(CowMilking, HitZonesAreHiddenSquaresCentredOnTheirPlaces) {
  // The can top is wider than the others: the lid lands within a finger's
  // width of it up or down.
  const std::vector<std::pair<const char*, float>> zones = {{"teatZone1", 50},
                                                            {"teatZone2", 50},
                                                            {"teatZone3", 50},
                                                            {"mouthZone", 100},
                                                            {"canTopZone", 80}};
  for (const auto& [name, side] : zones) {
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
  EXPECT_FALSE(node("tub")->getBoundingBox().containsPoint(positionOf("mouthZone")));
  EXPECT_FALSE(worldBox("canTopZone").containsPoint(positionOf("lid")));
  EXPECT_FALSE(node("pail")->getBoundingBox().containsPoint(positionOf("milkCan")));
  EXPECT_FALSE(worldBox("grass").containsPoint(positionOf("mouthZone")));
  // Left where it lies, the grass is not eaten.
  waterTheCow();
  seconds(4);
  EXPECT_FLOAT_EQ(node("grass")->getScale(), 1);
}

TEST_F(CowMilking, ATouchOnNothingChangesNothing) {
  for (const Vec2 p : {Vec2{480, 600}, Vec2{300, 40}, kNextButtonSpot}) {
    tap(p);
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(sceneName(), "CowScene2");
  EXPECT_FALSE(logged("From Began"));
}

TEST_F(CowMilking, BackKeyAsksForTheExitDialogAndEveryKeyLogs) {
  key(6);
  key(40);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  EXPECT_EQ(sceneName(), "CowScene2");
}

// --- what the hand shows

TEST_F(CowMilking, EachCarryIsShownAsADragFromTheThingToWhereItGoes) {
  expectDragOf("tub", positionOf("mouthZone"));
  waterTheCow();
  expectDragOf("grass", positionOf("mouthZone"));
  feedTheCow();
  fillTheBucket();
  frames(1);
  expectDragOf("pail", positionOf("milkCan"));
  pourTheMilk();
  const scenes::Guidance lid = hint();
  ASSERT_EQ(lid.kind, Kind::Drag);
  // Taken anywhere within a finger's width of the hand's start, the lid
  // comes, however it wiggles.
  for (int d = 0; d < 8; ++d) {
    EXPECT_TRUE(worldBox("lid").containsPoint(lid.from + compass(d, kPressSlop))) << d;
  }
  EXPECT_LT(distance(lid.to, positionOf("canTopZone")), 1.0f);
}

TEST_F(CowMilking, TheTeatsAreTappedWhereTheHandsFingertipIs) {
  waterTheCow();
  feedTheCow();
  const scenes::Guidance teat = hint();
  ASSERT_EQ(teat.kind, Kind::Tap);
  // A tap anywhere within a finger's width of the fingertip squeezes.
  for (int d = 0; d < 8; ++d) {
    SCOPED_TRACE(d);
    const float before = milkLevel();
    tap(teat.from + compass(d, kPressSlop));
    EXPECT_NEAR(milkLevel(), before + 0.1f, 1e-5);
    seconds(0.6);
  }
}

TEST_F(CowMilking, TheDrawnHandIsWhereTheHintSaysAtEveryStep) {
  expectTheHandShowsTheHint(3, "the tub");
  waterTheCow();
  expectTheHandShowsTheHint(3, "the grass");
  feedTheCow();
  // The hand at the teats stays on the teat as its pointing runs on.
  expectTheHandShowsTheHint(4, "the teats");
  fillTheBucket();
  frames(1);
  expectTheHandShowsTheHint(3, "the pail");
  pourTheMilk();
  expectTheHandShowsTheHint(3, "the lid");
}

TEST_F(CowMilking, TheHandShowingTheCanIsDrawnOverIt) {
  upToTheFullBucket();
  frames(1);
  const auto& order = node("hand")->getParent()->sortedChildren();
  const auto at = [&](const char* name) {
    return std::find(order.begin(), order.end(), node(name)) - order.begin();
  };
  EXPECT_GT(at("hand"), at("milkCan"));
}

// --- a child's hands, following the hand literally (the child-hands player
// plays random hands over many seeds; these are the worst of them, each press
// and let-go a whole finger's width off, in every direction)

// One child's hands: every press `press` off the hinted point, every drag
// let go `letGo` off where the glide ends, its path swaying `wobble` either
// side; a tap lifts `tapFrames` frames after it pressed.
struct Sloppy {
  Vec2 press;
  Vec2 letGo;
  float wobble;
  int tapFrames;
};

class CowMilkingByAChild : public CowMilking {
 protected:
  // Reads only the hint: a resting hand is a tap, a gliding hand a drag from
  // its start to its end, let go on arrival; nothing shown, it waits. True
  // once the next chore runs.
  bool playAsAChild(const Sloppy& hands) {
    for (int gesture = 0; gesture < 400; ++gesture) {
      for (int wait = 0; wait < 60 * 10 && !hint().shown(); ++wait) frames(1);
      const scenes::Guidance h = hint();
      if (!h.shown()) return false;
      const Vec2 press = h.from + hands.press;
      down(press);
      if (h.kind == Kind::Tap) {
        frames(hands.tapFrames);
        up(press);
      } else {
        const Vec2 end = h.to + hands.letGo;
        const Vec2 across = Vec2{press.y - end.y, end.x - press.x} * (1 / distance(end, press));
        constexpr int kMoves = 12;
        for (int i = 1; i <= kMoves; ++i) {
          const float k = static_cast<float>(i) / kMoves;
          const float sway = i == kMoves ? 0 : hands.wobble * std::sin(k * 9.0f);
          move(press + (end - press) * k + across * sway);
        }
        up(end);
      }
      frames(10);
      if (sceneName() != "CowScene2") return true;
    }
    return false;
  }
};

TEST_F(CowMilkingByAChild, FinishesWithHandsOffByAFingersWidthInEveryDirection) {
  for (int p = 0; p < 8; ++p) {
    for (int l = 0; l < 8; l += 2) {
      SCOPED_TRACE(testing::Message() << "press " << p << " let go " << l);
      start(CowScene2::createScene(context()));
      frames(1);
      const Sloppy hands{compass(p, kPressSlop), compass(l + p % 2, kLetGoSlop), 6, p % 4};
      EXPECT_TRUE(playAsAChild(hands));
      EXPECT_EQ(sceneName(), "HorseScene");
    }
  }
}

// --- water

TEST_F(CowMilking, PickingUpTheTubShowsWhereItGoesAndLogsSilently) {
  down(centre("tub"));
  EXPECT_TRUE(logged("From Began 1"));
  frames(1);
  EXPECT_EQ(hint().kind, Kind::Tap);
  EXPECT_LT(distance(hint().from, positionOf("mouthZone")), 1.0f);
  EXPECT_TRUE(sounds.empty());
  move({200, 450});
  expectAt(node("tub"), {200, 450}, "tub under the finger");
  // Carried over everything, the milk can and the hand included.
  EXPECT_EQ(node("tub")->getLocalZOrder(), kCarriedZ);
}

TEST_F(CowMilking, TubLetGoShortOfTheMouthJumpsHomeAndCallsAgain) {
  drag("tub", {330, 250});
  frames(1);
  expectAt(node("tub"), kTubHome, "tub at home");
  EXPECT_EQ(node("tub")->getLocalZOrder(), 0);
  // The pulse and the hand's glide show the tub again, from its home.
  EXPECT_TRUE(shown("hand"));
  expectDragOf("tub", positionOf("mouthZone"));
  seconds(2);
  EXPECT_GT(node("tub")->getScale(), 1.1f);
  EXPECT_EQ(soundCount(kSparkle), 0u);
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
  // The tub on its way home: the grass does not answer yet.
  clearRecords();
  tap("grass");
  EXPECT_TRUE(sounds.empty());
  seconds(2.1);
  expectAt(node("tub"), kTubHome, "tub back home");
  EXPECT_TRUE(shown("hand"));  // only now does the grass answer, so only now is it shown
  expectDragOf("grass", positionOf("mouthZone"));
  seconds(2);
  EXPECT_GT(node("backTube")->getScale(), 1.1f);
  // Drunk once: the empty tub cannot be picked up again.
  clearRecords();
  down(centre("tub"));
  EXPECT_FALSE(logged("From Began"));
  up();
  // The grass, now, is taken with a click.
  clearRecords();
  down(centre("grass"));
  EXPECT_EQ(soundCount(kClick), 1u);
  const Vec2 finger = centre("grass") + Vec2{0, 30};
  move(finger);
  EXPECT_EQ(positionOf("grass"), finger);
}

// A quick child lifts at the mouth and lands on the tub again before the
// frame is out: the tub stays with the drinking cow, and the chore goes on.
TEST_F(CowMilking, TheTubTakenAgainAtTheMouthInTheSameFrameStaysToBeDrunk) {
  const Vec2 mouth = centre("mouthZone");
  down(centre("tub"));
  queue(eng::TouchPhase::Moved, mouth);
  queue(eng::TouchPhase::Ended, mouth);
  queue(eng::TouchPhase::Began, {197, 269});  // where the tub now stands
  frames(1);
  // The finger, still down, jumps well away and lifts there.
  move(mouth + Vec2{0, -250});
  up();
  seconds(5);
  expectAt(node("tub"), kTubHome, "the tub drunk and home");
  clearRecords();
  down(centre("grass"));
  EXPECT_EQ(soundCount(kClick), 1u) << "the grass answers";
}

// --- feed

TEST_F(CowMilking, GrassStaysInTheTroughUntilTheTubIsBack) {
  struct Case {
    const char* when;
    bool water;
    double wait;
  };
  for (const Case c :
       {Case{"before the tub reached the mouth", false, 0}, Case{"while the cow drinks", true, 1},
        Case{"while the tub goes home", true, 3.8}}) {
    start(CowScene2::createScene(context()));
    frames(1);
    if (c.water) drag("tub", centre("mouthZone"));
    seconds(c.wait);
    clearRecords();
    const Vec2 home = positionOf("grass");
    drag("grass", centre("mouthZone"));
    EXPECT_EQ(soundCount(kClick), 0u) << c.when;
    expectAt(node("grass"), home, c.when);
    seconds(2);
    EXPECT_FLOAT_EQ(node("grass")->getScale(), 1) << c.when;
  }
}

TEST_F(CowMilking, GrassFollowsTheFingerDrawnOverEverything) {
  waterTheCow();
  clearRecords();
  down(centre("grass"));
  EXPECT_EQ(soundCount(kClick), 1u);
  move({400, 500});
  EXPECT_NEAR(centre("grass").x, 400, 1e-3);
  EXPECT_NEAR(centre("grass").y, 500, 1e-3);
  EXPECT_EQ(node("grass")->getLocalZOrder(), kCarriedZ);
  EXPECT_FALSE(shown("frontTubeTop"));
  // Holding the grass calms the trough's pulse.
  const float wall = node("backTube")->getScale();
  seconds(1);
  EXPECT_FLOAT_EQ(node("backTube")->getScale(), wall);
}

TEST_F(CowMilking, GrassHeldAtTheMouthIsEatenBiteByBiteStillOrMoving) {
  struct Case {
    const char* how;
    bool wobbling;
  };
  for (const Case c : {Case{"held still", false}, Case{"wobbling", true}}) {
    SCOPED_TRACE(c.how);
    start(CowScene2::createScene(context()));
    frames(1);
    waterTheCow();
    clearRecords();
    down(centre("grass"));
    // Anywhere within a finger's width of the mouth.
    const Vec2 at = centre("mouthZone") + Vec2{kLetGoSlop, -kLetGoSlop};
    move(at);
    // The first bite at once, then one every 0.15 s.
    EXPECT_NEAR(node("grass")->getScale(), 0.9, 1e-5);
    for (int bite = 2; bite <= 8; ++bite) {
      for (int f = 0; f < 9; ++f) {
        if (c.wobbling) {
          move(at + Vec2{static_cast<float>(f % 3), 0});
        } else {
          frames(1);
        }
      }
      EXPECT_NEAR(node("grass")->getScale(), 1.0 - 0.1 * bite, 1e-5) << bite;
      EXPECT_TRUE(shown("grass"));
    }
    EXPECT_EQ(soundCount(kSparkle), 0u);
    frames(10);
    EXPECT_FALSE(shown("grass"));
    EXPECT_EQ(soundCount(kSparkle), 1u);
    // The grass is gone: wobbling on over the mouth celebrates no more.
    for (int i = 0; i < 30; ++i) move(at + Vec2{static_cast<float>(i % 2), 0});
    up();
    EXPECT_EQ(soundCount(kSparkle), 1u);
    EXPECT_FALSE(shown("grass"));
    EXPECT_TRUE(shown("hand"));
    EXPECT_EQ(hint().kind, Kind::Tap);
    EXPECT_TRUE(worldBox("teatZone2").containsPoint(hint().from));
  }
}

TEST_F(CowMilking, TheHandKeepsOutOfTheWayWhileTheCowEats) {
  waterTheCow();
  down(centre("grass"));
  move({300, 450});
  frames(1);
  // Away from the mouth, the hand shows where the grass goes.
  EXPECT_TRUE(shown("hand"));
  EXPECT_LT(distance(hint().from, positionOf("mouthZone")), 1.0f);
  for (int f = 0; f < 30; ++f) {
    move(centre("mouthZone"));
    EXPECT_FALSE(shown("hand") && worldBox("hand").intersectsRect(worldBox("grass"))) << f;
  }
  // Taken away again before it is eaten, the hand shows the mouth again.
  move({300, 450});
  frames(1);
  EXPECT_TRUE(shown("hand"));
  EXPECT_LT(distance(hint().from, positionOf("mouthZone")), 1.0f);
  up();
  // Taken and brought to the mouth within one frame, and held still there.
  queue(eng::TouchPhase::Began, centre("grass"));
  queue(eng::TouchPhase::Moved, centre("mouthZone"));
  for (int f = 0; f < 20; ++f) {
    frames(1);
    EXPECT_FALSE(shown("hand") && worldBox("hand").intersectsRect(worldBox("grass"))) << f;
  }
}

TEST_F(CowMilking, GrassLetGoAtTheMouthIsEatenThere) {
  waterTheCow();
  clearRecords();
  drag("grass", centre("mouthZone") + Vec2{0, kLetGoSlop});
  EXPECT_TRUE(shown("grass"));
  EXPECT_EQ(node("grass")->getLocalZOrder(), kCarriedZ);
  EXPECT_FALSE(hint().shown());  // nothing to do but watch
  seconds(1.5);
  EXPECT_FALSE(shown("grass"));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_EQ(node("grass")->getLocalZOrder(), 1);
  EXPECT_TRUE(worldBox("teatZone2").containsPoint(hint().from));
}

TEST_F(CowMilking, GrassLetGoShortStaysInSightWithTheSizeItHad) {
  waterTheCow();
  nibbleTo(0.7f);
  move({330, 450});
  up();
  frames(1);
  // Where it was let go, above everything it lies on, and the hand's glide
  // starts on it.
  expectAt(node("grass"), {330, 450}, "grass where it was let go");
  EXPECT_NEAR(node("grass")->getScale(), 0.7, 1e-5);
  EXPECT_EQ(node("grass")->getLocalZOrder(), kCarriedZ);
  EXPECT_TRUE(shown("grass"));
  EXPECT_TRUE(shown("frontTubeTop"));
  expectDragOf("grass", positionOf("mouthZone"));
  seconds(2);
  EXPECT_NEAR(node("grass")->getScale(), 0.7, 1e-5);
  // Picked up again, it goes on from there.
  feedTheCow();
  EXPECT_FALSE(shown("grass"));
  EXPECT_EQ(soundCount(kSparkle), 2u);
}

TEST_F(CowMilking, GrassLetGoInTheTroughLiesBackBehindItsBoard) {
  waterTheCow();
  const Vec2 home = positionOf("grass");
  drag("grass", home + Vec2{20, -10});
  expectAt(node("grass"), home, "grass in the trough");
  EXPECT_EQ(node("grass")->getLocalZOrder(), 1);
  EXPECT_TRUE(shown("frontTubeTop"));
  EXPECT_GT(node("backTube")->getNumberOfRunningActions(), 0u);  // pulsing again
  expectDragOf("grass", positionOf("mouthZone"));
}

TEST_F(CowMilking, GrassLetGoOffThePictureIsPulledBackWithinReach) {
  waterTheCow();
  drag("grass", {-40, 700});
  const Vec2 at = positionOf("grass");
  EXPECT_GE(at.x, 24);
  EXPECT_LE(at.y, 640 - 24);
  expectDragOf("grass", positionOf("mouthZone"));
  // Taken where the hand starts, it comes.
  feedTheCow();
  EXPECT_FALSE(shown("grass"));
}

TEST_F(CowMilking, ANibbledGrassIsStillTakenByAFingersWidth) {
  waterTheCow();
  nibbleTo(0.3f);
  move({400, 450});
  up();
  clearRecords();
  down(hint().from + Vec2{kPressSlop, -kPressSlop});
  EXPECT_EQ(soundCount(kClick), 1u);
  up();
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
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
  EXPECT_FALSE(shown("pail"));
  squeeze(1);  // and the pause after a round of three
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
  EXPECT_TRUE(shown("pail"));
  expectDragOf("pail", positionOf("milkCan"));
  EXPECT_EQ(soundCount(kSparkle), 2u);
  // The lid waits for the milk to be in the can.
  seconds(1.3);
  EXPECT_EQ(positionOf("lid"), kLidHome);
  // Later squeezes still run their streams but change nothing else.
  squeeze(4);
  EXPECT_NEAR(milkLevel(), 1.4, 1e-5);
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
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("pail"));
  EXPECT_TRUE(shown("bucket"));
  expectAt(node("lid"), kLidHome, "lid at home");
  EXPECT_FALSE(shown("nextButton"));
}

TEST_F(CowMilking, PailLetGoStaysOnTopWhereItWasLetGoAndIsShownThere) {
  upToTheFullBucket();
  clearRecords();
  drag("pail", {300, 450});
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_FALSE(shown("bucket"));
  EXPECT_FALSE(shown("bucketFront"));
  EXPECT_FALSE(shown("milk"));
  expectAt(node("pail"), {300, 450}, "pail where the finger left it");
  EXPECT_EQ(node("pail")->getLocalZOrder(), kCarriedZ);
  frames(1);
  expectDragOf("pail", positionOf("milkCan"));
  // The next drag elsewhere leaves it there; taken again, it goes on.
  drag(Vec2{480, 600}, {420, 560}, 2);
  expectAt(node("pail"), {300, 450}, "pail still where it was let go");
  drag("pail", centre("milkCan"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("pail")->getLocalZOrder(), 2);
}

TEST_F(CowMilking, TheSqueezeThatFillsTheBucketDoesNotTakeThePailToo) {
  waterTheCow();
  feedTheCow();
  for (int i = 0; i < 15; ++i) {
    clearRecords();
    // Low on the teat, where the pail, shown by this very squeeze, lies too.
    tap(positionOf("teatZone2") + Vec2{0, -kPressSlop});
    seconds(0.6);
  }
  ASSERT_TRUE(shown("pail"));
  EXPECT_EQ(soundCount(kClick), 0u);
  EXPECT_EQ(node("pail")->getLocalZOrder(), 2);
  expectDragOf("pail", positionOf("milkCan"));
}

// What used to be one row of the rule that a carried thing goes back to its
// place when let go: let go short, the pail now stays over what it lies on.
TEST_F(CowMilking, ThePailIsCarriedOverTheCanStaysOnTopLetGoShortAndGoesBackPoured) {
  upToTheFullBucket();
  const auto drawnIndex = [&](const char* name) {
    const auto& order = node(name)->getParent()->sortedChildren();
    return std::find(order.begin(), order.end(), node(name)) - order.begin();
  };
  const std::size_t place = node("pail")->placeAmongZ();
  down(centre("pail"));
  move(centre("pail") + Vec2{30, 60});
  EXPECT_GT(drawnIndex("pail"), drawnIndex("milkCan"));
  EXPECT_GT(drawnIndex("pail"), drawnIndex("hand"));
  up();
  EXPECT_GT(drawnIndex("pail"), drawnIndex("milkCan"));
  EXPECT_GT(drawnIndex("pail"), drawnIndex("hand"));
  pourTheMilk();
  EXPECT_EQ(node("pail")->getLocalZOrder(), 2);
  EXPECT_EQ(node("pail")->placeAmongZ(), place);
}

TEST_F(CowMilking, PailLetGoOverTheCanEdgeStaysDrawnOverIt) {
  upToTheFullBucket();
  // Dragged past the can and let go at the picture's edge, beyond its reach.
  drag("pail", {958, 630});
  const auto& order = node("pail")->getParent()->sortedChildren();
  const auto at = [&](const char* name) {
    return std::find(order.begin(), order.end(), node(name)) - order.begin();
  };
  EXPECT_GT(at("pail"), at("milkCan"));
  EXPECT_GT(at("pail"), at("hand"));
  EXPECT_LE(positionOf("pail").x, 960 - 24);
  EXPECT_LE(positionOf("pail").y, 640 - 24);
}

TEST_F(CowMilking, PailOverTheCanPoursAndTheNextButtonStandsReadyAtOnce) {
  upToTheFullBucket();
  clearRecords();
  drag("pail", centre("milkCan"));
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
  seconds(1);
  EXPECT_TRUE(shown("bucket"));
  EXPECT_TRUE(shown("bucketFront"));
  EXPECT_FALSE(shown("milk"));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(shown("hand"));
  EXPECT_EQ(hint().kind, Kind::Drag);
  EXPECT_TRUE(worldBox("lid").containsPoint(hint().from));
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
  EXPECT_EQ(hint().kind, Kind::Tap);
  EXPECT_LT(distance(hint().from, positionOf("canTopZone")), 1.0f);
  EXPECT_EQ(node("lid")->getLocalZOrder(), kCarriedZ);  // over the can while held
  EXPECT_TRUE(sounds.empty());
  move({500, 500});
  // Held through a whole wiggle, it does not slide back out of the finger.
  seconds(2);
  expectAt(node("lid"), {500, 500}, "lid under the finger");
  up();
  EXPECT_EQ(node("lid")->getLocalZOrder(), 0);
  EXPECT_NEAR(positionOf("lid").x, kLidHome.x, 0.3);
  EXPECT_NEAR(positionOf("lid").y, kLidHome.y, 1e-3);
  EXPECT_EQ(hint().kind, Kind::Drag);
  EXPECT_TRUE(worldBox("lid").containsPoint(hint().from));
  seconds(0.5);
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

TEST_F(CowMilking, TheLidLandsLetGoAFingersWidthOffTheCanTop) {
  for (int d = 0; d < 8; ++d) {
    SCOPED_TRACE(d);
    start(CowScene2::createScene(context()));
    frames(1);
    upToTheFullBucket();
    pourTheMilk();
    drag(centre("lid"), positionOf("canTopZone") + compass(d, kLetGoSlop));
    expectAt(node("lid"), {861, 271}, "lid on the can");
  }
}

TEST_F(CowMilking, TheLidWaitsForTheMilkToBeInTheCan) {
  upToTheFullBucket();
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), kLidHome, "lid at home");
  EXPECT_FALSE(shown("nextButton"));
  pourTheMilk();
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), {861, 271}, "lid on the can");
  EXPECT_EQ(soundCount(kSparkle), 4u);
  EXPECT_FALSE(shown("hand"));
}

TEST_F(CowMilking, TheLidWaitsForThePourToEndAndIsThenShownAndTakenOnce) {
  upToTheFullBucket();
  drag("pail", centre("milkCan"));
  // Carried to the can while the milk still pours: it stays home.
  seconds(0.6);
  drag("lid", centre("canTopZone"));
  expectAt(node("lid"), kLidHome, "lid at home while the milk pours");
  seconds(2);
  EXPECT_EQ(hint().kind, Kind::Drag);
  EXPECT_TRUE(worldBox("lid").containsPoint(hint().from));
  // What the hand then shows puts it on and ends the hint.
  drag(hint().from, hint().to);
  expectAt(node("lid"), {861, 271}, "lid on the can");
  EXPECT_FALSE(shown("hand"));
  EXPECT_EQ(hint(), (scenes::Guidance{Kind::Tap, centre("nextButton"), centre("nextButton")}));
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
