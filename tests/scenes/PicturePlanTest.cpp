// While a scene runs, the preloader decodes the pictures of the scene its way
// on leads to: every picture that scene shows at its start must be named.
#include <set>
#include <string>

#include "app/PicturePlan.h"
#include "app/SceneRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "scenes/LoadingScene.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

void picturesOf(const eng::Node& node, std::set<std::string>& out) {
  if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
    if (sprite->getTexture()) out.insert(sprite->getTexture()->path());
  }
  for (const auto& child : node.getChildren()) picturesOf(*child, out);
}

class PicturePlanTest : public SceneTest {};

TEST_F(PicturePlanTest, EveryPictureOfTheNextSceneIsPreloadedOrAlreadyOnScreen) {
  struct Step {
    const char* running;
    const char* next;
    int loadingHalf;  // which half the loading screen opens
  };
  // The circuit, as the next buttons lead.
  const Step circuit[] = {
      {"MainScene", "LoadingScene", 1},
      {"LoadingScene", "VegWash", 1},
      {"VegWash", "CowScence1", 1},
      {"CowScence1", "CowScene2", 1},
      {"CowScene2", "HorseScene", 1},
      {"HorseScene", "HenEggs", 1},
      {"HenEggs", "HenEggs2", 1},
      {"HenEggs2", "HenEggsIncubation", 1},
      {"HenEggsIncubation", "LoadingScene", 2},
      {"LoadingScene", "BirdHouse", 2},
      {"BirdHouse", "WheatFlour", 2},
      {"WheatFlour", "MainScene", 2},
  };
  for (const Step& step : circuit) {
    SCOPED_TRACE(std::string(step.running) + " -> " + step.next);
    LoadingScene::sceneNum = step.loadingHalf;
    const auto planned = app::picturesAfter(step.running);
    std::set<std::string> known(planned.begin(), planned.end());
    if (const app::SceneEntry* running = app::findScene(step.running)) {
      picturesOf(*running->create(), known);
    }
    std::set<std::string> shown;
    picturesOf(*app::findScene(step.next)->create(), shown);
    ASSERT_FALSE(shown.empty());
    for (const std::string& picture : shown) EXPECT_TRUE(known.count(picture)) << picture;
  }
  LoadingScene::sceneNum = 1;
}

TEST_F(PicturePlanTest, AnUnknownSceneOrAMissingListPreloadsNothing) {
  EXPECT_TRUE(app::picturesAfter("NoSuchScene").empty());
  eng::Assets::setRoot("/nonexistent-asset-root");
  EXPECT_TRUE(app::picturesAfter("VegWash").empty());
  EXPECT_TRUE(logLines.empty());
}

}  // namespace
}  // namespace scenetest
