#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/HorseScene.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;
using scenes::Guidance;

class HorseWashing : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(HorseScene::createScene(context()));
    frames(1);
  }

  // Each step names the button, the tool it brings out and the node the tool must reach.
  // Afterwards the shower button is the one that answers.
  void soapAndBrush() {
    washStep("soapButton", "soap", "dirt");
    washStep("brushButton", "brush", "dirtyHorse");
  }
  // Ends with the cloth button unlocked, but the water drops may still be fading in, which takes
  // up to 1.5 s.
  void threeSteps() {
    soapAndBrush();
    washStep("showerButton", "shower", "foam");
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
    {"soapButton", "soap", {512, 275}},                              // the mud's middle
    {"brushButton", "brush", {507, 277}},                            // the horse's middle
    {"showerButton", "shower", {490.12415f + 70, 306.02295f + 74}},  // up right of the foam
    {"clothButton", "cloth", {390, 380}},                            // along the wet neck
};

TEST_F(HorseWashing, OpensWithTheBannerAndADirtyHorse) {
  EXPECT_EQ(sceneName(), "HorseScene");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 0u);
  EXPECT_EQ(node("dirtyHorse")->getOpacity(), 255);
  EXPECT_EQ(node("dirt")->getOpacity(), 255);
  for (const char* clear : {"cleanHorse", "foam", "waterDrops"}) {
    EXPECT_TRUE(shown(clear)) << clear;
    EXPECT_EQ(node(clear)->getOpacity(), 0) << clear;
  }
  for (const char* hidden : {"soap", "brush", "shower", "cloth", "nextButton"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  EXPECT_FALSE(particles("showerSpray")->isActive());
  EXPECT_EQ(particles("flowerShine")->getParticleCount(), 0u);
}

TEST_F(HorseWashing, LaysOutTheMeadowInDrawingOrder) {
  const std::vector<Drawn> rows = {
      {"sky", -1},         {"cloud1", -1},    {"cloud2", -1},     {"cloud3", -1},
      {"background", -1},  {"nextButton", 0}, {"soapButton", 1},  {"showerButton", 1},
      {"clothButton", 1},  {"cleanHorse", 1}, {"dirtyHorse", 1},  {"dirt", 1},
      {"foam", 1},         {"waterDrops", 1}, {"brushButton", 5}, {"soap", 5},
      {"shower", 5},       {"cloth", 5},      {"brush", 5},       {"hand", 6},
      {"flowerShine", 20},
  };
  expectDrawnInOrder(rows);
  EXPECT_EQ(node("showerSpray")->getParent(), node("shower"));
  EXPECT_FLOAT_EQ(node("showerSpray")->getRotation(), -120);
  EXPECT_DOUBLE_EQ(particles("showerSpray")->getDuration(), 1000);
  EXPECT_EQ(node("shower")->getAnchorPoint(), (eng::Vec2{0.8f, 0.8f}));
}

// Actions step in the frame they start in, so the set-up frame and the frame
// of a release count as a pulse's first 1/60 s.
TEST_F(HorseWashing, OnlyTheSoapButtonCallsAndAnswersAtFirst) {
  ASSERT_EQ(hint().kind, Guidance::Kind::Tap);  // the hint from the start
  EXPECT_TRUE(worldBox("soapButton").containsPoint(hint().from));
  frames(29);
  EXPECT_NEAR(node("soapButton")->getScale(), 1.2, 1e-3);
  frames(18);
  EXPECT_NEAR(node("soapButton")->getScale(), 1.0, 1e-3);
  const std::pair<const char*, const char*> locked[] = {
      {"brushButton", "brush"}, {"showerButton", "shower"}, {"clothButton", "cloth"}};
  for (const auto& [button, tool] : locked) EXPECT_TRUE(staysSilent(button, tool));
  EXPECT_TRUE(handsOut("soapButton", "soap"));
}

TEST_F(HorseWashing, CloudsDriftWhateverTheChildDoes) {
  struct Sight {
    double at;  // seconds from the start
    const char* cloud;
    float x;
  };
  // The ends of the legs, one point halfway along a leg, and a second round.
  const Sight sights[] = {
      {16, "cloud2", 227.5f}, {32, "cloud2", -40},   {50, "cloud3", -40},   {50, "cloud1", 1018},
      {82, "cloud2", 1018},   {100, "cloud3", 1018}, {130, "cloud1", -40},  {132, "cloud2", -40},
      {150, "cloud3", -40},   {210, "cloud1", 1030}, {260, "cloud1", 1018},
  };
  tap("soapButton");  // the child at work meanwhile
  drag("soap", positionOf("dirt"));
  int framesSoFar = 1 + 2 + 12;  // set-up, tap, drag
  for (const Sight& s : sights) {
    // The target is an absolute frame number, so rounding does not add up from row to row. For the
    // first row it is 960, and 960 - 15 leaves 945 frames to step.
    const int target = static_cast<int>(s.at * 60 + 0.5);
    frames(target - framesSoFar);
    framesSoFar = target;
    EXPECT_NEAR(node(s.cloud)->getPosition().x, s.x, 0.5) << s.cloud << " at " << s.at;
  }
}

TEST_F(HorseWashing, EachButtonWorksOnceAndOnlyInItsTurn) {
  for (const char* button : {"brushButton", "showerButton", "clothButton"}) {
    clearRecords();
    tap(button);
    EXPECT_TRUE(sounds.empty()) << button;
  }
  tap("soapButton");
  // Drops the click of the first tap, so that the silence checked below belongs to the repeated
  // tap and the brush button alone.
  clearRecords();
  tap("soapButton");
  tap("brushButton");  // the soap is still out
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("brush"));

  drag("soap", positionOf("dirt"));
  tap("brushButton");
  EXPECT_TRUE(shown("brush"));
  clearRecords();
  tap("brushButton");
  tap("showerButton");  // the brush is still out
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(shown("shower"));
}

TEST_F(HorseWashing, TouchOnNothingIsSilentAndChangesNothing) {
  clearRecords();
  tap({300, 600});
  // With all four tools still hidden, this drag has nothing to carry.
  drag(eng::Vec2{300, 600}, eng::Vec2{512, 275});
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(node("dirt")->getOpacity(), 255);
  EXPECT_EQ(sceneName(), "HorseScene");
}

TEST_F(HorseWashing, SoapFoamsTheHorseAndCelebratesOnlyWhenDone) {
  tap("soapButton");
  clearRecords();
  // Dropped short: silent, left lying, and the brush stays locked.
  const eng::Vec2 aside{250, 560};
  drag("soap", aside);
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  EXPECT_EQ(particles("flowerShine")->getParticleCount(), 0u);
  EXPECT_EQ(node("soap")->getPosition(), aside);
  EXPECT_TRUE(staysSilent("brushButton", "brush"));

  drag("soap", positionOf("dirt"), 10, /*hold=*/true);
  EXPECT_EQ(node("soapButton")->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(node("soapButton")->getScale(), 1.0f);
  seconds(1.5);
  EXPECT_EQ(node("dirt")->getOpacity(), 0);
  EXPECT_EQ(node("foam")->getOpacity(), 255);
  EXPECT_EQ(node("dirtyHorse")->getOpacity(), 255);  // only the brush cleans the coat
  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(shown("soap"));
  frames(29);
  EXPECT_NEAR(node("brushButton")->getScale(), 1.2, 1e-3);
  EXPECT_TRUE(handsOut("brushButton", "brush"));
}

TEST_F(HorseWashing, BrushCrossFadesTheHorseFromDirtyToClean) {
  washStep("soapButton", "soap", "dirt");
  tap("brushButton");
  clearRecords();
  drag("brush", {250, 560});
  EXPECT_EQ(soundCount(kSparkle), 0u);
  EXPECT_TRUE(shown("brush"));
  EXPECT_TRUE(staysSilent("showerButton", "shower"));

  drag("brush", positionOf("dirtyHorse"), 10, /*hold=*/true);
  seconds(1.5);
  EXPECT_EQ(node("cleanHorse")->getOpacity(), 255);
  EXPECT_GT(node("dirtyHorse")->getOpacity(), 0);  // the dirty coat takes 3 s
  seconds(1.5);
  EXPECT_EQ(node("dirtyHorse")->getOpacity(), 0);
  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(shown("brush"));
  EXPECT_EQ(node("brushButton")->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(handsOut("showerButton", "shower"));
}

TEST_F(HorseWashing, ShowerSpraysOnlyWhileHeldAndCelebratesOnlyWhenDone) {
  soapAndBrush();
  tap("showerButton");
  seconds(1);
  EXPECT_FALSE(particles("showerSpray")->isActive());
  clearRecords();
  down(centre("shower"));
  EXPECT_TRUE(particles("showerSpray")->isActive());
  move({250, 560});
  up();
  EXPECT_FALSE(particles("showerSpray")->isActive());
  EXPECT_EQ(soundCount(kSparkle), 0u);
  EXPECT_TRUE(staysSilent("clothButton", "cloth"));

  drag("shower", positionOf("foam"), 10, /*hold=*/true);
  EXPECT_GT(particles("showerSpray")->getParticleCount(), 0u);
  seconds(1.5);
  EXPECT_EQ(node("foam")->getOpacity(), 0);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 255);
  up();
  EXPECT_FALSE(particles("showerSpray")->isActive());
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(shown("shower"));
  EXPECT_TRUE(handsOut("clothButton", "cloth"));
}

TEST_F(HorseWashing, ClothDriesTheDropsShowsTheNextButtonAndCelebratesOnlyThen) {
  threeSteps();
  // Lets the drops finish fading in before the cloth starts to fade them out.
  seconds(1.5);
  tap("clothButton");
  clearRecords();
  drag("cloth", {250, 150});            // down and away from the drops above the centre
  EXPECT_EQ(soundCount(kSparkle), 0u);  // nothing dried, nothing to celebrate
  EXPECT_TRUE(shown("cloth"));
  EXPECT_FALSE(shown("nextButton"));

  // A single move instead of a drag fixes the frame of contact. The next button appears and starts
  // pulsing on that move, before the release, whereas the brush button's pulse starts on the
  // release.
  down(centre("cloth"));
  move(positionOf("waterDrops"));
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_EQ(node("clothButton")->getNumberOfRunningActions(), 0u);
  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(shown("cloth"));
  frames(16);  // with the move's and the release's frames, 0.3 s
  EXPECT_NEAR(node("nextButton")->getScale(), 1.2, 1e-3);
  seconds(2);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
}

// The hand shows the whole gesture: from the moment a tool comes out it
// glides from the tool to where it goes, and doing just that does the step.
TEST_F(HorseWashing, EachToolComesOutWithTheHandGlidingItToItsTarget) {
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
    seconds(3);
  }
  EXPECT_TRUE(shown("nextButton"));
}

// Let go short, a tool lies on top of everything, inside the picture, and the
// hand glides from there again.
TEST_F(HorseWashing, AToolLetGoShortIsShownItsCarryAgainFromWhereItLies) {
  washStep("soapButton", "soap", "dirt");
  tap("brushButton");
  down(hint().from);
  move({250, 560});
  move({5, 300});  // over the brush button's column, at the edge
  up();
  EXPECT_EQ(positionOf("brush"), (Vec2{24, 300}));
  EXPECT_GT(drawnAt("brush"), drawnAt("hand"));
  EXPECT_GT(drawnAt("brush"), drawnAt("brushButton"));
  const Guidance shows = hint();
  ASSERT_EQ(shows.kind, Guidance::Kind::Drag);
  EXPECT_TRUE(worldBox("brush").containsPoint(shows.from));
  EXPECT_NEAR(shows.to.x, kCarries[1].to.x, 1);
  EXPECT_NEAR(shows.to.y, kCarries[1].to.y, 1);
  drag(shows.from, shows.to);
  EXPECT_FALSE(shown("brush"));
  EXPECT_TRUE(handsOut("showerButton", "shower"));
}

// Drying is rubbing: the cloth dries the horse wherever it rubs over the wet
// coat, far from the drops' middle too.
TEST_F(HorseWashing, TheClothDriesWhereverItRubsOverTheWetCoat) {
  threeSteps();
  seconds(1.5);
  tap("clothButton");
  down(positionOf("cloth"));
  for (const Vec2 at : {Vec2{540, 322}, Vec2{600, 325}, Vec2{580, 325}, Vec2{600, 325}}) move(at);
  EXPECT_FALSE(worldBox("cloth").containsPoint(positionOf("waterDrops")));
  EXPECT_TRUE(shown("nextButton"));
  seconds(2);
  EXPECT_EQ(node("waterDrops")->getOpacity(), 0);
  up();
  EXPECT_FALSE(shown("cloth"));
}

// The cloth comes out already on the wet coat: that, or a twitch, dries
// nothing; rubbed there a little, in small strokes, it dries.
TEST_F(HorseWashing, TheClothComingOutOnTheDropsDriesOnceRubbed) {
  threeSteps();
  seconds(1.5);
  tap("clothButton");
  clearRecords();
  const Vec2 at = positionOf("cloth");
  drag(at, at + Vec2{1, 0}, 1);
  EXPECT_EQ(soundCount(kSparkle), 0u);
  EXPECT_FALSE(shown("nextButton"));
  down(at);
  for (int i = 0; i < 8; ++i) move(at + Vec2{(i % 2 == 0) ? 4.0f : -4.0f, 2});
  up();
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(shown("nextButton"));
}

// A drag that keeps finding the drops repeats the step on every move; the
// next button's endless pulse must not pile up while it does.
TEST_F(HorseWashing, LongDragsKeepOnePulsePerButton) {
  threeSteps();
  tap("clothButton");
  const eng::Vec2 drops = positionOf("waterDrops");
  down(centre("cloth"));
  // The remainder shifts the finger by 0 to 6 units, so successive moves differ in position yet
  // stay by the drops. The 600 moves repeat the drying step while the pulse is already running.
  for (int i = 0; i < 600; ++i) move({drops.x + static_cast<float>(i % 7), drops.y});
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  up();
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  for (const char* button : {"soapButton", "brushButton", "showerButton", "clothButton"}) {
    EXPECT_EQ(node(button)->getNumberOfRunningActions(), 0u) << button;
  }
}

TEST_F(HorseWashing, CleanHorseLeadsOnToTheHensWithAClick) {
  threeSteps();
  washStep("clothButton", "cloth", "waterDrops");
  // Finishing the last chore does not change the scene by itself; only the tap below does.
  EXPECT_EQ(sceneName(), "HorseScene");
  clearRecords();
  tap("nextButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  EXPECT_EQ(sceneName(), "HenEggs");
}

// The button's place has no gate: it leads on even before the horse is clean.
TEST_F(HorseWashing, NextButtonPlaceIsOrdinaryGroundUntilTheButtonShows) {
  tap("soapButton");
  ASSERT_FALSE(shown("nextButton"));
  clearRecords();
  tap({881, 550});
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(sceneName(), "HorseScene");
}

TEST_F(HorseWashing, BackKeyAsksForTheExitDialogAndTheChoreGoesOn) {
  key(6);
  key(31);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 2);
  tap("soapButton");
  EXPECT_TRUE(shown("soap"));
}

}  // namespace
