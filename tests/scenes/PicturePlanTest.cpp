// While a scene runs, the preloader decodes the pictures of the scene its way
// on leads to: every picture that scene shows at its start must be named.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/PicturePlan.h"
#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "scenes/Circuit.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

// Walks the tree depth first and adds the path of each sprite's texture, hidden sprites included;
// a sprite without a texture adds nothing. The set is added to, not cleared, so a caller can merge
// a scene into paths it already holds.
void picturesOf(const eng::Node& node, std::set<std::string>& out) {
  if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
    if (sprite->getTexture()) out.insert(sprite->getTexture()->path());
  }
  for (const auto& child : node.getChildren()) picturesOf(*child, out);
}

class PicturePlanTest : public SceneTest {};

TEST_F(PicturePlanTest, EveryPictureOfTheNextSceneIsPreloadedOrAlreadyOnScreen) {
  // The circuit, as the next buttons lead.
  const auto stops = scenes::circuit();
  for (scenes::Stop at = 0; at < stops.size(); ++at) {
    // Used as an index into the circuit, so it has to be a valid stop for the last one too.
    const scenes::Stop next = scenes::nextStop(at);
    SCOPED_TRACE(std::string(stops[at].scene) + " -> " + std::string(stops[next].scene));
    const auto running = scenes::enterStop(context(), at);
    const auto planned = app::picturesAfterScene(*running);
    // The plan can be asked for by running scene or by stop, and both must agree.
    EXPECT_EQ(planned, app::picturesAfter(at));
    std::set<std::string> known(planned.begin(), planned.end());
    // Pictures of the running scene are already loaded, so the next scene may use them without
    // their being planned.
    picturesOf(*running, known);
    std::set<std::string> shown;
    // The scene is a temporary that dies at the end of this statement; the set keeps its own
    // copies of the paths.
    picturesOf(*scenes::enterStop(context(), next), shown);
    // Without this, a scene with no pictures would pass the loop below unchecked.
    ASSERT_FALSE(shown.empty());
    for (const std::string& picture : shown) EXPECT_TRUE(known.count(picture)) << picture;
  }
}

TEST_F(PicturePlanTest, EachLoadingScreenPreloadsTheHalfItOpens) {
  const scenes::Stop first = *scenes::firstStopOf("LoadingScene");
  // Reached through the stop before it, since firstStopOf gives just the first stop of a name.
  const scenes::Stop second = scenes::nextStop(*scenes::firstStopOf("HenEggsIncubation"));
  ASSERT_NE(first, second);
  const auto tables = [](scenes::Stop at) {
    const auto t = app::pictureTablesAfter(at);
    return std::vector<std::string_view>(t.begin(), t.end());
  };
  EXPECT_EQ(tables(first), (std::vector<std::string_view>{"vegwash-cow1", "menu"}));
  EXPECT_EQ(tables(second), (std::vector<std::string_view>{"workshop", "menu"}));
  EXPECT_EQ(app::picturesAfterScene(*scenes::enterStop(context(), second)),
            app::picturesAfter(second));
}

TEST_F(PicturePlanTest, ASceneOutsideTheCircuitOrAMissingListPreloadsNothing) {
  auto stranger = eng::Scene::create(eng::SceneManager::instance().context());
  stranger->setName("NoSuchScene");
  EXPECT_TRUE(app::picturesAfterScene(*stranger).empty());
  // An unknown scene is no error and logs nothing, unlike the missing lists below.
  EXPECT_TRUE(logLines.empty());
  // A list gone from the asset folder is a damaged install: named, once, however often asked.
  eng::Assets::setRoot("/nonexistent-asset-root");
  // Two calls for two lists make four lookups, yet two lines are expected: the second call must
  // stay quiet. The next test's SetUp() puts the real asset root back.
  EXPECT_TRUE(app::picturesAfter(*scenes::firstStopOf("VegWash")).empty());
  EXPECT_TRUE(app::picturesAfter(*scenes::firstStopOf("VegWash")).empty());
  ASSERT_EQ(logLines.size(), 2u) << ::testing::PrintToString(logLines);  // its two lists
  for (const auto& line : logLines) {
    EXPECT_TRUE(line.starts_with("assets: the picture list pictures/")) << line;
    EXPECT_NE(line.find(".txt is missing"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace scenetest
