#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/CowScence1.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;
using scenes::Guidance;

class CowWashing : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(CowScence1::createScene(context()));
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

  Guidance hint() const { return scenes::guidance(scene()); }
  // Where `name` is drawn among the layer's children, back to front.
  std::size_t drawnAt(const std::string& name) const {
    const auto& children = scene()->getChildren().at(0)->sortedChildren();
    const auto at = std::find_if(children.begin(), children.end(),
                                 [&](const eng::Node* n) { return n->getName() == name; });
    return static_cast<std::size_t>(at - children.begin());
  }
};

// Each tool, where the hand's glide takes it.
struct CarryRow {
  const char* button;
  const char* tool;
  Vec2 to;  // the glide's end (the fingertip's)
};
const CarryRow kCarries[] = {
    {"soapButton", "soap", {502.77924f, 280.06564f}},                // the mud's middle
    {"showerButton", "shower", {490.12415f + 70, 306.02295f + 74}},  // up right of the foam
    {"towelButton", "towel", {580, 300}},                            // across the wet back
    {"engButton", "engTool", {420, 280}},                            // the chest
};

TEST_F(CowWashing, OpensWithTheBannerHiddenAndADirtyCow) {
  EXPECT_EQ(sceneName(), "CowScence1");
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 0u);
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
      {"sky", -1},         {"background", -1},  {"cloud", 0},      {"soapButton", 1},
      {"showerButton", 1}, {"towelButton", 1},  {"engButton", 1},  {"cow", 1},
      {"dirt", 1},         {"foam", 1},         {"waterDrops", 1}, {"soap", 5},
      {"shower", 5},       {"towel", 5},        {"engTool", 5},    {"hand", 6},
      {"nextButton", 9},   {"flowerShine", 20},
  };
  expectDrawnInOrder(rows);
  // The hand taps the first button from the start, as it taps each one in its turn.
  EXPECT_TRUE(shown("hand"));
  EXPECT_TRUE(worldBox("soapButton").containsPoint(hint().from));
  // The spray hangs from the shower's head, which is where the finger holds it.
  EXPECT_EQ(node("showerSpray")->getParent(), node("shower"));
  EXPECT_FLOAT_EQ(node("showerSpray")->getRotation(), -120);
  EXPECT_DOUBLE_EQ(particles("showerSpray")->getDuration(), 1000);
  EXPECT_EQ(node("shower")->getAnchorPoint(), (eng::Vec2{0.8f, 0.8f}));
}

// Actions step in the frame they start in, so the set-up frame and the frame
// of a release count as the pulse's first 1/60 s. The button to press grows
// above the others, never shrinks below them, and is the hint from the start.
TEST_F(CowWashing, OnlyTheSoapButtonCallsAtFirst) {
  ASSERT_TRUE(shown("hand")) << "a tapping hand on the soap button from the start";
  ASSERT_EQ(hint().kind, Guidance::Kind::Tap);
  EXPECT_TRUE(worldBox("soapButton").containsPoint(hint().from));
  frames(29);
  EXPECT_NEAR(node("soapButton")->getScale(), 1.2, 1e-3);
  frames(18);
  EXPECT_NEAR(node("soapButton")->getScale(), 1.0, 1e-3);
  for (const char* button : {"showerButton", "towelButton", "engButton"}) {
    EXPECT_EQ(node(button)->getNumberOfRunningActions(), 0u) << button;
  }
  // The one that calls is the one that answers.
  const std::pair<const char*, const char*> locked[] = {
      {"showerButton", "shower"}, {"towelButton", "towel"}, {"engButton", "engTool"}};
  for (const auto& [button, tool] : locked) EXPECT_TRUE(staysSilent(button, tool));
  EXPECT_TRUE(handsOut("soapButton", "soap"));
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
  frames(29);
  EXPECT_NEAR(node("showerButton")->getScale(), 1.2, 1e-3);
  EXPECT_TRUE(handsOut("showerButton", "shower"));
}

// Every tool dropped short of its target stays where it fell, without a
// sparkle, and can be picked up again to finish the step. The towel dries
// wherever it passes over the wet cow it comes out on, so only a nudge is
// short for it.
TEST_F(CowWashing, EachToolDroppedShortWaitsWhereItFellWithoutASparkle) {
  struct Step {
    const char* button;
    const char* tool;
    const char* target;
    const char* nextButton;  // armed by the finished step
    const char* nextTool;    // what it hands out
    Vec2 aside;              // where it is let go short
  };
  // Up and to the left, so the big shower never passes over the foam.
  const Step steps[] = {
      {"soapButton", "soap", "dirt", "showerButton", "shower", {250, 560}},
      {"showerButton", "shower", "foam", "towelButton", "towel", {250, 560}},
      {"towelButton", "towel", "waterDrops", "engButton", "engTool", {480, 340}},
  };
  for (const Step& s : steps) {
    tap(s.button);
    clearRecords();
    drag(s.tool, s.aside);
    EXPECT_EQ(soundCount(kSparkle), 0u) << s.tool;  // nothing happened yet
    EXPECT_TRUE(shown(s.tool)) << s.tool;
    EXPECT_EQ(node(s.tool)->getPosition(), s.aside) << s.tool;
    EXPECT_TRUE(staysSilent(s.nextButton, s.nextTool)) << "unlocked too early";

    drag(s.tool, positionOf(s.target));
    EXPECT_FALSE(shown(s.tool)) << s.tool;
  }
}

// The hand shows the whole gesture: from the moment a tool comes out it
// glides from the tool to where it goes, and doing just that does the step.
TEST_F(CowWashing, EachToolComesOutWithTheHandGlidingItToItsTarget) {
  for (const CarryRow& row : kCarries) {
    SCOPED_TRACE(row.tool);
    tap(row.button);
    const Guidance shows = hint();
    ASSERT_EQ(shows.kind, Guidance::Kind::Drag);
    EXPECT_TRUE(worldBox(row.tool).containsPoint(shows.from));
    EXPECT_NEAR(shows.to.x, row.to.x, 1);
    EXPECT_NEAR(shows.to.y, row.to.y, 1);
    EXPECT_TRUE(shown("hand"));
    EXPECT_FLOAT_EQ(node("hand")->getRotation(), -31);  // straight, even on a quick tap
    drag(shows.from, shows.to);
    EXPECT_FALSE(shown(row.tool));
    seconds(2);
  }
  EXPECT_TRUE(shown("nextButton"));
}

// Let go short, a tool lies on top of everything, inside the picture, and the
// hand glides from there; even let go at the very edge, it can be taken.
TEST_F(CowWashing, AToolLetGoShortIsShownItsCarryAgainFromWhereItLies) {
  struct Short {
    const char* button;
    const char* tool;
    Vec2 via;  // round the mud
    Vec2 letGo;
    Vec2 liesAt;
  };
  const Short rows[] = {
      {"soapButton", "soap", {400, 450}, {250, 560}, {250, 560}},
      {"soapButton", "soap", {800, 400}, {958, 2}, {936, 24}},  // the bottom right corner
      {"soapButton", "soap", {400, 450}, {3, 637}, {24, 616}},  // top left, over the buttons
  };
  for (const Short& row : rows) {
    SCOPED_TRACE(row.letGo.x);
    start(CowScence1::createScene(context()));
    frames(1);
    tap(row.button);
    down(hint().from);
    move(row.via);
    move(row.letGo);
    up();
    EXPECT_EQ(positionOf(row.tool), row.liesAt);
    EXPECT_GT(drawnAt(row.tool), drawnAt("hand"));
    EXPECT_GT(drawnAt(row.tool), drawnAt("soapButton"));
    const Guidance shows = hint();
    ASSERT_EQ(shows.kind, Guidance::Kind::Drag);
    EXPECT_TRUE(worldBox(row.tool).containsPoint(shows.from));
    EXPECT_NEAR(shows.to.x, kCarries[0].to.x, 1);
    EXPECT_NEAR(shows.to.y, kCarries[0].to.y, 1);
    drag(shows.from, shows.to);
    EXPECT_FALSE(shown(row.tool));
    EXPECT_EQ(node(row.tool)->getLocalZOrder(), 5);  // back in its own place
  }
}

// Drying is rubbing: the towel dries the cow wherever it rubs over the wet
// coat, far from the drops' middle too.
TEST_F(CowWashing, TheTowelDriesWhereverItRubsOverTheWetCow) {
  soapAndShower();
  seconds(1.5);
  tap("towelButton");
  down(positionOf("towel"));
  for (const Vec2 at : {Vec2{540, 340}, Vec2{600, 360}, Vec2{630, 362}, Vec2{600, 366}}) move(at);
  EXPECT_FALSE(worldBox("towel").containsPoint(positionOf("waterDrops")));
  EXPECT_EQ(node("towelButton")->getNumberOfRunningActions(), 0u);
  seconds(2);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
  up();
  EXPECT_FALSE(shown("towel"));
  EXPECT_TRUE(handsOut("engButton", "engTool"));
}

// Tools that come out already over what they work on do nothing by that, or
// by a twitch; rubbed there a little, in small strokes, they work.
TEST_F(CowWashing, AToolComingOutOverItsTargetWorksOnceRubbed) {
  soapAndShower();
  seconds(1.5);
  struct Rubbed {
    const char* button;
    const char* tool;
  };
  for (const Rubbed& row : {Rubbed{"towelButton", "towel"}, Rubbed{"engButton", "engTool"}}) {
    SCOPED_TRACE(row.tool);
    tap(row.button);
    clearRecords();
    const Vec2 at = positionOf(row.tool);
    drag(at, at + Vec2{1, 0}, 1);
    EXPECT_EQ(soundCount(kSparkle), 0u);
    EXPECT_TRUE(shown(row.tool));
    down(at);
    for (int i = 0; i < 8; ++i) move(at + Vec2{(i % 2 == 0) ? 4.0f : -4.0f, 2});
    up();
    EXPECT_EQ(soundCount(kSparkle), 1u);
    EXPECT_FALSE(shown(row.tool));
    seconds(2);
  }
  EXPECT_TRUE(shown("nextButton"));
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
  EXPECT_TRUE(handsOut("towelButton", "towel"));
}

TEST_F(CowWashing, TowelDriesTheDropsAndArmsTheLastTool) {
  soapAndShower();
  seconds(1.5);
  tap("towelButton");
  drag("towel", positionOf("waterDrops"));
  EXPECT_FALSE(shown("towel"));
  EXPECT_EQ(node("towelButton")->getNumberOfRunningActions(), 0u);
  frames(29);
  EXPECT_NEAR(node("engButton")->getScale(), 1.2, 1e-3);
  seconds(2);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
  EXPECT_TRUE(handsOut("engButton", "engTool"));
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
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  tap("soapButton");
  EXPECT_TRUE(shown("soap"));
}

}  // namespace
