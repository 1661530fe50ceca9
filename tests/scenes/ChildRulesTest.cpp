// The rules every chore obeys, played as a small child plays: quick, clumsy,
// out of order, following the hand literally. One table per rule, a row per
// chore it touches: the touch that used to go wrong, and what holds now. The
// rows get to their step by following the hints, as the child would.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/BirdHouse.h"
#include "scenes/CowScence1.h"
#include "scenes/CowScene2.h"
#include "scenes/HenEggs.h"
#include "scenes/HenEggs2.h"
#include "scenes/HenEggsIncubation.h"
#include "scenes/HorseScene.h"
#include "scenes/MainScene.h"
#include "scenes/VegWash.h"
#include "scenes/WheatFlour.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "scenes/frame/SceneLayer.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using eng::Vec2;
using MakeScene = std::function<std::unique_ptr<eng::Scene>(const eng::SceneContext&)>;

class ChildRules : public SceneTest {
 protected:
  scenes::Guidance hint() const { return scenes::guidance(scene()); }

  // Follows the hints until `reached` holds (checked between steps), for at
  // most `limit` seconds; false when it never did.
  bool playHintsUntil(const std::function<bool()>& reached, double limit = 120) {
    scenes::GuidedFinger finger([this](eng::TouchPhase phase, Vec2 p) { queue(phase, p); },
                                [this] { return hint(); });
    const std::string start = sceneName();
    for (int frame = 0; frame < limit * 60 && sceneName() == start; ++frame) {
      if (!finger.busy() && reached()) return true;
      finger.play(hint());
      finger.advance(1.0 / 60.0);
      frames(1);
    }
    return !finger.busy() && reached();
  }
  // Until the hint shows a step that starts on `name`.
  bool playHintsUntilItShows(const std::string& name) {
    return playHintsUntil(
        [&] { return shown(name) && hint().shown() && worldBox(name).containsPoint(hint().from); });
  }

  std::vector<std::string> drawingOrder() const {
    std::vector<std::string> names;
    for (const eng::Node* n : scene()->getChildren().at(0)->sortedChildren()) {
      names.push_back(n->getName());
    }
    return names;
  }
};

// --- 1. A cancelled touch is a let-go.

struct CancelRow {
  const char* chore;
  MakeScene make;
  const char* held;  // what the finger holds when the touch is cancelled
  Vec2 elsewhere;    // where the next touch starts, on nothing
};

TEST_F(ChildRules, ACancelledTouchLetsGoOfWhatTheFingerHeld) {
  const CancelRow rows[] = {
      {"VegWash", VegWash::createScene, "bag1", {60, 600}},
      {"CowScence1", CowScence1::createScene, "soap", {700, 600}},
      {"CowScene2", CowScene2::createScene, "tub", {500, 600}},
      {"HorseScene", HorseScene::createScene, "soap", {700, 600}},
      {"HenEggs2", HenEggs2::createScene, "gatherEgg1", {600, 600}},
      {"BirdHouse", BirdHouse::createScene, "stick", {300, 600}},
      {"WheatFlour", WheatFlour::createScene, "wheatBowl", {300, 600}},
      {"HenEggsIncubation", HenEggsIncubation::createScene, "beltEgg1", {300, 600}},
  };
  for (const CancelRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.held));
    down(hint().from);
    move(hint().from + Vec2{20, 10});
    cancel();
    frames(1);
    const Vec2 left = centre(row.held);
    // The next touch elsewhere must not pull it to the finger.
    drag(row.elsewhere, row.elsewhere + Vec2{40, -40});
    EXPECT_NEAR(centre(row.held).x, left.x, 1e-3);
    EXPECT_NEAR(centre(row.held).y, left.y, 1e-3);
  }
}

TEST_F(ChildRules, ACancelledTouchStopsARunningSpray) {
  for (const MakeScene& make :
       {MakeScene(CowScence1::createScene), MakeScene(HorseScene::createScene)}) {
    start(make(context()));
    ASSERT_TRUE(playHintsUntilItShows("shower"));
    down(centre("shower"));
    ASSERT_TRUE(particles("showerSpray")->isActive());
    cancel();
    EXPECT_FALSE(particles("showerSpray")->isActive()) << sceneName();
  }
}

// --- 2. A next button that is not shown does not answer.

struct HiddenNextRow {
  const char* chore;
  MakeScene make;
};

TEST_F(ChildRules, AHiddenNextButtonsCornerIsOrdinaryGround) {
  const HiddenNextRow rows[] = {
      {"HorseScene", HorseScene::createScene}, {"HenEggs", HenEggs::createScene},
      {"HenEggs2", HenEggs2::createScene},     {"BirdHouse", BirdHouse::createScene},
      {"WheatFlour", WheatFlour::createScene},
  };
  for (const HiddenNextRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    frames(1);
    ASSERT_FALSE(shown("nextButton"));
    tap(centre("nextButton"));
    tap(centre("nextButton"));
    frames(2);
    EXPECT_EQ(sceneName(), row.chore);
  }
}

TEST_F(ChildRules, ADoubleTapOnAShownNextButtonGoesOneChoreOn) {
  start(HenEggs::createScene(context()));
  ASSERT_TRUE(playHintsUntil([&] { return shown("nextButton"); }));
  const Vec2 at = centre("nextButton");
  tap(at);
  tap(at);  // lands on the next chore's button, hidden there
  frames(3);
  EXPECT_EQ(sceneName(), "HenEggs2");
}

// --- 3. What the finger carries is drawn above everything it passes, and
// above what it lies on when let go short, until it reaches its place.

struct CarryRow {
  const char* chore;
  MakeScene make;
  const char* carried;
  const char* passes;  // drawn over it before the mend
};

TEST_F(ChildRules, WhatIsCarriedStaysOnTopUntilItReachesItsPlace) {
  const CarryRow rows[] = {
      // The vegetables' and the milking's carries have their own tests, where
      // a thing let go short lies under the hand that points at it.
      {"BirdHouse", BirdHouse::createScene, "hutPart1", "hutPart4"},
  };
  for (const CarryRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.carried));
    const std::vector<std::string> before = drawingOrder();
    const auto drawnAbove = [&](const char* name, const char* other) {
      const std::vector<std::string> now = drawingOrder();
      const auto index = [&](const char* n) { return std::find(now.begin(), now.end(), n); };
      return index(name) > index(other);
    };
    down(centre(row.carried));
    move(centre(row.carried) + Vec2{30, 60});
    EXPECT_TRUE(drawnAbove(row.carried, row.passes));
    EXPECT_TRUE(drawnAbove(row.carried, "hand"));
    up();
    frames(1);
    EXPECT_TRUE(drawnAbove(row.carried, row.passes)) << "let go short, it fell behind";
    // Taken again where it lies and brought where the hand shows, it is back in its place.
    const scenes::Guidance again = hint();
    ASSERT_EQ(again.kind, scenes::Guidance::Kind::Drag);
    EXPECT_TRUE(worldBox(row.carried).containsPoint(again.from));
    drag(again.from, again.to);
    seconds(2);
    EXPECT_EQ(drawingOrder(), before);
  }
}

// --- 5. Guidance comes back after a failed try.

struct RetryRow {
  const char* chore;
  MakeScene make;
  const char* thing;
  Vec2 shortOf;  // where it is let go, short of its target
  // Moves over `nibbledAt` first, too few to finish there (the grass shrinks).
  const char* nibbledAt = nullptr;
  int nibbles = 0;
};

TEST_F(ChildRules, TheHintComesBackAfterAThingIsLetGoShort) {
  const RetryRow rows[] = {
      {"VegWash", VegWash::createScene, "bag1", {450, 420}},
      {"CowScence1", CowScence1::createScene, "soap", {250, 560}},
      {"CowScene2 tub", CowScene2::createScene, "tub", {330, 250}},
      {"CowScene2 grass", CowScene2::createScene, "grass", {330, 450}},
      {"CowScene2 nibbled grass", CowScene2::createScene, "grass", {330, 450}, "mouthZone", 50},
      {"HenEggs2", HenEggs2::createScene, "gatherEgg1", {600, 450}},
      {"WheatFlour", WheatFlour::createScene, "wheatBowl", {350, 300}},
      {"HenEggsIncubation", HenEggsIncubation::createScene, "beltEgg1", {250, 450}},
      {"BirdHouse stick", BirdHouse::createScene, "stick", {300, 450}},
      {"BirdHouse hut part", BirdHouse::createScene, "hutPart2", {150, 450}},
  };
  for (const RetryRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.thing));
    if (row.nibbles > 0) {
      down(centre(row.thing));
      for (int i = 0; i < row.nibbles; ++i)
        move(centre(row.nibbledAt) + Vec2{static_cast<float>(i % 2), 0});
      ASSERT_LT(node(row.thing)->getScale(), 0.5f);
      ASSERT_TRUE(shown(row.thing));
      move(row.shortOf);
      up(row.shortOf);
    } else {
      drag(centre(row.thing), row.shortOf);
    }
    seconds(1);
    ASSERT_TRUE(hint().shown());
    EXPECT_TRUE(worldBox(row.thing).containsPoint(hint().from));
  }
}

TEST_F(ChildRules, GrassLetGoShortStaysInSightOverWhatItLiesOn) {
  start(CowScene2::createScene(context()));
  ASSERT_TRUE(playHintsUntilItShows("grass"));
  drag(centre("grass"), {330, 450});
  const std::vector<std::string> order = drawingOrder();
  const auto index = [&](const char* name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  ASSERT_LT(index("grass"), std::ssize(order));  // drawn in the yard
  EXPECT_GT(index("grass"), index("hand"));
  EXPECT_GT(index("grass"), index("milkCan"));
  EXPECT_TRUE(shown("grass"));
  EXPECT_TRUE(shown("frontTubeTop"));
  EXPECT_TRUE(worldBox("grass").containsPoint(hint().from));
}

// --- 6. No step is lost by doing things early or quickly.

TEST_F(ChildRules, AQuickShowerStillSendsTheCanHomeAndTheHintOn) {
  start(VegWash::createScene(context()));
  ASSERT_TRUE(playHintsUntilItShows("bottle"));
  down(centre("bottle"));
  move({620, 170});
  seconds(0.2);
  up();  // long before the third drop is in
  seconds(1.5);
  EXPECT_EQ(positionOf("bottle"), (Vec2{793, 163}));
  EXPECT_TRUE(worldBox("cloth").containsPoint(hint().from));
}

TEST_F(ChildRules, ASlowWipeLeavesNoDropsOnTheBelt) {
  start(VegWash::createScene(context()));
  ASSERT_TRUE(playHintsUntilItShows("cloth"));
  down(centre("cloth"));
  for (int i = 0; i < 3; ++i) move(Vec2{504, 138} + Vec2{static_cast<float>(i), 0});
  seconds(1.5);
  up();
  for (const char* drop : {"waterDrop1", "waterDrop2", "waterDrop3"}) {
    EXPECT_EQ(node(drop)->getOpacity(), 0) << drop;
  }
}

struct QuickTapRow {
  const char* chore;
  MakeScene make;
  const char* thing;
};

TEST_F(ChildRules, ATapWithinOneFrameLeavesTheHandOnWhatWasTapped) {
  const QuickTapRow rows[] = {
      {"VegWash bag", VegWash::createScene, "bag1"},
      {"CowScene2 tub", CowScene2::createScene, "tub"},
      {"CowScene2 grass", CowScene2::createScene, "grass"},
      {"CowScene2 pail", CowScene2::createScene, "pail"},
      {"CowScene2 lid", CowScene2::createScene, "lid"},
  };
  for (const QuickTapRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.thing));
    // Down and up again before the next frame: a quick finger, or a touch
    // the system cancels as soon as it starts.
    const Vec2 at = hint().from;
    queue(eng::TouchPhase::Began, at);
    queue(eng::TouchPhase::Ended, at);
    seconds(1);
    ASSERT_TRUE(hint().shown());
    EXPECT_TRUE(worldBox(row.thing).containsPoint(hint().from));
  }
}

// --- 7. A sparkle means something happened.

struct EmptyReleaseRow {
  const char* chore;
  MakeScene make;
  const char* tool;
  Vec2 to;  // a drag that does nothing with it
};

TEST_F(ChildRules, AToolThatDidNothingDoesNotSparkle) {
  const EmptyReleaseRow rows[] = {
      {"CowScence1 soap", CowScence1::createScene, "soap", {250, 560}},
      {"HorseScene cloth", HorseScene::createScene, "cloth", {250, 150}},
  };
  for (const EmptyReleaseRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.tool));
    clearRecords();
    drag(centre(row.tool), row.to);
    seconds(0.2);
    EXPECT_EQ(soundCount(kSparkle), 0u);
  }
}

struct TwitchRow {
  const char* chore;
  MakeScene make;
  const char* tool;
  const char* doneShows;  // what shows once the step is done
};

TEST_F(ChildRules, AToolTwitchedWhereItAppearsHasNotDoneItsStep) {
  const TwitchRow rows[] = {
      {"HorseScene shower", HorseScene::createScene, "shower", "waterDrops"},
      {"CowScence1 bell", CowScence1::createScene, "engTool", "nextButton"},
  };
  for (const TwitchRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    ASSERT_TRUE(playHintsUntilItShows(row.tool));
    clearRecords();
    // Taken where the hand shows it, and wiggled by one unit.
    const Vec2 taken = hint().from;
    drag(taken, taken + Vec2{1, 0}, 1);
    seconds(2.5);
    EXPECT_EQ(soundCount(kSparkle), 0u);
    EXPECT_FALSE(shown(row.doneShows) && node(row.doneShows)->getOpacity() > 0);
    EXPECT_TRUE(shown(row.tool));
  }
}

// --- 9. The thing to touch next looks bigger, never smaller.

TEST_F(ChildRules, WhatPulsesGrowsAboveItsRestSizeAndBack) {
  const std::pair<const char*, MakeScene> chores[] = {
      {"MainScene", MainScene::createScene},
      {"VegWash", VegWash::createScene},
      {"CowScence1", CowScence1::createScene},
      {"CowScene2", CowScene2::createScene},
      {"HorseScene", HorseScene::createScene},
      {"HenEggs", HenEggs::createScene},
      {"HenEggs2", HenEggs2::createScene},
      {"HenEggsIncubation", HenEggsIncubation::createScene},
      {"BirdHouse", BirdHouse::createScene},
      {"WheatFlour", WheatFlour::createScene},
  };
  for (const auto& [name, make] : chores) {
    SCOPED_TRACE(name);
    start(make(context()));
    scenes::GuidedFinger finger([this](eng::TouchPhase phase, Vec2 p) { queue(phase, p); },
                                [this] { return hint(); });
    const auto* layer = dynamic_cast<const scenes::SceneLayer*>(scene()->getChildren().at(0).get());
    ASSERT_NE(layer, nullptr);
    float smallest = 1, largest = 1;
    std::string smallestOne;
    for (int frame = 0; frame < 400 * 60 && sceneName() == name; ++frame) {
      for (const eng::Node* n : layer->guides().pulsing()) {
        if (!n->isVisible()) continue;
        if (n->getScaleX() < smallest) smallestOne = n->getName();
        smallest = std::min(smallest, n->getScaleX());
        largest = std::max(largest, n->getScaleX());
      }
      // A look of a second first: the title's button goes on at a touch.
      if (frame >= 60) finger.play(hint());
      finger.advance(1.0 / 60.0);
      frames(1);
      if (sceneName() != name) break;
      layer = dynamic_cast<const scenes::SceneLayer*>(scene()->getChildren().at(0).get());
    }
    EXPECT_GE(smallest, 1.0f - 1e-3f) << smallestOne << " shrinks below its rest size";
    EXPECT_GT(largest, 1.05f) << "nothing pulsed";
  }
}

// --- 10. Every step has a hand: a button whose turn it is is tapped by it.

TEST_F(ChildRules, TheHandTapsEachWashingButtonInItsTurn) {
  struct ButtonRow {
    const char* chore;
    MakeScene make;
    std::vector<const char*> buttons;
  };
  const ButtonRow rows[] = {
      {"CowScence1",
       CowScence1::createScene,
       {"soapButton", "showerButton", "towelButton", "engButton"}},
      {"HorseScene",
       HorseScene::createScene,
       {"soapButton", "brushButton", "showerButton", "clothButton"}},
  };
  for (const ButtonRow& row : rows) {
    SCOPED_TRACE(row.chore);
    start(row.make(context()));
    frames(1);
    for (const char* button : row.buttons) {
      SCOPED_TRACE(button);
      // Whatever step came before, played by the hints, leaves the hand on this button.
      ASSERT_TRUE(playHintsUntil([&] {
        return hint().kind == scenes::Guidance::Kind::Tap &&
               worldBox(button).containsPoint(hint().from);
      }));
      EXPECT_TRUE(shown("hand"));
      const Vec2 tip = hint().from;
      EXPECT_TRUE(worldBox(button).containsPoint(tip));
      tap(tip);
      frames(2);
      EXPECT_EQ(hint().kind, scenes::Guidance::Kind::Drag) << "its tool comes out, to be carried";
    }
  }
}

// --- 11. Hands a finger's width off, in every direction, still do each step
// the first time.

TEST_F(ChildRules, AWashingStepDoneAFingersWidthOffWorksTheFirstTime) {
  struct SloppyRow {
    const char* chore;
    MakeScene make;
    int gestures;  // taps and carries, one a step
  };
  const SloppyRow rows[] = {
      {"CowScence1", CowScence1::createScene, 8},
      {"HorseScene", HorseScene::createScene, 8},
  };
  for (const SloppyRow& row : rows) {
    for (int turn = 0; turn < 16; ++turn) {
      const float a = static_cast<float>(turn) * std::numbers::pi_v<float> / 4;
      const Vec2 dir{std::cos(a), std::sin(a)};
      // Each press 16 off the hinted point (half the turns on its far side),
      // each let-go 24 off.
      const Vec2 press = dir * (turn < 8 ? 16.0f : -16.0f);
      const Vec2 letGo = dir * 24.0f;
      SCOPED_TRACE(std::string(row.chore) + " turn " + std::to_string(turn));
      start(row.make(context()));
      frames(1);
      int gestures = 0;
      for (; gestures < row.gestures && !shown("nextButton"); ++gestures) {
        const scenes::Guidance shows = hint();
        ASSERT_TRUE(shows.shown());
        if (shows.kind == scenes::Guidance::Kind::Tap) {
          tap(shows.from + press);
        } else {
          drag(shows.from + press, shows.to + letGo, 12);
        }
        seconds(0.5);
      }
      EXPECT_EQ(gestures, row.gestures);
      EXPECT_TRUE(shown("nextButton"));
    }
  }
}

// The soap is small: by its box alone a finger let go just over 24 above or
// below the mud's middle missed it. It reaches a little further now.
TEST_F(ChildRules, TheSoapWashesForALetGoAFingersWidthOffTheMud) {
  const std::tuple<const char*, MakeScene, const char*, const char*> rows[] = {
      {"CowScence1", CowScence1::createScene, "showerButton", "shower"},
      {"HorseScene", HorseScene::createScene, "brushButton", "brush"},
  };
  for (const auto& [chore, make, nextButton, nextTool] : rows) {
    for (const Vec2 off : {Vec2{0, -26}, Vec2{0, 26}, Vec2{26, 0}, Vec2{-26, 0}, Vec2{20, -20}}) {
      SCOPED_TRACE(std::string(chore) + " " + std::to_string(off.x) + "," + std::to_string(off.y));
      start(make(context()));
      frames(1);
      tap("soapButton");
      // From outside, so the soap is over the mud only where it is let go.
      down(positionOf("soap"));
      move(positionOf("dirt") + off * 4);
      move(positionOf("dirt") + off);
      up();
      EXPECT_FALSE(shown("soap"));
      EXPECT_TRUE(handsOut(nextButton, nextTool));
    }
  }
}

// --- 12. A washing tool works while it is over its target, however it got
// there: let go beside it and taken up again, a short rub there does the step.

TEST_F(ChildRules, AWashingToolTakenAgainBesideItsTargetWashesThere) {
  struct Beside {
    const char* button;
    const char* tool;
    std::vector<Vec2> shortCarry;  // the first carry, past its target
    std::vector<Vec2> rub;         // taken again where it lies, then these moves
    const char* washed;            // what is gone once it worked
  };
  struct BesideRow {
    const char* chore;
    MakeScene make;
    std::vector<Beside> steps;  // in the chore's order
  };
  const BesideRow rows[] = {
      {"CowScence1",
       CowScence1::createScene,
       {{"soapButton", "soap", {{600, 330}, {560, 280}}, {{548, 281}, {536, 279}}, "dirt"},
        // Away from the foam and back beside it.
        {"showerButton", "shower", {{700, 600}, {700, 420}}, {{686, 419}, {672, 414}}, "foam"}}},
      {"HorseScene",
       HorseScene::createScene,
       {{"soapButton", "soap", {{600, 330}, {570, 275}}, {{560, 276}, {552, 274}}, "dirt"},
        {"brushButton", "brush", {{600, 330}, {590, 280}}, {{575, 281}, {562, 279}}, "dirtyHorse"},
        {"showerButton", "shower", {{700, 600}, {700, 420}}, {{686, 419}, {672, 414}}, "foam"}}},
  };
  for (const BesideRow& row : rows) {
    start(row.make(context()));
    frames(1);
    for (const Beside& step : row.steps) {
      SCOPED_TRACE(std::string(row.chore) + " " + step.tool);
      tap(step.button);
      down(positionOf(step.tool));
      for (const Vec2 at : step.shortCarry) move(at);
      up();
      ASSERT_TRUE(shown(step.tool));
      ASSERT_EQ(node(step.washed)->getOpacity(), 255);
      down(positionOf(step.tool));
      for (const Vec2 at : step.rub) move(at);
      up();
      EXPECT_FALSE(shown(step.tool));
      seconds(3.1);
      EXPECT_EQ(node(step.washed)->getOpacity(), 0);
    }
  }
}

// --- 8. One back key, one dialog.

struct BackRow {
  const char* from;
  MakeScene make;
  const char* button;
  const char* to;
};

TEST_F(ChildRules, ABackKeyWithASceneChangingTouchAsksOnce) {
  const BackRow rows[] = {
      {"MainScene", MainScene::createScene, "playButton", "LoadingScene"},
      {"HenEggs", HenEggs::createScene, "nextButton", "HenEggs2"},
  };
  for (const BackRow& row : rows) {
    SCOPED_TRACE(row.from);
    start(row.make(context()));
    frames(1);
    if (std::string(row.button) == "nextButton") {
      ASSERT_TRUE(playHintsUntil([&] { return shown("nextButton"); }));
    }
    clearRecords();
    queue(eng::TouchPhase::Began, centre(row.button));
    eng::SceneManager::instance().eventDispatcher().queueKeyRelease(6);
    frames(1);
    EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
    EXPECT_EQ(sceneName(), row.to);
    up();
    eng::SceneManager::instance().resume();
  }
}

}  // namespace
}  // namespace scenetest
