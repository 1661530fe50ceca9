#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "scenes/BirdHouse.h"
#include "scenes/frame/Guidance.h"
#include "tests/scenes/SceneFixture.h"

namespace {

constexpr eng::Vec2 kAssemblyPoint{534, 217};

struct Hint {
  eng::Vec2 from, to;
};

// The chore as a child sees it, one row per drag: what is dragged onto
// what, where it comes to rest (in its parent's space), whether it sparkles,
// what pulses next and where the hand shows the next drag.
struct StepCase {
  const char* part;
  const char* target;
  eng::Vec2 restsAt;
  double settles;  // seconds from the drop until it is done
  bool sparkles;
  const char* pulsesNext;
  std::optional<Hint> hint;
};
const StepCase kSteps[] = {
    {"stick", "assemblyMarker", {537, 209}, 1.0, false, "support", {}},
    {"support", "assemblyMarker", {583, 268}, 0.0, true, "glue", Hint{{892, 185}, {362, 118}}},
    {"glue", "table", {556, 129}, 2.0, false, "piece21", {}},
    {"piece21", "table", {241, 55}, 0.5, true, "piece12", {}},
    {"piece12", "table", {82, 86}, 0.5, true, "piece31", {}},
    {"piece31", "table", {96, 16}, 0.5, true, "piece41", {}},
    {"piece41", "table", {251, 21}, 0.5, true, nullptr, Hint{{425, 122}, {558, 287}}},
    {"table", "assemblyMarker", {551, 324}, 0.5, true, "hutPart1", Hint{{212, 326}, {507, 283}}},
    {"hutPart1", "assemblyMarker", {693, 371}, 0.5, true, "hutPart2", {}},
    {"hutPart2", "assemblyMarker", {566, 362}, 0.5, true, "hutPart3", {}},
    {"hutPart3", "assemblyMarker", {405, 373}, 0.5, true, "hutPart4", {}},
    {"hutPart4", "assemblyMarker", {552, 470}, 0.5, true, "hutPart5", Hint{{842, 105}, {600, 246}}},
    {"hutPart5", "assemblyMarker", {452, 329}, 0.5, true, "hutPart6", {}},
    {"hutPart6", "assemblyMarker", {547, 312}, 0.5, true, nullptr, {}},
};
constexpr std::size_t kStepCount = std::size(kSteps);

class BirdHouseChore : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(BirdHouse::createScene(context()));
    frames(1);
  }

  eng::ParticleSystem* burst() const {
    return dynamic_cast<eng::ParticleSystem*>(node("flowerShine"));
  }
  bool pulsing(const std::string& name) const {
    return node(name)->getNumberOfRunningActions() > 0;
  }

  // The drag a child makes: from the part onto its target, finger lifted.
  void dragOnto(const StepCase& step) { drag(step.part, centre(step.target)); }
  void doStep(std::size_t k) {
    dragOnto(kSteps[k]);
    seconds(kSteps[k].settles + 0.1);
  }
  void doStepsUpTo(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) doStep(k);
  }

  // Where the hand goes over one second: the two ends of its run, and every
  // stop on the way lying on the line between them.
  void expectHint(const Hint& hint) {
    bool atFrom = false, atTo = false;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      ASSERT_TRUE(shown("hand"));
      const eng::Vec2 p = positionOf("hand");
      const eng::Vec2 d = hint.to - hint.from, r = p - hint.from;
      const float along = (r.x * d.x + r.y * d.y) / (d.x * d.x + d.y * d.y);
      EXPECT_NEAR(r.x * d.y - r.y * d.x, 0, 1e-3 * (d.x * d.x + d.y * d.y)) << i;
      EXPECT_GE(along, -1e-3f);
      EXPECT_LE(along, 1 + 1e-3f);
      atFrom |= std::hypot(r.x, r.y) < 1;
      atTo |= std::hypot(p.x - hint.to.x, p.y - hint.to.y) < 1;
    }
    EXPECT_TRUE(atFrom);
    EXPECT_TRUE(atTo);
  }
};

TEST_F(BirdHouseChore, OpensWithTheStickPulsingAndTheHandOnIt) {
  EXPECT_EQ(sceneName(), "BirdHouse");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_TRUE(music.empty());
  EXPECT_FALSE(burst()->isActive());
  for (const char* hidden : {"glue", "bird1", "bird2", "nextButton", "assemblyMarker"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  for (const char* drop : {"glueDrop1", "glueDrop2", "glueDrop3", "glueDrop4"}) {
    EXPECT_EQ(node(drop)->getOpacity(), 0) << drop;
  }
  EXPECT_EQ(positionOf("assemblyMarker"), kAssemblyPoint);
  EXPECT_EQ(worldBox("assemblyMarker").size, (eng::Size{100, 100}));
  // Only the stick pulses: 1.2 at 0.5 s, back to 1.0 at 0.8 s.
  for (const StepCase& step : kSteps) {
    EXPECT_EQ(pulsing(step.part), step.part == std::string("stick")) << step.part;
  }
  frames(29);
  EXPECT_NEAR(node("stick")->getScale(), 1.2, 1e-4);
  frames(18);
  EXPECT_NEAR(node("stick")->getScale(), 1.0, 1e-4);
  expectHint({{636, 350}, {559, 245}});
}

TEST_F(BirdHouseChore, LaysOutTheWorkshopInDrawingOrder) {
  const std::vector<Drawn> layer = {
      {"sky", 0},        {"background", 0},     {"stick", 0},        {"support", 0},  {"hand", 0},
      {"table", 0},      {"hutPart5", 0},       {"hutPart6", 0},     {"bird2", 0},    {"bird1", 0},
      {"hutPart1", 0},   {"hutPart2", 0},       {"hutPart3", 0},     {"hutPart4", 0}, {"glue", 0},
      {"nextButton", 0}, {"assemblyMarker", 0}, {"flowerShine", 20},
  };
  expectDrawnInOrder(layer);
  // On the table, in its own space: the glue drops under the four pieces.
  const std::vector<std::pair<std::string, eng::Vec2>> onTable = {
      {"glueDrop1", {248, 73}}, {"glueDrop2", {82, 68}}, {"glueDrop4", {87, 23}},
      {"glueDrop3", {256, 22}}, {"piece21", {172, 181}}, {"piece12", {-9, 154}},
      {"piece31", {-21, 150}},  {"piece41", {93, 116}},
  };
  const auto& parts = node("table")->getChildren();
  ASSERT_EQ(parts.size(), onTable.size());
  for (std::size_t i = 0; i < onTable.size(); ++i) {
    EXPECT_EQ(parts[i]->getName(), onTable[i].first) << i;
    EXPECT_EQ(parts[i]->getPosition(), onTable[i].second) << onTable[i].first;
  }
}

// Fitting a part takes a real drag: none starts on its drop point, and every
// one still to come is clear of it after the earlier steps.
TEST_F(BirdHouseChore, NoPartStartsOnItsDropPoint) {
  for (std::size_t k = 0; k < kStepCount; ++k) {
    for (std::size_t later = k; later < kStepCount; ++later) {
      const StepCase& step = kSteps[later];
      EXPECT_FALSE(worldBox(step.part).containsPoint(centre(step.target)))
          << step.part << " before step " << k + 1;
    }
    doStep(k);
  }
}

// The whole chore: each part lands while the finger is still down and comes
// to rest in its place, the next one pulses or the hand shows the next drag,
// and at the end the birds move in.
TEST_F(BirdHouseChore, FourteenDragsBuildTheBirdHouse) {
  for (std::size_t k = 0; k < kStepCount; ++k) {
    const StepCase& step = kSteps[k];
    SCOPED_TRACE(step.part);
    seconds(3);  // the last burst dies down, so this step's is its own
    clearRecords();
    drag(step.part, centre(step.target), 10, /*hold=*/true);
    seconds(step.settles + 0.05);
    EXPECT_EQ(positionOf(step.part), step.restsAt);
    up();
    EXPECT_EQ(soundCount(kClick), 0u);
    EXPECT_EQ(sounds.size(), step.sparkles ? 1u : 0u);
    EXPECT_EQ(soundCount(kSparkle), step.sparkles ? 1u : 0u);
    EXPECT_EQ(burst()->getParticleCount() > 0, step.sparkles);
    for (std::size_t later = k + 1; later < kStepCount; ++later) {
      const bool next = step.pulsesNext && kSteps[later].part == std::string(step.pulsesNext);
      EXPECT_EQ(pulsing(kSteps[later].part), next) << kSteps[later].part;
    }
    // From the support on, the hand shows over everything, the sparkle too.
    EXPECT_EQ(node("hand")->getLocalZOrder(), k == 0 ? 0 : 20);
    if (step.hint) {
      expectHint(*step.hint);
    } else if (k + 1 < kStepCount) {
      // No hint of its own: the hand glides from the next part to where it goes.
      const StepCase& next = kSteps[k + 1];
      const eng::Vec2 tipToHand{18, 50};
      expectHint({centre(next.part) + tipToHand, centre(next.target) + tipToHand});
    } else {
      EXPECT_FALSE(shown("hand"));
    }
    EXPECT_EQ(shown("nextButton"), k + 1 == kStepCount);
    EXPECT_EQ(shown("bird1") && shown("bird2"), k + 1 == kStepCount);
  }

  // Everything where it belongs; the stick stands up, the bottle has gone.
  EXPECT_NEAR(node("stick")->getRotation(), -80, 1e-3);
  for (const StepCase& step : kSteps) {
    EXPECT_EQ(positionOf(step.part), step.restsAt) << step.part;
  }
  for (std::size_t k = 3; k < kStepCount; ++k) {
    EXPECT_FALSE(pulsing(kSteps[k].part)) << kSteps[k].part;
    EXPECT_EQ(node(kSteps[k].part)->getScale(), 1.0f) << kSteps[k].part;
  }
  EXPECT_FALSE(shown("glue"));
  EXPECT_EQ(node("nextButton")->getNumberOfRunningActions(), 1u);
  // 1.2 in 0.3 s, back in 0.3 s.
  float least = 2, most = 0;
  for (int i = 0; i < 36; ++i) {
    frames(1);
    least = std::min(least, node("nextButton")->getScale());
    most = std::max(most, node("nextButton")->getScale());
  }
  EXPECT_NEAR(least, 1.0, 0.04);
  EXPECT_NEAR(most, 1.2, 0.04);
  EXPECT_EQ(sceneName(), "BirdHouse");
}

// The hand's finger tip, 18 left of and 50 below its centre, starts each
// hint on (or just at the edge of) the part to take and ends on its target.
TEST_F(BirdHouseChore, EveryHintPointsFromThePartToItsTarget) {
  struct HintCase {
    std::size_t afterSteps;
    Hint hint;
    const char* part;
    const char* target;
  };
  const HintCase hints[] = {
      {0, {{636, 357}, {559, 245}}, "stick", "assemblyMarker"},
      {2, *kSteps[1].hint, "glue", "table"},
      {7, *kSteps[6].hint, "table", "assemblyMarker"},
      {8, *kSteps[7].hint, "hutPart1", "assemblyMarker"},
      {12, *kSteps[11].hint, "hutPart5", "assemblyMarker"},
  };
  const eng::Vec2 tip{-18, -50};
  const auto near = [](eng::Rect box, eng::Vec2 p) {
    const float margin = 10;
    return eng::Rect{box.minX() - margin, box.minY() - margin, box.size.width + 2 * margin,
                     box.size.height + 2 * margin}
        .containsPoint(p);
  };
  std::size_t done = 0;
  for (const HintCase& h : hints) {
    SCOPED_TRACE(h.part);
    for (; done < h.afterSteps; ++done) doStep(done);
    EXPECT_TRUE(near(worldBox(h.part), h.hint.from + tip));
    EXPECT_TRUE(near(worldBox(h.target), h.hint.to + tip));
  }
}

// The bottle runs over the table leaving four drops, each fading in over
// 0.3 s while the bottle moves on; then it goes and the first piece pulses.
TEST_F(BirdHouseChore, TheGlueIsSpreadInFourDrops) {
  doStepsUpTo(2);
  down(centre("glue"));
  move(centre("table"));  // lands at once; this frame is the first of the strokes
  const eng::Vec2 start{564, 136}, first{339, 177};
  EXPECT_NEAR(positionOf("glue").x, start.x + (first.x - start.x) / 30, 1e-3);
  EXPECT_NEAR(positionOf("glue").y, start.y + (first.y - start.y) / 30, 1e-3);
  up();
  struct Stroke {
    eng::Vec2 bottleAt;
    const char* drop;
  };
  const Stroke strokes[] = {{{339, 177}, "glueDrop1"},
                            {{236, 122}, "glueDrop2"},
                            {{385, 90}, "glueDrop4"},
                            {{556, 129}, "glueDrop3"}};
  int frame = 2;
  for (int k = 0; k < 4; ++k) {
    const Stroke& stroke = strokes[k];
    SCOPED_TRACE(stroke.drop);
    frames(30 * (k + 1) - frame);
    frame = 30 * (k + 1);
    EXPECT_NEAR(positionOf("glue").x, stroke.bottleAt.x, 1e-3);
    EXPECT_NEAR(positionOf("glue").y, stroke.bottleAt.y, 1e-3);
    EXPECT_EQ(node(stroke.drop)->getOpacity(), 0);
    if (k < 3) {
      EXPECT_TRUE(shown("glue"));
      EXPECT_FALSE(pulsing("piece21"));
    }
    frames(9);
    EXPECT_NEAR(node(stroke.drop)->getOpacity(), 127, 10);
    frames(9);
    frame += 18;
    EXPECT_EQ(node(stroke.drop)->getOpacity(), 255);
  }
  EXPECT_FALSE(shown("glue"));
  EXPECT_TRUE(pulsing("piece21"));
}

TEST_F(BirdHouseChore, ATouchOnNothingOrOnALockedPartChangesNothing) {
  const auto positions = [this] {
    std::vector<eng::Vec2> all;
    for (const StepCase& step : kSteps) all.push_back(positionOf(step.part));
    return all;
  };
  const std::vector<eng::Vec2> before = positions();
  // The sky, and every part but the stick: none is its turn yet, the hidden
  // glue bottle included.
  drag(eng::Vec2{480, 600}, centre("assemblyMarker"));
  for (std::size_t k = 1; k < kStepCount; ++k) dragOnto(kSteps[k]);
  seconds(1);
  EXPECT_EQ(positions(), before);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(pulsing("stick"));
  EXPECT_EQ(sceneName(), "BirdHouse");

  // Parts that are done stay where they are.
  doStepsUpTo(9);
  const std::vector<eng::Vec2> built = positions();
  clearRecords();
  for (std::size_t k = 0; k < 9; ++k) drag(centre(kSteps[k].part), eng::Vec2{150, 560});
  seconds(1);
  EXPECT_EQ(positions(), built);
  EXPECT_NEAR(node("stick")->getRotation(), -80, 1e-3);
  EXPECT_TRUE(sounds.empty());
}

// Let go of the stick short of its place (or only wobbled): it stays there,
// unturned and still pulsing, the hand shows its drag again from there, the
// support waits, and the stick can be taken again until it stands, so the
// finished house has its pole.
TEST_F(BirdHouseChore, TheStickCanBeTakenAgainUntilItStands) {
  const eng::Vec2 shortOfIt{700, 420};
  drag("stick", centre("stick") + eng::Vec2{1, 0}, 1);  // a one-unit wobble
  drag("stick", shortOfIt);
  EXPECT_EQ(positionOf("stick"), shortOfIt);
  const eng::Vec2 tipToHand{18, 50};
  expectHint({centre("stick") + tipToHand, centre("assemblyMarker") + tipToHand});
  EXPECT_TRUE(pulsing("stick"));
  drag("support", centre("assemblyMarker"));
  EXPECT_EQ(positionOf("support"), (eng::Vec2{613, 248}));  // not its turn yet

  drag("stick", centre("assemblyMarker"));
  seconds(1.2);
  EXPECT_EQ(positionOf("stick"), (eng::Vec2{537, 209}));
  EXPECT_NEAR(node("stick")->getRotation(), -80, 1e-3);
  EXPECT_TRUE(pulsing("support"));

  doStep(1);
  EXPECT_EQ(positionOf("support"), (eng::Vec2{583, 268}));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(pulsing("glue"));
}

// A part let go short waits where it was let go (a piece in the table's
// space, the table with everything on it), drawn over whatever it lies on
// (only the hand, pointing at it, may cover it), and can be taken again.
TEST_F(BirdHouseChore, APartLetGoShortWaitsAndCanBeTakenAgain) {
  struct ShortCase {
    std::size_t step;
    eng::Vec2 letGoAt;  // in the scene
  };
  const ShortCase cases[] = {
      {1, {815, 186}},  // over the roof piece that waits at the right
      {2, {700, 300}}, {3, {600, 120}}, {6, {120, 380}},
      {7, {300, 300}}, {9, {820, 420}}, {13, {700, 150}},
  };
  std::size_t done = 0;
  for (const ShortCase& c : cases) {
    const StepCase& step = kSteps[c.step];
    SCOPED_TRACE(step.part);
    for (; done < c.step; ++done) doStep(done);
    const eng::Vec2 onTable = node("piece21")->convertToWorldSpace({0, 0}) - centre("table");
    clearRecords();
    drag(step.part, c.letGoAt);
    seconds(1);
    EXPECT_NEAR(centre(step.part).x, c.letGoAt.x, 1e-3);
    EXPECT_NEAR(centre(step.part).y, c.letGoAt.y, 1e-3);
    for (const std::string& cover : drawnOver(step.part, c.letGoAt)) {
      EXPECT_EQ(cover, "hand") << "covered by " << cover;
    }
    if (step.part == std::string("table")) {
      const eng::Vec2 carried = node("piece21")->convertToWorldSpace({0, 0}) - centre("table");
      EXPECT_NEAR(carried.x, onTable.x, 1e-3);
      EXPECT_NEAR(carried.y, onTable.y, 1e-3);
    }
    EXPECT_EQ(soundCount(kSparkle), 0u);
    doStep(done++);
    EXPECT_EQ(positionOf(step.part), step.restsAt);
  }
}

// A part let go outside the picture comes to rest within a finger's reach of
// its edge, where the hand shows its drag again from.
TEST_F(BirdHouseChore, APartLetGoOffThePictureStaysWithinReach) {
  doStepsUpTo(8);
  const eng::Vec2 beyond[] = {{-40, 300}, {1000, 700}, {480, -30}};
  for (const eng::Vec2 at : beyond) {
    drag("hutPart1", at);
    const eng::Vec2 c = centre("hutPart1");
    EXPECT_GE(c.x, 24);
    EXPECT_LE(c.x, 960 - 24);
    EXPECT_GE(c.y, 24);
    EXPECT_LE(c.y, 640 - 24);
    EXPECT_TRUE(worldBox("hutPart1").containsPoint(scenes::guidance(scene()).from))
        << "the hand starts on the part";
  }
  doStep(8);
  EXPECT_EQ(positionOf("hutPart1"), kSteps[8].restsAt);
}

// Everything on the table rides along when it is lifted into place.
TEST_F(BirdHouseChore, TheTableCarriesItsGlueAndPieces) {
  doStepsUpTo(8);
  const eng::Rect table = worldBox("table");
  EXPECT_EQ(table.center(), (eng::Vec2{551, 324}));
  for (const char* name : {"glueDrop1", "glueDrop2", "glueDrop3", "glueDrop4", "piece21", "piece12",
                           "piece31", "piece41"}) {
    const eng::Vec2 local = positionOf(name);
    EXPECT_EQ(centre(name), table.origin + local) << name;
    EXPECT_TRUE(table.containsPoint(centre(name))) << name;
    EXPECT_EQ(node(name)->getOpacity(), 255) << name;
  }
}

// Touched again while it glides, a part is held again: dropped once more it
// glides again, yet lands and sparkles once; held on, it lets go as soon as
// it is in, so a finished part never leaves the house.
TEST_F(BirdHouseChore, APartTakenAgainWhileItGlidesLandsOnce) {
  doStepsUpTo(8);
  clearRecords();
  down(centre("hutPart1"));
  move(centre("assemblyMarker"));  // lands: the glide begins
  up();
  frames(10);
  EXPECT_EQ(node("hutPart1")->getNumberOfRunningActions(), 2u);  // the pulse and the glide
  down(centre("hutPart1"));
  move(centre("assemblyMarker"));  // held again, and dropped again
  EXPECT_EQ(node("hutPart1")->getNumberOfRunningActions(), 3u);
  // Held on and pulled away, across the end of the glide and beyond.
  for (int i = 1; i <= 40; ++i) move(eng::Vec2{534.0f - 8.0f * static_cast<float>(i), 217});
  up();
  EXPECT_EQ(positionOf("hutPart1"), (eng::Vec2{693, 371}));
  EXPECT_EQ(node("hutPart1")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_EQ(node("hutPart2")->getNumberOfRunningActions(), 1u);

  // Taken mid-glide and held away from the marker: the glide still brings it in.
  clearRecords();
  drag("hutPart2", centre("assemblyMarker"));
  down(centre("hutPart2"));
  for (int i = 1; i <= 40; ++i) move(eng::Vec2{120, 100.0f + 5.0f * static_cast<float>(i)});
  up();
  EXPECT_EQ(positionOf("hutPart2"), (eng::Vec2{566, 362}));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_TRUE(pulsing("hutPart3"));
}

// A quick child lays the first piece while the bottle is still spreading;
// once the bottle is done, the piece that is in does not start to pulse.
TEST_F(BirdHouseChore, TheFirstPieceCanBeLaidWhileTheGlueIsSpreading) {
  doStepsUpTo(2);
  clearRecords();
  down(centre("glue"));
  move(centre("table"));
  up();
  EXPECT_TRUE(shown("glue"));
  drag("piece21", centre("table"));
  seconds(0.6);
  EXPECT_EQ(positionOf("piece21"), (eng::Vec2{241, 55}));
  EXPECT_TRUE(pulsing("piece12"));
  EXPECT_TRUE(shown("glue"));
  seconds(2);
  EXPECT_FALSE(shown("glue"));
  EXPECT_FALSE(pulsing("piece21"));
  EXPECT_EQ(node("piece21")->getScale(), 1.0f);
  EXPECT_EQ(soundCount(kSparkle), 1u);
}

// Likewise the support fitted while the stick is still standing up: it is
// not asked for again.
TEST_F(BirdHouseChore, TheSupportFittedBeforeTheStickStandsDoesNotPulse) {
  drag("stick", centre("assemblyMarker"));
  drag("support", centre("assemblyMarker"));
  EXPECT_EQ(positionOf("support"), (eng::Vec2{583, 268}));
  EXPECT_TRUE(pulsing("stick"));  // still standing up
  seconds(1.1);
  EXPECT_FALSE(pulsing("stick"));
  EXPECT_NEAR(node("stick")->getRotation(), -80, 1e-3);
  EXPECT_FALSE(pulsing("support"));
  EXPECT_TRUE(pulsing("glue"));
}

// A cancelled touch lets go of nothing: the part held then jumps to the
// finger at the next touch's first move; lifting a finger lets go of it.
TEST_F(BirdHouseChore, ACancelledTouchLetsThePartGo) {
  struct CancelCase {
    std::size_t step;
    const char* part;
  };
  const CancelCase cases[] = {{3, "piece21"}, {8, "hutPart1"}};
  std::size_t done = 0;
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.part);
    for (; done < c.step; ++done) doStep(done);
    down(centre(c.part));
    cancel();
    const eng::Vec2 before = centre(c.part);
    // The next touch elsewhere must not pull the part to the finger.
    drag(eng::Vec2{900, 600}, eng::Vec2{860, 420});
    EXPECT_NEAR(centre(c.part).x, before.x, 1e-3);
    EXPECT_NEAR(centre(c.part).y, before.y, 1e-3);
  }
}

// The next button leads on to the flour mill without a click once it shows;
// before that its corner is ordinary ground.
TEST_F(BirdHouseChore, TheNextButtonLeadsToTheFlourMillOnceShown) {
  for (const std::size_t steps : {std::size_t{0}, std::size_t{7}, kStepCount}) {
    SCOPED_TRACE(steps);
    start(BirdHouse::createScene(context()));
    doStepsUpTo(steps);
    EXPECT_EQ(shown("nextButton"), steps == kStepCount);
    clearRecords();
    tap("nextButton");
    EXPECT_EQ(sceneName(), steps == kStepCount ? "WheatFlour" : "BirdHouse");
    EXPECT_EQ(soundCount(kClick), 0u);
  }
}

TEST_F(BirdHouseChore, TheBackKeyAsksForTheExitDialogAndTheChoreGoesOn) {
  key(6);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  clearRecords();
  key(4);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 0u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
  doStep(0);
  EXPECT_NEAR(node("stick")->getRotation(), -80, 1e-3);
}

}  // namespace
