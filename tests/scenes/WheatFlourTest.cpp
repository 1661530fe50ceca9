#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/WheatFlour.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

constexpr eng::Vec2 kWheatBowlHome{197, 150};
constexpr eng::Vec2 kWheatBowlAway{-197, 150};
constexpr eng::Vec2 kFlourBowlHome{769, 112};

// The values a child can see change from batch to batch.
struct BatchRow {
  int k;
  bool pickUpClicks;
  eng::Vec2 tipAt;
  float tipAngle;
  double emptyTime;  // from the end of the tip to the start hand
  const char* sackFill;
  float fill;
};
const BatchRow kBatches[] = {
    {1, true, {574, 597}, -56, 3.0, "sackFill1", 0.7f},
    {2, true, {593, 559}, -64, 0.5, "sackFill1", 1.6f},
    {3, false, {593, 559}, -64, 0.5, "sackFill2", 0.7f},
    {4, true, {593, 559}, -64, 0.5, "sackFill2", 1.6f},
    {5, true, {593, 559}, -64, 0.5, "sackFill3", 0.7f},
    {6, true, {593, 559}, -64, 0.5, "sackFill3", 1.6f},
};
constexpr double kTipTime = 1.4;    // move-to 0.9 s, then rotate-to 0.5 s
constexpr double kLongPour = 5.4;   // batch 1: from the drop to the flour bowl home
constexpr double kShortPour = 1.4;  // flour out in 0.5 s, the wheat bowl back in 0.9 s

class FlourMill : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(WheatFlour::createScene(context()));
    frames(1);
  }

  eng::Vec2 at(const std::string& name) const { return node(name)->getPosition(); }
  static std::string indexed(const char* name, int n) { return name + std::to_string(n); }

  // Where the finger of a hint hand ends: the shared hand is drawn with its
  // tip 39 left of and 64 below the picture's centre.
  eng::Vec2 fingerOf(const char* hand) const {
    const eng::Node* n = node(hand);
    const eng::Size size = n->getContentSize();
    return n->convertToWorldSpace({size.width / 2 - 39, size.height / 2 - 64});
  }

  // Runs the clock until the node stands at `p`, for at most `limit` seconds.
  bool reaches(const char* name, eng::Vec2 p, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60) && at(name) != p; ++i) frames(1);
    return at(name) == p;
  }

  // Runs the clock until the hand's fingertip is somewhere `where` holds.
  template <class Where>
  bool fingerComes(const char* hand, Where where, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (shown(hand) && where(fingerOf(hand))) return true;
      frames(1);
    }
    return false;
  }
  bool fingerOn(const char* hand, const std::string& box, double limit) {
    return fingerComes(
        hand, [&](eng::Vec2 p) { return worldBox(box).containsPoint(p); }, limit);
  }

  void slideIn() { seconds(0.7); }
  void tipWheat() { drag("wheatBowl", at("hopper")); }
  void grind() {
    tap("startButton");
    seconds(1.3);
    tap("stopButton");
  }
  void pourFlour() { drag("flourBowl", at("sack1")); }

  // Batch k from the wheat bowl waiting at home to the next one offered.
  void playBatch(const BatchRow& row) {
    tipWheat();
    seconds(kTipTime + row.emptyTime + 0.1);
    grind();
    pourFlour();
    seconds((row.k == 1 ? kLongPour : kShortPour) + 0.1);
  }
  void playBatches(int last) {
    slideIn();
    for (const BatchRow& row : kBatches) {
      if (row.k <= last) playBatch(row);
    }
  }
  void carrySack(int n) { drag(indexed("sack", n).c_str(), centre(indexed("bag", n))); }
};

TEST_F(FlourMill, OpensWithTheBannerAndTheMillAtRest) {
  EXPECT_EQ(sceneName(), "WheatFlour");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 0u);
  EXPECT_TRUE(music.empty());
  for (const char* seen :
       {"background", "sack1", "sack2", "sack3", "machineBody", "hopper", "millstone",
        "startButton", "stopButton", "wheatBowl", "wheat", "flourBowl"}) {
    EXPECT_TRUE(shown(seen)) << seen;
  }
  for (const char* hidden : {"bag1", "bag2", "bag3", "flourFall", "wheatStream", "startHand",
                             "stopHand", "carryHand", "nextButton"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FLOAT_EQ(node(indexed("sackFill", n))->getScaleY(), 0) << n;
    EXPECT_FLOAT_EQ(node(indexed("sackFill", n))->getScaleX(), 1) << n;
  }
  EXPECT_FLOAT_EQ(node("flourInBowl")->getScale(), 0);
  auto* shine = dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  ASSERT_NE(shine, nullptr);
  EXPECT_FALSE(shine->isActive());
}

TEST_F(FlourMill, LaysOutTheMillRoomInDrawingOrder) {
  struct Row {
    const char* name;
    eng::Vec2 at;
  };
  const std::vector<Row> rows = {
      {"flowerShine", {480, 320}}, {"background", {480, 320}}, {"sack1", {875, 369}},
      {"sack2", {738, 359}},       {"sack3", {800, 329}},      {"bag1", {102, 344}},
      {"bag2", {285, 348}},        {"bag3", {192, 326}},       {"machineBody", {558, 232}},
      {"flourFall", {738, 206}},   {"hopper", {505, 390}},     {"millstone", {510, 211}},
      {"startButton", {602, 284}}, {"stopButton", {604, 251}}, {"wheatBowl", {-125, 150}},
      {"flourBowl", {769, 112}},   {"startHand", {711, 355}},  {"stopHand", {701, 318}},
      {"carryHand", {815, 310}},   {"nextButton", {877, 563}},
  };
  const auto& children = scene()->getChildren().at(0)->getChildren();
  ASSERT_EQ(children.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(children[i]->getName(), rows[i].name) << i;
    // The sparkle over the room; the hands over all they may point at.
    const int z = i == 0 ? 20 : std::string(rows[i].name).ends_with("Hand") ? 21 : 0;
    EXPECT_EQ(children[i]->getLocalZOrder(), z) << rows[i].name;
  }
  // The wheat bowl has only just set off on its slide.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name != std::string("wheatBowl")) {
      EXPECT_EQ(children[i]->getPosition(), rows[i].at) << rows[i].name;
    }
  }
  struct Child {
    const char* name;
    const char* parent;
    eng::Vec2 at;
    int z;
  };
  const Child inner[] = {
      {"sackFill1", "sack1", {84, 157}, -1},
      {"sackFill2", "sack2", {84, 157}, -1},
      {"sackFill3", "sack3", {84, 157}, -1},
      {"wheat", "wheatBowl", {95, 117}, 0},
      {"wheatStream", "wheatBowl", {-31.62312f, 118.96387f}, 0},
      {"flourInBowl", "flourBowl", {89, 107}, 0},
  };
  for (const Child& c : inner) {
    EXPECT_EQ(node(c.name)->getParent(), node(c.parent)) << c.name;
    EXPECT_EQ(at(c.name), c.at) << c.name;
    EXPECT_EQ(node(c.name)->getLocalZOrder(), c.z) << c.name;
  }
  EXPECT_FLOAT_EQ(node("wheatStream")->getRotation(), -45);
}

TEST_F(FlourMill, WheatBowlSlidesInAndItsStreamKeepsAnimating) {
  // Two frames of the sheet, 0.2 s each, round and round (the set-up frame
  // counts as the first 1/60 s).
  const eng::Sprite* stream = sprite("wheatStream");
  const eng::Rect first = stream->getTextureRect();
  frames(11);
  EXPECT_EQ(stream->getTextureRect(), first);
  frames(2);
  const eng::Rect second = stream->getTextureRect();
  EXPECT_FALSE(second == first);
  EXPECT_GT(at("wheatBowl").x, -125);
  EXPECT_LT(at("wheatBowl").x, kWheatBowlHome.x);
  frames(12);
  EXPECT_EQ(stream->getTextureRect(), first);
  // 0.6 s after it set off the bowl stands ready.
  frames(10);
  EXPECT_EQ(at("wheatBowl"), kWheatBowlHome);
  EXPECT_EQ(node("wheatBowl")->getNumberOfRunningActions(), 0u);
  frames(2);
  EXPECT_EQ(stream->getTextureRect(), second);
}

// The whole chore the way a child plays it: six batches, three sacks, home.
TEST_F(FlourMill, SixBatchesThreeSacksAndHome) {
  slideIn();
  for (const BatchRow& row : kBatches) {
    SCOPED_TRACE("batch " + std::to_string(row.k));
    clearRecords();
    tipWheat();
    EXPECT_EQ(soundCount(kClick), row.pickUpClicks ? 1u : 0u);
    EXPECT_EQ(node("wheatBowl")->getLocalZOrder(), 20);
    seconds(kTipTime);
    EXPECT_EQ(at("wheatBowl"), row.tipAt);
    EXPECT_NEAR(node("wheatBowl")->getRotation(), row.tipAngle, 1e-3);
    EXPECT_TRUE(shown("wheatStream"));
    seconds(row.emptyTime + 0.1);
    // Emptied: the bowl has jumped off the screen, the start button calls.
    EXPECT_EQ(at("wheatBowl"), kWheatBowlAway);
    EXPECT_FLOAT_EQ(node("wheatBowl")->getRotation(), 0);
    EXPECT_FALSE(shown("wheatStream"));
    EXPECT_TRUE(shown("startHand"));

    clearRecords();
    tap("startButton");
    EXPECT_EQ(soundCount(kClick), 1u);
    EXPECT_TRUE(shown("flourFall"));
    EXPECT_FALSE(shown("startHand"));
    const float before = node("millstone")->getRotation();
    seconds(1.3);
    EXPECT_NE(node("millstone")->getRotation(), before);
    EXPECT_FLOAT_EQ(node("flourInBowl")->getScale(), 1);
    EXPECT_TRUE(shown("stopHand"));  // the last batch too

    tap("stopButton");
    EXPECT_EQ(soundCount(kClick), 2u);
    EXPECT_FALSE(shown("flourFall"));
    EXPECT_FALSE(shown("stopHand"));
    EXPECT_TRUE(shown("carryHand"));
    EXPECT_EQ(node("millstone")->getNumberOfRunningActions(), 0u);
    const float stoppedAt = node("millstone")->getRotation();
    frames(10);
    EXPECT_EQ(node("millstone")->getRotation(), stoppedAt);
    // The last stop shows the way home, still without its pulse.
    EXPECT_EQ(shown("nextButton"), row.k == 6);
    EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);

    pourFlour();
    EXPECT_EQ(soundCount(kClick), 3u);
    EXPECT_FALSE(shown("carryHand"));
    seconds((row.k == 1 ? kLongPour : kShortPour) + 0.1);
    EXPECT_NEAR(node(row.sackFill)->getScaleY(), row.fill, 1e-4);
    EXPECT_FLOAT_EQ(node(row.sackFill)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node("flourInBowl")->getScale(), 0);
    EXPECT_EQ(at("flourBowl"), kFlourBowlHome);
    EXPECT_FLOAT_EQ(node("flourBowl")->getRotation(), 0);
    EXPECT_EQ(at("wheatBowl"), row.k < 6 ? kWheatBowlHome : kWheatBowlAway);
    EXPECT_FLOAT_EQ(node("wheat")->getScale(), 1);
  }
  // Then the carry hand sweeps from the sacks to the bags.
  EXPECT_TRUE(shown("carryHand"));
  EXPECT_EQ(soundCount(kSparkle), 0u);

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("sack " + std::to_string(n));
    clearRecords();
    down(centre(indexed("sack", n)));
    EXPECT_FALSE(shown("carryHand"));
    EXPECT_EQ(node(indexed("sack", n))->getLocalZOrder(), 0);
    up();
    carrySack(n);
    EXPECT_TRUE(sounds.empty());  // sacks go quietly
    EXPECT_FALSE(shown(indexed("sack", n)));
    EXPECT_TRUE(shown(indexed("bag", n)));
    EXPECT_EQ(node(indexed("sack", n))->getLocalZOrder(), 20);
    EXPECT_EQ(shown("carryHand"), n < 3);
    if (n < 3) {
      // From the next sack to its own bag.
      EXPECT_TRUE(fingerOn("carryHand", indexed("sack", n + 1), 1.9));
      EXPECT_TRUE(fingerOn("carryHand", indexed("bag", n + 1), 1.9));
    }
  }
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  seconds(0.6);
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);

  clearRecords();
  tap("nextButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_TRUE(logged("Hurrah!!!!"));
  EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(FlourMill, HintsPointAtTheButtonAndTheBowl) {
  slideIn();
  tipWheat();
  seconds(kTipTime + 3.0 + 0.05);
  ASSERT_TRUE(shown("startHand"));
  // The first start hint waits 0.5 s on its way: 0.6 + 0.5 + 0.3 s.
  ASSERT_TRUE(reaches("startHand", {651, 321}, 1.5));
  EXPECT_TRUE(worldBox("startButton").containsPoint(fingerOf("startHand")));
  EXPECT_FALSE(worldBox("stopButton").containsPoint(fingerOf("startHand")));

  tap("startButton");
  seconds(1.2);
  ASSERT_TRUE(shown("stopHand"));
  ASSERT_TRUE(reaches("stopHand", {642, 289}, 1));
  EXPECT_TRUE(worldBox("stopButton").containsPoint(fingerOf("stopHand")));
  EXPECT_FALSE(worldBox("startButton").containsPoint(fingerOf("stopHand")));

  tap("stopButton");
  EXPECT_TRUE(fingerOn("carryHand", "flourBowl", 1.3));
  // ... and up to where the bowl, held at the fingertip, covers the first sack.
  const eng::Vec2 sack = at("sack1");
  const eng::Size bowl = node("flourBowl")->getContentSize();
  EXPECT_TRUE(fingerComes(
      "carryHand",
      [&](eng::Vec2 p) {
        return std::abs(p.x - sack.x) < bowl.width / 2 && std::abs(p.y - sack.y) < bowl.height / 2;
      },
      1.3));
}

TEST_F(FlourMill, TheWheatBowlIsShownCarriedToTheHopper) {
  slideIn();
  EXPECT_TRUE(fingerOn("carryHand", "wheatBowl", 1.3));
  const eng::Vec2 hopper = at("hopper");
  const eng::Size bowl = node("wheatBowl")->getContentSize();
  EXPECT_TRUE(fingerComes(
      "carryHand",
      [&](eng::Vec2 p) {
        return std::abs(p.x - hopper.x) < bowl.width / 2 &&
               std::abs(p.y - hopper.y) < bowl.height / 2;
      },
      1.3));
  down(centre("wheatBowl"));
  EXPECT_FALSE(shown("carryHand"));
  up();
}

// The art keeps every step a real drag: nothing starts on its target, the
// two buttons never share a touch, and a bag takes only its own sack.
TEST_F(FlourMill, EveryTargetStartsOutOfReach) {
  slideIn();
  EXPECT_FALSE(worldBox("startButton").intersectsRect(worldBox("stopButton")));
  EXPECT_FALSE(worldBox("wheatBowl").containsPoint(at("hopper")));
  EXPECT_FALSE(worldBox("flourBowl").containsPoint(at("sack1")));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(worldBox(indexed("sack", n)).intersectsRect(worldBox(indexed("bag", n)))) << n;
  }
  // A touch on a sack must not send the child home.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(worldBox("nextButton").intersectsRect(worldBox(indexed("sack", n)))) << n;
  }
}

TEST_F(FlourMill, ButtonsWorkOnlyWhenArmedAndOncePerBatch) {
  slideIn();
  clearRecords();
  tap("startButton");
  tap("stopButton");
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("flourFall"));
  EXPECT_EQ(node("millstone")->getNumberOfRunningActions(), 0u);

  tipWheat();
  seconds(kTipTime + 1.0);
  // Still emptying: the start button waits for the wheat to run out.
  clearRecords();
  tap("startButton");
  EXPECT_TRUE(sounds.empty());
  seconds(2.1);
  tap("startButton");
  tap("startButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(node("millstone")->getNumberOfRunningActions(), 1u);
  tap("stopButton");
  tap("stopButton");
  tap("startButton");
  EXPECT_EQ(soundCount(kClick), 2u);
  EXPECT_EQ(node("millstone")->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(shown("flourFall"));
}

TEST_F(FlourMill, TouchesOnNothingAndTheBackKey) {
  slideIn();
  clearRecords();
  tap({40, 600});
  drag(eng::Vec2{40, 600}, at("hopper"));
  drag(eng::Vec2{420, 40}, at("sack1"));
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(at("wheatBowl"), kWheatBowlHome);
  EXPECT_EQ(at("flourBowl"), kFlourBowlHome);
  // The flour bowl and the sacks wait for their turn, silently.
  drag("flourBowl", at("sack1"));
  drag("sack1", centre("bag1"));
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(at("flourBowl"), kFlourBowlHome);
  EXPECT_EQ(at("sack1"), (eng::Vec2{875, 369}));

  key(6);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  key(40);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_EQ(sceneName(), "WheatFlour");
}

TEST_F(FlourMill, TheHiddenNextButtonsCornerIsOrdinaryGround) {
  ASSERT_FALSE(shown("nextButton"));
  clearRecords();
  tap("nextButton");
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(logged("Hurrah!!!!"));
  EXPECT_EQ(sceneName(), "WheatFlour");
}

TEST_F(FlourMill, LastStopShowsTheButtonThatLeadsHomeBeforeTheSacks) {
  playBatches(5);
  tipWheat();
  seconds(kTipTime + 0.6);
  grind();
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);
  tap("nextButton");
  EXPECT_EQ(sceneName(), "MainScene");
}

// A bowl let go short of its target is let go: the next touch elsewhere
// leaves it where it lies, the hand shows it there, and taken again it goes on.
TEST_F(FlourMill, ABowlLetGoShortIsNoLongerHeld) {
  slideIn();
  drag("wheatBowl", {350, 300});
  EXPECT_EQ(at("wheatBowl"), (eng::Vec2{350, 300}));
  EXPECT_TRUE(fingerOn("carryHand", "wheatBowl", 1.3));
  drag(eng::Vec2{60, 600}, {70, 590});
  EXPECT_EQ(at("wheatBowl"), (eng::Vec2{350, 300}));
  tipWheat();
  EXPECT_EQ(node("wheatBowl")->getLocalZOrder(), 20);
  seconds(kTipTime + 3.1);
  grind();

  drag("flourBowl", {600, 450});
  EXPECT_TRUE(fingerOn("carryHand", "flourBowl", 1.3));
  drag(eng::Vec2{100, 600}, at("sack1"));
  EXPECT_EQ(at("flourBowl"), (eng::Vec2{600, 450}));
  clearRecords();
  pourFlour();
  EXPECT_EQ(soundCount(kClick), 1u);
  seconds(kLongPour + 0.1);
  EXPECT_NEAR(node("sackFill1")->getScaleY(), 0.7, 1e-4);
}

TEST_F(FlourMill, ASackLetGoShortWaitsWhereItFell) {
  playBatches(6);
  drag("sack1", {500, 500});
  EXPECT_TRUE(shown("sack1"));
  EXPECT_EQ(at("sack1"), (eng::Vec2{500, 500}));
  EXPECT_TRUE(fingerOn("carryHand", "sack1", 1.9));
  drag(eng::Vec2{600, 100}, centre("bag1"));
  EXPECT_EQ(at("sack1"), (eng::Vec2{500, 500}));
  carrySack(1);
  EXPECT_FALSE(shown("sack1"));
  EXPECT_TRUE(shown("bag1"));
  // Only the sack whose turn it is comes along (this corner is the third's alone).
  drag(eng::Vec2{870, 260}, centre("bag3"));
  EXPECT_TRUE(shown("sack3"));
  EXPECT_FALSE(shown("bag3"));
}

// Whatever is let go short lies over what it fell on (only a hand pointing at
// it may cover it), and never beyond a finger's reach of the picture's edge.
TEST_F(FlourMill, ThingsLetGoShortStayInSightAndWithinReach) {
  const auto expectInSight = [&](const char* thing, eng::Vec2 letGo) {
    SCOPED_TRACE(thing);
    const eng::Vec2 c = centre(thing);
    EXPECT_GE(c.x, 24);
    EXPECT_LE(c.x, 960 - 24);
    EXPECT_GE(c.y, 24);
    EXPECT_LE(c.y, 640 - 24);
    const eng::Vec2 inside{std::clamp(letGo.x, 24.0f, 936.0f), std::clamp(letGo.y, 24.0f, 616.0f)};
    for (const std::string& cover : drawnOver(thing, inside)) {
      EXPECT_TRUE(cover.ends_with("Hand")) << "covered by " << cover;
    }
  };
  slideIn();
  drag("wheatBowl", at("flourBowl"));
  expectInSight("wheatBowl", at("flourBowl"));
  drag("wheatBowl", {1000, 660});
  expectInSight("wheatBowl", {1000, 660});
  tipWheat();
  seconds(kTipTime + 3.1);
  grind();
  drag("flourBowl", {990, 20});
  expectInSight("flourBowl", {990, 20});
  pourFlour();
  seconds(kLongPour + 0.1);
  for (const BatchRow& row : kBatches) {
    if (row.k > 1) playBatch(row);
  }
  drag("sack1", {480, -40});
  expectInSight("sack1", {480, -40});
  carrySack(1);
  EXPECT_TRUE(shown("bag1"));
}

// The hand takes the flour bowl by its rim, up and right of its middle: let go
// in any corner, that rim too lies a finger's width inside the picture, and
// the carry shown from there pours the flour.
TEST_F(FlourMill, AFlourBowlLetGoInACornerIsShownTakenFromInsideThePicture) {
  const eng::Vec2 corners[] = {{990, 660}, {990, -20}, {-30, 660}, {-30, -20}};
  for (const eng::Vec2 corner : corners) {
    SCOPED_TRACE(testing::Message() << "let go at (" << corner.x << ", " << corner.y << ")");
    start(WheatFlour::createScene(context()));
    frames(1);
    slideIn();
    tipWheat();
    seconds(kTipTime + 3.1);
    grind();
    // Round by the top, clear of the sacks it would pour into on the way.
    down(centre("flourBowl"));
    for (const eng::Vec2 p : {eng::Vec2{480, 640}, eng::Vec2{corner.x, 660}, corner}) move(p);
    up();
    for (int f = 0; f < 120 && !scenes::guidance(scene()).shown(); ++f) frames(1);
    const scenes::Guidance shownNow = scenes::guidance(scene());
    ASSERT_EQ(shownNow.kind, scenes::Guidance::Kind::Drag);
    EXPECT_GE(shownNow.from.x, 24);
    EXPECT_LE(shownNow.from.x, 960 - 24);
    EXPECT_GE(shownNow.from.y, 24);
    EXPECT_LE(shownNow.from.y, 640 - 24);
    EXPECT_TRUE(worldBox("flourBowl").containsPoint(shownNow.from));
    drag(shownNow.from, shownNow.to);
    seconds(kLongPour + 0.1);
    EXPECT_NEAR(node("sackFill1")->getScaleY(), 0.7, 1e-4);
  }
}

TEST_F(FlourMill, FirstBatchKeepsItsOwnPace) {
  slideIn();
  down(centre("wheatBowl"));
  move(at("hopper"));
  // The start hint comes once the bowl is tipped (1.4 s) and empty (3 s).
  seconds(4.3);
  EXPECT_FALSE(shown("startHand"));
  seconds(0.2);
  EXPECT_TRUE(shown("startHand"));
  up();
  tap("startButton");
  seconds(1.1);
  EXPECT_FALSE(shown("stopHand"));
  seconds(0.2);
  EXPECT_TRUE(shown("stopHand"));
  tap("stopButton");

  down(centre("flourBowl"));
  move(at("sack1"));
  // The flour goes in 1.8 s after the drop, over 0.5 s.
  seconds(1.7);
  EXPECT_FLOAT_EQ(node("sackFill1")->getScaleY(), 0);
  seconds(0.7);
  EXPECT_NEAR(node("sackFill1")->getScaleY(), 0.7, 1e-4);
  up();
  // The wheat bowl is back at 1.8 s, but waits for the pour to end at 5.4 s.
  EXPECT_EQ(at("wheatBowl"), kWheatBowlHome);
  seconds(2.8);
  clearRecords();
  tap("wheatBowl");
  EXPECT_TRUE(sounds.empty());
  seconds(0.3);
  tap("wheatBowl");
  EXPECT_EQ(soundCount(kClick), 1u);
}

// Between batch 5's pour and batch 6's tip the sacks stay put: the last
// batch is not lost, and the third sack ends full.
TEST_F(FlourMill, NoSackLeavesBeforeTheLastBatch) {
  playBatches(5);
  carrySack(1);
  EXPECT_FALSE(shown("bag1"));
  EXPECT_TRUE(shown("sack1"));
  clearRecords();
  playBatch(kBatches[5]);
  EXPECT_NEAR(node("sackFill3")->getScaleY(), 1.6, 1e-4);
  EXPECT_EQ(at("wheatBowl"), kWheatBowlAway);
  for (int n = 1; n <= 3; ++n) carrySack(n);
  EXPECT_TRUE(shown("bag3"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
}

// Picked up for batch 6 and let go, the wheat bowl stays where it fell; a
// drag from the first sack round the room then moves nothing, and the last
// batch still opens the sacks in order.
TEST_F(FlourMill, ALetGoBowlDoesNotRideAlongWithASack) {
  playBatches(5);
  drag("wheatBowl", {300, 500});
  down(centre("sack1"));
  move({875, 600});
  move({102, 600});
  move(centre("bag1"));
  up();
  EXPECT_FALSE(shown("bag1"));
  EXPECT_EQ(at("wheatBowl"), (eng::Vec2{300, 500}));
  drag(eng::Vec2{300, 500}, at("hopper"));
  seconds(kTipTime + 0.6);
  grind();
  pourFlour();
  seconds(kShortPour + 0.1);
  EXPECT_NEAR(node("sackFill3")->getScaleY(), 1.6, 1e-4);
  EXPECT_TRUE(shown("carryHand"));
  for (int n = 1; n <= 3; ++n) {
    carrySack(n);
    EXPECT_TRUE(shown(indexed("bag", n)));
  }
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
}

// A child quicker than the hints: stop pressed before the stop hint came,
// the flour carried off before the bowl was full.
TEST_F(FlourMill, QuickHandsLeaveNoStrayHintOrFlour) {
  playBatches(1);
  tipWheat();
  seconds(kTipTime + 0.6);
  tap("startButton");
  tap("stopButton");
  seconds(1.5);
  // The stop hint that was on its way stays away; the bowl still fills.
  EXPECT_FALSE(shown("stopHand"));
  EXPECT_EQ(node("stopHand")->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(shown("carryHand"));
  EXPECT_FLOAT_EQ(node("flourInBowl")->getScale(), 1);
  pourFlour();
  seconds(kShortPour + 0.1);

  tipWheat();
  seconds(kTipTime + 0.6);
  tap("startButton");
  tap("stopButton");
  pourFlour();
  seconds(2);
  // Poured out half full, the bowl stays empty.
  EXPECT_FLOAT_EQ(node("flourInBowl")->getScale(), 0);
  EXPECT_NEAR(node("sackFill2")->getScaleY(), 0.7, 1e-4);
  EXPECT_FALSE(shown("stopHand"));
  // And the next batch runs as ever.
  tipWheat();
  seconds(kTipTime + 0.6);
  grind();
  EXPECT_TRUE(shown("carryHand"));
}

TEST_F(FlourMill, NeverCelebrates) {
  playBatches(6);
  for (int n = 1; n <= 3; ++n) carrySack(n);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  auto* shine = dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->getParticleCount(), 0u);
}

}  // namespace
