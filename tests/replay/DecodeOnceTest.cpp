// The game headless, in this process, so that what it decodes can be counted:
// the whole circuit with its screenshots decodes each picture once (and so
// bleeds it once: the bleed is part of the decode), however often a scene
// comes back or a screenshot draws it; and the launch decodes only what the
// title shows until its first picture is on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/GameApplication.h"
#include "engine/Application.h"
#include "engine/Globals.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Preloader.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/HeadlessRunner.h"

namespace {
namespace fs = std::filesystem;

// What decoding has happened since `before`.
std::map<std::string, int> decodedSince(const std::map<std::string, int>& before) {
  std::map<std::string, int> since;
  for (const auto& [path, n] : eng::pictureDecodeCounts()) {
    const auto earlier = before.find(path);
    const int was = earlier == before.end() ? 0 : earlier->second;
    if (n > was) since[path] = n - was;
  }
  return since;
}

void picturesOf(const eng::Node& node, std::set<std::string>& out) {
  if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
    if (sprite->getTexture()) out.insert(sprite->getTexture()->path());
  }
  if (const auto* particles = dynamic_cast<const eng::ParticleSystem*>(&node)) {
    if (particles->getTexture()) out.insert(particles->getTexture()->path());
  }
  for (const auto& child : node.getChildren()) picturesOf(*child, out);
}

class DecodeOnce : public testing::Test {
 protected:
  void SetUp() override {
    eng::resetGlobals();
    eng::Assets::setRoot(BW_ASSET_DIR);
    eng::Assets::clearTextureCache();  // every decode of the run is counted
    eng::seedRandom(7);
  }
  void TearDown() override {
    eng::resetGlobals();
    eng::Assets::clearTextureCache();
  }
};

TEST_F(DecodeOnce, TheCircuitWithItsShotsDecodesEachPictureOnce) {
  const fs::path shots = fs::path(testing::TempDir()) / "bw-decode-once-shots";
  fs::remove_all(shots);
  const auto before = eng::pictureDecodeCounts();
  platform::HeadlessOptions options;
  options.shotsDir = shots.string();
  int code = -1;
  {
    brindlewick_start_hook(nullptr);
    std::unique_ptr<eng::Application> app(eng::Application::getInstance());
    std::ifstream script(BW_CIRCUIT_REPLAY);
    ASSERT_TRUE(script.good());
    code = platform::runHeadless(options, *app, &script);
    eng::SceneManager::instance().reset();
  }
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(shots / "01-title.png"));
  const auto decoded = decodedSince(before);
  EXPECT_GT(decoded.size(), 100u) << "the circuit shows most of the game's pictures";
  for (const auto& [path, n] : decoded) EXPECT_EQ(n, 1) << path;
  fs::remove_all(shots);
}

TEST_F(DecodeOnce, TheLaunchDecodesOnlyWhatTheTitleShowsUntilItsFirstPicture) {
  const auto before = eng::pictureDecodeCounts();
  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  auto& manager = eng::SceneManager::instance();
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  manager.frame(1.0 / 60);
  manager.drawList();
  std::set<std::string> shown;
  ASSERT_NE(manager.getRunningScene(), nullptr);
  picturesOf(*manager.getRunningScene(), shown);
  const auto decoded = decodedSince(before);
  ASSERT_FALSE(decoded.empty());
  for (const auto& [path, n] : decoded) {
    EXPECT_TRUE(shown.count(path)) << path << " is decoded before the first picture";
    EXPECT_EQ(n, 1) << path;
  }
  // Once the picture is on screen, the loading screen's come ahead.
  ASSERT_NE(manager.preloader(), nullptr);
  manager.preloader()->firstPictureShown();
  manager.preloader()->finishAll();
  EXPECT_GT(decodedSince(before).size(), decoded.size());
  EXPECT_NE(eng::Assets::cached("loading scene/bar/bgBar.png"), nullptr);
  manager.reset();
}

}  // namespace
