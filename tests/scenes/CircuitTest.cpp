// The circuit's one table: what the registry, the scenes' own makers and the
// next buttons make of it.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ChorePictures.h"
#include "app/SceneRegistry.h"
#include "scenes/Circuit.h"
#include "scenes/frame/GuidedFinger.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/SceneLayer.h"
#include "tests/scenes/CircuitChores.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using Visit = std::pair<std::string, std::optional<scenes::Stop>>;

// Pairs the running scene's name with the stop it reports. The name alone is not enough, since one
// class can stand at several stops, and the stop is empty for a scene that no row names.
class CircuitTest : public SceneTest {
 protected:
  Visit running() const { return {sceneName(), scenes::stopOf(*scene())}; }
};

TEST_F(CircuitTest, EveryStopIsMadeAsItsRowSaysAndKnowsItsPlace) {
  const auto stops = scenes::circuit();
  for (scenes::Stop at = 0; at < stops.size(); ++at) {
    start(scenes::enterStop(context(), at));
    EXPECT_EQ(running(), Visit(stops[at].scene, at));
  }
}

TEST_F(CircuitTest, TheRegistryListsEachSceneOfTheCircuitOnceInItsOrderAtItsFirstStop) {
  std::vector<std::string_view> listed;
  for (const app::SceneEntry& entry : app::allScenes()) {
    listed.push_back(entry.name);
    start(entry.create(context()));
    // An entry's maker is given no stop, so the scene must report the first one its class has,
    // even when the class stands in the circuit again later.
    EXPECT_EQ(running(), Visit(entry.name, scenes::firstStopOf(entry.name)));
  }
  // Each class once, where it first stands (the circuit's replay pins the order).
  std::vector<std::string_view> classes;
  for (const scenes::CircuitStop& stop : scenes::circuit()) {
    // The linear search keeps the order of first appearance, which the comparison with the
    // registry's list depends on.
    if (std::find(classes.begin(), classes.end(), stop.scene) == classes.end()) {
      classes.push_back(stop.scene);
    }
  }
  EXPECT_EQ(listed, classes);
  EXPECT_LT(classes.size(), scenes::circuit().size()) << "the loading screen stands twice";
  for (const scenes::CircuitStop& stop : scenes::circuit()) {
    EXPECT_NE(app::findScene(stop.scene), nullptr) << stop.scene;
  }
  EXPECT_EQ(app::findScene("NoSuchScene"), nullptr);
}

TEST_F(CircuitTest, PlayedByItsHintsTheCircuitGoesFromTheTitleRoundToTheTitle) {
  // The loading screens show nothing to do and move on after their
  // countdown; everything else is played as the hints show it.
  start(scenes::enterStop(context(), 0));
  // Both callbacks ask the fixture anew on each call, because the running scene is replaced many
  // times during the round.
  scenes::GuidedFinger finger([this](eng::TouchPhase phase, eng::Vec2 p) { queue(phase, p); },
                              [this] { return scenes::guidance(scene()); });
  std::vector<Visit> visits{running()};
  constexpr int kLimit = 60 * 60 * 30;  // frames: half an hour, far more than a round needs
  // The list starts with the title already in it, so the loop ends at one visit more than there
  // are stops: a table of 3 stops would end at 4 visits. A round that gets stuck runs into the
  // frame limit and fails the comparison below instead of hanging.
  for (int frame = 0; frame < kLimit && visits.size() <= scenes::circuit().size(); ++frame) {
    finger.play(scenes::guidance(scene()));
    finger.advance(1.0 / 60.0);
    frames(1);
    // Only a change is recorded, however many frames a scene lasts.
    if (running() != visits.back()) visits.push_back(running());
  }
  std::vector<Visit> expected;
  for (scenes::Stop at = 0; at < scenes::circuit().size(); ++at) {
    expected.emplace_back(scenes::circuit()[at].scene, at);
  }
  // The extra visit that closes the round is stop 0 again, not a stop past the table's end.
  expected.emplace_back("MainScene", 0);
  EXPECT_EQ(visits, expected);
}

TEST_F(CircuitTest, TheGrownUpsCornerOffersEveryChoreOfTheCircuitInItsOrder) {
  std::vector<std::string> offered, chores;
  for (const auto& picture : app::chorePictures()) offered.push_back(picture.chore);
  // emplace_back builds the string from a string_view, a conversion push_back would not make
  // implicitly.
  for (const ChoreStop& chore : choreStops()) chores.emplace_back(chore.name());
  EXPECT_EQ(offered, chores);
}

// A scene no row names.
class Stray : public scenes::SceneLayer {
 public:
  using scenes::SceneLayer::SceneLayer;
  static constexpr const char* kClassName = "Stray";
  bool init() override { return preamble(); }
  bool onTouchBegan(const eng::Touch&) override {
    // Leaves on the press itself, so the tap in the test below needs nothing from the release.
    goToNext();
    return true;
  }
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch&) override {}
};

TEST_F(CircuitTest, ASceneOutsideTheCircuitLeadsToTheTitleAndSaysSo) {
  start(scenes::createScene<Stray>(context()));
  // An empty stop keeps a stray scene distinct from the title, which is stop 0.
  EXPECT_EQ(running(), Visit("Stray", std::nullopt));
  tap({480, 320});
  EXPECT_EQ(running(), Visit("MainScene", 0));
  EXPECT_TRUE(logged("Stray is not in the circuit: back to the title"));
}

}  // namespace
}  // namespace scenetest
