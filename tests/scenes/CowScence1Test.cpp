#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/CowScence1.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class CowWashing : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(CowScence1::createScene());
    frames(1);
  }

  void soapAndShower() {
    washStep("soapButton", "soap", "dirt");
    washStep("showerButton", "shower", "foam");
  }
  void wholeChore() {
    soapAndShower();
    washStep("towelButton", "towel", "waterDrops");
    washStep("engButton", "engTool", "cow");
  }
};

TEST_F(CowWashing, OpensWithTheBannerHiddenAndADirtyCow) {
  EXPECT_EQ(sceneName(), "CowScence1");
  EXPECT_EQ(hostCount("hideAddBanner"), 1u);
  EXPECT_EQ(hostCount("showAddBanner"), 0u);
  EXPECT_TRUE(shown("cow"));
  EXPECT_EQ(node("dirt")->getOpacity(), 255);
  // The overlays are there all along, only transparent until their step.
  EXPECT_TRUE(shown("foam"));
  EXPECT_EQ(node("foam")->getOpacity(), 0);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
  for (const char* hidden : {"soap", "shower", "towel", "engTool", "nextButton"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  EXPECT_FALSE(particles("showerSpray")->isActive());
  EXPECT_EQ(particles("flowerShine")->getParticleCount(), 0u);
}

TEST_F(CowWashing, LaysOutTheYardInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"flowerShine", 20}, {"sky", -1},       {"cloud", 0},        {"background", -1},
      {"soapButton", 1},   {"nextButton", 9}, {"showerButton", 1}, {"towelButton", 1},
      {"engButton", 1},    {"cow", 1},        {"dirt", 1},         {"foam", 1},
      {"soap", 5},         {"shower", 5},     {"towel", 5},        {"engTool", 5},
      {"waterDrops", 1},   {"hand", 6},
  };
  expectDrawnInOrder(rows);
  EXPECT_FALSE(shown("hand"));  // until a tool comes out
  // The spray hangs from the shower's head, which is where the finger holds it.
  EXPECT_EQ(node("showerSpray")->getParent(), node("shower"));
  EXPECT_FLOAT_EQ(node("showerSpray")->getRotation(), -120);
  EXPECT_DOUBLE_EQ(particles("showerSpray")->getDuration(), 1000);
  EXPECT_EQ(node("shower")->getAnchorPoint(), (eng::Vec2{0.8f, 0.8f}));
}

// Actions step in the frame they start in, so the set-up frame and the frame
// of a release count as the pulse's first 1/60 s.
TEST_F(CowWashing, OnlyTheSoapButtonCallsAtFirst) {
  frames(29);
  EXPECT_NEAR(node("soapButton")->getScale(), 0.8, 1e-3);
  frames(18);
  EXPECT_NEAR(node("soapButton")->getScale(), 1.0, 1e-3);
  for (const char* button : {"showerButton", "towelButton", "engButton"}) {
    EXPECT_EQ(node(button)->getNumberOfRunningActions(), 0u) << button;
    EXPECT_EQ(node(button)->getTag(), 1) << button;
  }
  EXPECT_EQ(node("soapButton")->getTag(), 1);
}

TEST_F(CowWashing, LockedButtonsAndASpentOneAreSilent) {
  // The shower, towel and last tool wait for the step before them.
  for (const char* button : {"showerButton", "towelButton", "engButton"}) {
    clearRecords();
    tap(button);
    EXPECT_EQ(soundCount(kClick), 0u) << button;
  }
  EXPECT_FALSE(shown("shower"));
  EXPECT_FALSE(shown("towel"));
  EXPECT_FALSE(shown("engTool"));

  tap("soapButton");
  EXPECT_TRUE(shown("soap"));
  // Still out, so the shower stays locked; the soap button is spent.
  clearRecords();
  tap("showerButton");
  tap("soapButton");
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("shower"));
}

TEST_F(CowWashing, TouchOnNothingIsSilentAndChangesNothing) {
  clearRecords();
  tap({250, 600});
  drag(eng::Vec2{250, 600}, eng::Vec2{500, 280});
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(node("dirt")->getOpacity(), 255);
  EXPECT_EQ(sceneName(), "CowScence1");
}

TEST_F(CowWashing, SoapTakesTheDirtAwayAndFoamsTheCow) {
  clearRecords();
  tap("soapButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(centre("soap"), (eng::Vec2{480, 320}));
  drag("soap", positionOf("dirt"), 10, /*hold=*/true);
  EXPECT_EQ(soundCount(kClick), 2u);  // picking the soap up clicks too
  // The soap button stops calling as soon as the soap reaches the dirt.
  EXPECT_EQ(node("soapButton")->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(node("soapButton")->getScale(), 1.0f);
  seconds(1.5);
  EXPECT_EQ(node("dirt")->getOpacity(), 0);
  EXPECT_EQ(node("foam")->getOpacity(), 255);
  EXPECT_TRUE(shown("soap"));  // still in the hand
  EXPECT_EQ(soundCount(kSparkle), 0u);

  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_GT(particles("flowerShine")->getParticleCount(), 0u);
  EXPECT_FALSE(shown("soap"));
  EXPECT_EQ(node("showerButton")->getTag(), 2);
  frames(29);
  EXPECT_NEAR(node("showerButton")->getScale(), 1.2, 1e-3);
}

// Every tool dropped short of its target still sparkles, stays where it fell
// and can be picked up again to finish the step.
TEST_F(CowWashing, EachToolDroppedShortWaitsWhereItFellWithoutASparkle) {
  struct Step {
    const char* button;
    const char* tool;
    const char* target;
    const char* nextButton;  // armed by the finished step, "" for the last
  };
  const Step steps[] = {
      {"soapButton", "soap", "dirt", "showerButton"},
      {"showerButton", "shower", "foam", "towelButton"},
      {"towelButton", "towel", "waterDrops", "engButton"},
  };
  // Up and to the left, so the big shower never passes over the foam.
  const eng::Vec2 aside{250, 560};
  for (const Step& s : steps) {
    tap(s.button);
    clearRecords();
    drag(s.tool, aside);
    EXPECT_EQ(soundCount(kSparkle), 0u) << s.tool;  // nothing happened yet
    EXPECT_TRUE(shown(s.tool)) << s.tool;
    EXPECT_EQ(node(s.tool)->getPosition(), aside) << s.tool;
    const int lockedTag = node(s.nextButton)->getTag();
    tap(s.nextButton);
    EXPECT_EQ(node(s.nextButton)->getTag(), lockedTag) << s.nextButton << " unlocked too early";

    drag(s.tool, positionOf(s.target));
    EXPECT_FALSE(shown(s.tool)) << s.tool;
  }
}

TEST_F(CowWashing, SprayRunsOnlyWhileTheShowerIsHeld) {
  washStep("soapButton", "soap", "dirt");
  tap("showerButton");
  EXPECT_TRUE(shown("shower"));
  seconds(1);
  EXPECT_FALSE(particles("showerSpray")->isActive());
  drag("shower", positionOf("foam"), 10, /*hold=*/true);
  EXPECT_TRUE(particles("showerSpray")->isActive());
  EXPECT_GT(particles("showerSpray")->getParticleCount(), 0u);
  seconds(1.5);
  EXPECT_EQ(node("foam")->getOpacity(), 0);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 255);
  up();
  EXPECT_FALSE(particles("showerSpray")->isActive());
  EXPECT_FALSE(shown("shower"));
  EXPECT_EQ(node("towelButton")->getTag(), 3);
}

TEST_F(CowWashing, TowelDriesTheDropsAndArmsTheLastTool) {
  soapAndShower();
  seconds(1.5);
  tap("towelButton");
  drag("towel", positionOf("waterDrops"));
  EXPECT_FALSE(shown("towel"));
  EXPECT_EQ(node("engButton")->getTag(), 4);
  EXPECT_EQ(node("towelButton")->getNumberOfRunningActions(), 0u);
  frames(29);
  EXPECT_NEAR(node("engButton")->getScale(), 1.2, 1e-3);
  seconds(2);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
}

TEST_F(CowWashing, NextButtonShowsOnlyWhenTheLastToolMeetsTheCow) {
  soapAndShower();
  washStep("towelButton", "towel", "waterDrops");
  // Hidden, the next button's place does nothing.
  clearRecords();
  tap("nextButton");
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("nextButton"));

  tap("engButton");
  EXPECT_FALSE(shown("nextButton"));
  down(centre("engTool"));
  move(positionOf("cow"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("engButton")->getNumberOfRunningActions(), 0u);
  clearRecords();
  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(shown("engTool"));
  frames(16);  // with the move's and the release's frames, 0.3 s
  EXPECT_NEAR(node("nextButton")->getScale(), 1.2, 1e-3);
}

// A drag that keeps finding its target repeats the step on every move; the
// endless pulses must not pile up on the buttons while it does.
TEST_F(CowWashing, LongDragsKeepOnePulsePerButton) {
  soapAndShower();
  washStep("towelButton", "towel", "waterDrops");
  tap("engButton");
  const eng::Vec2 cow = positionOf("cow");
  down(centre("engTool"));
  for (int i = 0; i < 600; ++i) move({cow.x + static_cast<float>(i % 7), cow.y});
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(node("engButton")->getNumberOfRunningActions(), 0u);
  up();
  for (const char* button : {"soapButton", "showerButton", "towelButton", "engButton"}) {
    EXPECT_EQ(node(button)->getNumberOfRunningActions(), 0u) << button;
  }
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
}

TEST_F(CowWashing, WashedCowLeadsOnToTheMilkingWithAClick) {
  wholeChore();
  EXPECT_EQ(sceneName(), "CowScence1");
  clearRecords();
  tap("nextButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(sceneName(), "CowScene2");
}

TEST_F(CowWashing, BackKeyAsksForTheExitDialogAndTheChoreGoesOn) {
  key(6);
  key(31);
  EXPECT_EQ(hostCount("showExitDialogue"), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  tap("soapButton");
  EXPECT_TRUE(shown("soap"));
}

}  // namespace
