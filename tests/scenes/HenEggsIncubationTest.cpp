#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "scenes/HenEggsIncubation.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

constexpr eng::Vec2 kBeltEnd{270, 147};
constexpr eng::Vec2 kMachineDown{510.12195f, 210.89835f};

struct HintPlace {
  eng::Vec2 place;
  float angle;
};
constexpr HintPlace kSwitchHint{{662, 115}, 117};
constexpr HintPlace kMachineHint{{380, 390}, -42};
constexpr HintPlace kHatchHint{{696, 81}, 110};

// Where the fingertip of the hand (56 below its centre at rest) lands.
eng::Vec2 tipOf(HintPlace h, float reach = 56) {
  const float a = h.angle * 3.14159265f / 180;
  return {h.place.x - reach * std::sin(a), h.place.y - reach * std::cos(a)};
}

std::string egg(int cycle) {
  return "beltEgg" + std::to_string(cycle);
}
std::string chick(int cycle) {
  return "chick" + std::to_string(cycle);
}

class Incubation : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(HenEggsIncubation::createScene(context()));
  }

  // Call steps and the hints they ask for land within two frames.
  void settle() { frames(2); }
  void waitForEgg() {
    seconds(8);
    settle();
  }
  void waitForTimer() {
    seconds(3);
    settle();
  }

  void putIntoMachine(int cycle) {
    drag(centre(egg(cycle)), node("machine")->getPosition());
    settle();
  }
  // Light, egg in, timer, hatch; then the next egg's slide (or the last hatch's
  // celebration) has started.
  void playCycle(int cycle) {
    tap("offButton");
    putIntoMachine(cycle);
    waitForTimer();
    tap("onButton");
  }
  void playTo(int cycles) {
    waitForEgg();
    for (int k = 1; k <= cycles; ++k) {
      playCycle(k);
      if (k < 4) waitForEgg();
    }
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
  // The egg's step: the hand, hanging straight at its own size, glides from
  // the egg where it lies to the mouth of the machine's funnel.
  void expectGlideFromEggToMachine(const std::string& name) {
    settle();
    const scenes::Guidance h = hint();
    EXPECT_EQ(h.kind, scenes::Guidance::Kind::Drag);
    EXPECT_TRUE(shown("hand"));
    EXPECT_NEAR(node("hand")->getRotation(), 0, 1e-3);
    EXPECT_FLOAT_EQ(node("hand")->getScale(), 1.0f);
    EXPECT_NEAR(h.from.x, centre(name).x, 0.5f) << name;
    EXPECT_NEAR(h.from.y, centre(name).y, 0.5f) << name;
    const eng::Vec2 mouth = tipOf(kMachineHint);
    EXPECT_NEAR(h.to.x, mouth.x, 0.5f);
    EXPECT_NEAR(h.to.y, mouth.y, 0.5f);
    EXPECT_TRUE(inBox("machine", h.to));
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

  void expectHandAt(HintPlace hint) {
    frames(31);  // the turn takes 0.5 s
    EXPECT_TRUE(shown("hand"));
    EXPECT_EQ(node("hand")->getPosition(), hint.place);
    EXPECT_NEAR(node("hand")->getRotation(), hint.angle, 1e-3);
  }
  std::string imageOf(const std::string& name) const {
    const eng::Texture* t = sprite(name)->getTexture();
    return t ? t->path() : "";
  }
  // The machine's parts answer in its own space; these are their scene boxes.
  bool inBox(const std::string& name, eng::Vec2 p) const { return worldBox(name).containsPoint(p); }
};

TEST_F(Incubation, LaysOutTheRoomWithTheMachineAndItsPartsInItsSpace) {
  struct Row {
    const char* name;
    int z;
    bool visible;
  };
  const std::vector<Row> rows = {
      {"flowerShine", 20, true}, {"background", 0, true}, {"beltEgg1", 1, true},
      {"chick1", 1, false},      {"beltEgg2", 1, true},   {"chick2", 1, false},
      {"beltEgg4", 1, true},     {"chick4", 1, false},    {"beltEgg3", 1, true},
      {"chick3", 1, false},      {"machineTop", 0, true}, {"belt", 0, true},
      {"chain", 0, true},        {"machine", 0, true},    {"nextButton", 0, false},
      {"hand", 6, false},
  };
  const auto& children = scene()->getChildren().at(0)->getChildren();
  ASSERT_EQ(children.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(children[i]->getName(), rows[i].name) << i;
    EXPECT_EQ(children[i]->getLocalZOrder(), rows[i].z) << rows[i].name;
    EXPECT_EQ(children[i]->isVisible(), rows[i].visible) << rows[i].name;
  }
  const std::vector<std::string> parts = {"offButton", "onButton", "light", "timer", "timerPin"};
  const auto& inMachine = node("machine")->getChildren();
  ASSERT_EQ(inMachine.size(), parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(inMachine[i]->getName(), parts[i]);
  EXPECT_FALSE(node("light")->isVisible());
  EXPECT_EQ(node("offButton")->getPosition(), (eng::Vec2{230, 62}));
  EXPECT_EQ(node("timerPin")->getAnchorPoint(), (eng::Vec2{0.78f, 0.51f}));
  EXPECT_FLOAT_EQ(node("timerPin")->getRotation(), 90);
  EXPECT_EQ(node("chain")->getAnchorPoint(), (eng::Vec2{0.59f, 1}));

  // The third and fourth cycle use each other's image numbers.
  EXPECT_EQ(imageOf("beltEgg3"), "henseen2/4.png");
  EXPECT_EQ(imageOf("chick3"), "henseen2/c4.png");
  EXPECT_EQ(imageOf("beltEgg4"), "henseen2/3.png");
  EXPECT_EQ(imageOf("chick4"), "henseen2/c3.png");
  EXPECT_EQ(imageOf("hand"), "henseen2/hand.png");

  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_TRUE(music.empty());
  EXPECT_EQ(dynamic_cast<eng::ParticleSystem*>(node("flowerShine"))->getParticleCount(), 0u);
}

TEST_F(Incubation, TheMachineComesDownOnItsStretchingChainAsTheFirstEggSlidesIn) {
  seconds(4);
  EXPECT_NEAR(node("machine")->getPosition().y, (328.89835 + 210.89835) / 2, 0.5);
  EXPECT_NEAR(node("chain")->getScaleY(), 1.4, 0.01);
  EXPECT_NEAR(node("beltEgg1")->getPosition().x, (-32 + 270) / 2.0, 1);
  EXPECT_FALSE(shown("hand"));
  // The buttons ride down with the machine.
  EXPECT_NEAR(centre("offButton").y - node("machine")->getPosition().y, 62 - 139, 0.01);

  waitForEgg();
  EXPECT_EQ(node("machine")->getPosition(), kMachineDown);
  EXPECT_FLOAT_EQ(node("chain")->getScaleY(), 1.8f);
  EXPECT_EQ(node("beltEgg1")->getPosition(), kBeltEnd);
  expectHandAt(kSwitchHint);
  // The others wait left of the view, out of a finger's reach.
  for (int k = 2; k <= 4; ++k) EXPECT_LT(worldBox(egg(k)).maxX(), 0) << egg(k);
}

TEST_F(Incubation, TouchesWhileAnEggSlidesInChangeNothing) {
  seconds(7.5);
  for (const char* name : {"offButton", "beltEgg1", "onButton", "machine", "nextButton"}) {
    tap(name);
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(node("light")->isVisible());
  waitForEgg();
  EXPECT_FALSE(node("light")->isVisible());

  // The same during the second egg's slide.
  playCycle(1);
  seconds(2);
  clearRecords();
  for (const char* name : {"offButton", "beltEgg2", "onButton", "nextButton"}) tap(name);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(node("light")->isVisible());
  EXPECT_EQ(sceneName(), "HenEggsIncubation");
}

TEST_F(Incubation, TheEggCannotBeTakenBeforeTheLightIsOn) {
  waitForEgg();
  drag(centre(egg(1)), node("machine")->getPosition());
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(node(egg(1))->getPosition(), kBeltEnd);
  EXPECT_TRUE(shown(egg(1)));
}

// One row per cycle: the egg that goes in, the chick that comes out, and when
// the hand shows the hatch key.
TEST_F(Incubation, FourCyclesHatchFourChicks) {
  struct Cycle {
    int k;
    bool hatchHintAtOnce;
  };
  const Cycle cycles[] = {{1, false}, {2, false}, {3, true}, {4, true}};
  waitForEgg();
  for (const Cycle& c : cycles) {
    SCOPED_TRACE("cycle " + std::to_string(c.k));
    EXPECT_EQ(node(egg(c.k))->getPosition(), kBeltEnd);

    clearRecords();
    tap("offButton");
    EXPECT_EQ(soundCount(kClick), 1u);
    EXPECT_TRUE(shown("light"));
    expectGlideFromEggToMachine(egg(c.k));

    clearRecords();
    down(centre(egg(c.k)));
    EXPECT_EQ(soundCount(kClick), 1u);
    // While it is held, the hand goes on showing where it goes.
    frames(31);
    expectGlideFromEggToMachine(egg(c.k));
    // The egg's centre follows the finger; it goes in on contact, finger down.
    move({320, 200});
    EXPECT_EQ(node(egg(c.k))->getPosition(), (eng::Vec2{320, 200}));
    EXPECT_TRUE(shown(egg(c.k)));
    move(node("machine")->getPosition());
    EXPECT_FALSE(shown(egg(c.k)));
    settle();
    EXPECT_EQ(shown("hand"), c.hatchHintAtOnce);
    up();

    // The pin turns once; the hatch key waits for it.
    seconds(1.5);
    EXPECT_NEAR(node("timerPin")->getRotation(), 90 + 360 * (c.k - 1) + 180, 8);
    clearRecords();
    tap("onButton");
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(shown(chick(c.k)));
    seconds(1.5);
    settle();
    EXPECT_NEAR(node("timerPin")->getRotation(), 90 + 360 * c.k, 1e-3);
    expectHandAt(kHatchHint);
    // At rest again after its glide, it pulses as before.
    float largest = 0;
    for (int f = 0; f < 60; ++f) {
      frames(1);
      largest = std::max(largest, node("hand")->getScale());
    }
    EXPECT_NEAR(largest, 1.3f, 0.01f);

    clearRecords();
    tap("onButton");
    EXPECT_EQ(soundCount(kClick), 1u);
    EXPECT_EQ(soundCount(kSparkle), 1u);
    EXPECT_FALSE(node("light")->isVisible());
    EXPECT_TRUE(shown(chick(c.k)));
    EXPECT_FALSE(shown("hand"));
    for (int later = c.k + 1; later <= 4; ++later) EXPECT_FALSE(shown(chick(later))) << later;
    seconds(8);
    EXPECT_EQ(node(chick(c.k))->getPosition(), (eng::Vec2{1018, 147}));
    if (c.k < 4) {
      EXPECT_EQ(node(egg(c.k + 1))->getPosition(), kBeltEnd);
      settle();
      expectHandAt(kSwitchHint);
    }
  }
  EXPECT_EQ(sceneName(), "HenEggsIncubation");
}

TEST_F(Incubation, AfterTheFourthChickTheMachineRisesAndTheNextButtonLeadsToTheLoading) {
  playTo(3);
  tap("offButton");
  putIntoMachine(4);
  // The last egg in starts a pulse on the still hidden button.
  EXPECT_FALSE(shown("nextButton"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  waitForTimer();
  clearRecords();
  tap("onButton");
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(shown("nextButton"));
  // Two overlapping endless pulses, one from each start, and no more.
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 2u);
  tap("onButton");
  tap("offButton");
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 2u);
  EXPECT_EQ(soundCount(kClick), 1u);

  seconds(0.9);
  EXPECT_EQ(node("machine")->getPosition(), kMachineDown);
  seconds(9.2);
  EXPECT_EQ(node("machine")->getPosition(), (eng::Vec2{510.12195f, 350.89835f}));
  EXPECT_FLOAT_EQ(node("chain")->getScaleY(), 1.0f);
  EXPECT_FALSE(shown("hand"));

  clearRecords();
  tap("nextButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(sceneName(), "LoadingScene");
  // That loading screen opens the second half.
  host.setInterstitialClosed(true);
  frames(1);
  EXPECT_EQ(sceneName(), "BirdHouse");
}

TEST_F(Incubation, TheNextButtonDoesNotAnswerBeforeTheFourthChick) {
  const eng::Vec2 nextButton = centre("nextButton");
  tap(nextButton);
  playTo(3);
  tap("offButton");
  putIntoMachine(4);
  clearRecords();
  tap(nextButton);  // pulsing, but still hidden and not yet finished
  waitForTimer();
  tap(nextButton);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(sceneName(), "HenEggsIncubation");
}

TEST_F(Incubation, TheSwitchWaitsForTheEggAndSwitchesOnAgainWhileItWaits) {
  seconds(7);
  tap("offButton");
  EXPECT_FALSE(node("light")->isVisible());
  waitForEgg();
  tap("offButton");
  clearRecords();
  tap("offButton");  // already on: another click, the egg's glide again
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_TRUE(node("light")->isVisible());
  expectGlideFromEggToMachine(egg(1));
}

TEST_F(Incubation, AnEggLetGoShortOfTheMachineWaitsThereAndIsShown) {
  waitForEgg();
  tap("offButton");
  drag(centre(egg(1)), {320, 160});
  frames(30);
  EXPECT_EQ(node(egg(1))->getPosition(), (eng::Vec2{320, 160}));
  expectGlideFromEggToMachine(egg(1));
  // The next touch elsewhere leaves it there; taken again, it goes in.
  clearRecords();
  down({120, 500});
  EXPECT_TRUE(sounds.empty());
  move({130, 500});
  up();
  EXPECT_EQ(node(egg(1))->getPosition(), (eng::Vec2{320, 160}));
  drag(centre(egg(1)), node("machine")->getPosition());
  EXPECT_FALSE(shown(egg(1)));
  waitForTimer();
  tap("onButton");
  EXPECT_TRUE(shown(chick(1)));
}

// In every cycle the egg's hint is a glide from the moment the light is on,
// and a child's hand that presses up to 16 off its start and lets go a
// finger's width (24) off its end, on a wobbly path, puts the egg in.
TEST_F(Incubation, ASloppyHandFollowingTheGlidePutsEveryEggIn) {
  struct Off {
    eng::Vec2 press, letGo;
  };
  const Off offs[] = {
      {{16, 0}, {-24, 0}}, {{-11, 11}, {0, 24}}, {{0, -16}, {17, 17}}, {{11, -11}, {-17, 17}}};
  waitForEgg();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(egg(k));
    tap("offButton");
    expectGlideFromEggToMachine(egg(k));
    followSloppily(offs[k - 1].press, offs[k - 1].letGo);
    EXPECT_FALSE(shown(egg(k)));
    waitForTimer();
    tap("onButton");
    EXPECT_TRUE(shown(chick(k)));
    if (k < 4) waitForEgg();
  }
  EXPECT_TRUE(shown("nextButton"));
}

// Let go short, on the floor, over the belt's far end or at the picture's
// very corner, the egg stays drawn over everything and a finger's width
// inside the picture, and the hand glides from where it lies; followed, it
// goes in.
TEST_F(Incubation, AnEggLetGoShortStaysInSightAndTheHandGlidesFromIt) {
  struct Case {
    const char* where;
    eng::Vec2 letGo;
    eng::Vec2 lies;
  };
  const Case cases[] = {
      {"on the floor", {320, 60}, {320, 60}},
      {"over the belt past the machine", {800, 150}, {800, 150}},
      {"at the bottom right corner", {960, 0}, {936, 24}},
      {"at the top left corner", {0, 640}, {24, 616}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    start(HenEggsIncubation::createScene(context()));
    waitForEgg();
    tap("offButton");
    settle();
    down(centre(egg(1)));
    move({300, 120});
    move(c.letGo);
    up(c.letGo);
    settle();
    EXPECT_EQ(node(egg(1))->getPosition(), c.lies);
    // Over everything it lies on; only the hand pointing at it and the
    // sparkle are drawn over it.
    EXPECT_EQ(drawnOver(egg(1)), (std::vector<std::string>{"hand", "flowerShine"}));
    expectGlideFromEggToMachine(egg(1));
    followSloppily({-12, 10}, {15, -18});
    EXPECT_FALSE(shown(egg(1)));
    EXPECT_EQ(node(egg(1))->getLocalZOrder(), 1);
  }
}

TEST_F(Incubation, AnEggGoneIntoTheMachineIsNotThereToTakeAgain) {
  playTo(1);
  const eng::Vec2 hiddenEggSpot = centre(egg(1));
  tap("offButton");
  // Hidden where it met the machine, it no longer answers there.
  clearRecords();
  down(hiddenEggSpot);
  EXPECT_EQ(soundCount(kClick), 0u);
  move(node("machine")->getPosition());
  up();
  settle();
  EXPECT_FALSE(shown(chick(2)));
  // The second cycle is played as usual, and hatches its own chick.
  waitForEgg();
  playCycle(2);
  EXPECT_TRUE(shown(chick(2)));
}

// The switch answers only while an egg waits, the hatch key only once the pin
// has turned: never both at once, so their shared strip does what the moment
// asks.
TEST_F(Incubation, TheKeysCoverTheHandsFingertipAndShareOnlyAStripBetweenThem) {
  waitForEgg();
  const eng::Rect off = worldBox("offButton");
  const eng::Rect on = worldBox("onButton");
  EXPECT_TRUE(off.intersectsRect(on));
  const eng::Vec2 strip{(on.maxX() + on.minX()) / 2, (on.maxY() + off.minY()) / 2};
  tap(strip);
  EXPECT_TRUE(node("light")->isVisible());
  putIntoMachine(1);
  waitForTimer();
  clearRecords();
  tap(strip);
  EXPECT_TRUE(shown(chick(1)));
  EXPECT_EQ(soundCount(kClick), 1u);  // the hatch alone

  // The fingertip, 56 below the hand's centre, at either end of the pulse.
  for (float reach : {56.0f, 56.0f * 1.3f}) {
    auto tip = [reach](HintPlace h) { return tipOf(h, reach); };
    EXPECT_TRUE(inBox("offButton", tip(kSwitchHint))) << reach;
    EXPECT_TRUE(inBox("onButton", tip(kHatchHint))) << reach;
    EXPECT_TRUE(inBox("machine", tip(kMachineHint))) << reach;
  }
}

// The fingertips lie near the keys' edges (the switch's top, the hatch key's
// right end); a small finger pressing up to 16 off them, on any side, still
// works the key the hand shows.
TEST_F(Incubation, APressALittleOffTheHintedKeyStillWorksIt) {
  const eng::Vec2 offs[] = {{0, 16}, {16, 0}, {0, -16}, {-16, 0}, {11, 11}, {11, -11}};
  for (const bool hatchKey : {false, true}) {
    for (const eng::Vec2 off : offs) {
      SCOPED_TRACE(testing::Message() << (hatchKey ? "hatch key" : "switch") << " off by (" << off.x
                                      << ", " << off.y << ")");
      start(HenEggsIncubation::createScene(context()));
      waitForEgg();
      frames(31);
      ASSERT_EQ(hint().kind, scenes::Guidance::Kind::Tap);
      ASSERT_TRUE(inBox("offButton", hint().from));
      tap(hint().from + (hatchKey ? eng::Vec2{} : off));
      EXPECT_TRUE(node("light")->isVisible());
      if (!hatchKey) continue;
      putIntoMachine(1);
      waitForTimer();
      frames(31);
      ASSERT_EQ(hint().kind, scenes::Guidance::Kind::Tap);
      ASSERT_TRUE(inBox("onButton", hint().from));
      tap(hint().from + off);
      EXPECT_TRUE(shown(chick(1)));
    }
  }
}

TEST_F(Incubation, AnEggTakenAndDroppedInWithinOneFrameLeavesNoStaleHint) {
  waitForEgg();
  tap("offButton");
  settle();
  auto& input = eng::SceneManager::instance().eventDispatcher();
  const eng::Vec2 from = centre(egg(1));
  const eng::Vec2 to = node("machine")->getPosition();
  input.queueTouch(eng::TouchPhase::Began, {0, from});
  input.queueTouch(eng::TouchPhase::Moved, {0, to});
  frames(1);
  EXPECT_FALSE(shown(egg(1)));
  settle();
  EXPECT_FALSE(shown("hand"));
  up();
  waitForTimer();
  expectHandAt(kHatchHint);
}

TEST_F(Incubation, MovingTheLastEggAroundStartsNoPulseUntilItIsIn) {
  playTo(3);
  tap("offButton");
  down(centre(egg(4)));
  for (int i = 0; i < 20; ++i) move({200.0f + static_cast<float>(i), 300});
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 0u);
  move(node("machine")->getPosition());
  for (int i = 0; i < 20; ++i) move({500.0f + static_cast<float>(i), 300});
  up();
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
}

TEST_F(Incubation, TheBackKeyAsksForTheExitDialogAtAnyTime) {
  key(6);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  playTo(2);
  clearRecords();
  key(6);
  key(20);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  EXPECT_EQ(sceneName(), "HenEggsIncubation");
}

}  // namespace
