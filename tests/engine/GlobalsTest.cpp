// Many runs share one test process: after the engine's reset a run sees and
// hears what the first run did, whatever the run before it changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"

namespace {

using eng::SceneManager;

// Each call moves the shared generator on by eight numbers, so a repeat of an earlier list shows
// that the generator was put back to its start.
std::vector<int> draws() {
  std::vector<int> out;
  for (int i = 0; i < 8; ++i) out.push_back(eng::randomInt(0, 1000));
  return out;
}

TEST(FreshRun, AfterTheResetARunStartsAsTheFirstDid) {
  eng::resetGlobals();
  const std::vector<int> firstDraws = draws();
  std::vector<std::string> heard;
  // Kept as a lambda because the sink is installed again after the reset; it writes to the local
  // heard by reference.
  auto listen = [&] { eng::setLogSink([&](std::string_view l) { heard.emplace_back(l); }); };
  listen();
  EXPECT_EQ(eng::SpriteFrameCache::addSpriteFramesWithFile("no/sheet.plist"), 0);
  EXPECT_EQ(eng::SpriteFrameCache::addSpriteFramesWithFile("no/sheet.plist"), 0);
  EXPECT_EQ(heard.size(), 1u) << "a missing sheet is named once a run";

  // A run that changes everything it can.
  SceneManager& manager = SceneManager::instance();
  manager.setView(std::make_unique<eng::View>("run", eng::Size{100, 100}));
  manager.runWithScene(eng::Scene::create(manager.context()));
  manager.pause();
  manager.setAnimationInterval(0.5);
  eng::Assets::setDensity(2);
  const char sheet[] = R"(<plist version="1.0"><dict>
  <key>texture</key><string>no/sheet.png</string>
  <key>frames</key><dict><key>w1.png</key><dict><key>x</key><real>0</real>
  <key>y</key><real>0</real><key>width</key><real>4</real><key>height</key><real>4</real>
  </dict></dict></dict></plist>)";
  // The length leaves out the array's terminating zero, which sizeof counts.
  const auto parsed = eng::readPlistMemory(sheet, sizeof sheet - 1);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(eng::SpriteFrameCache::addSpriteFrames(*parsed, "run.plist"), 1);
  // Draws 9 to 16. Without the reset the comparison below would get 17 to 24 instead of 1 to 8
  // again.
  draws();

  eng::resetGlobals();
  // manager was bound before the reset, so the reset has to restore that same object in place for
  // this reference to stay valid.
  EXPECT_EQ(manager.getRunningScene(), nullptr);
  EXPECT_EQ(manager.getView(), nullptr);
  EXPECT_FALSE(manager.isPaused());
  EXPECT_DOUBLE_EQ(manager.getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(eng::Assets::density(), 1);
  EXPECT_EQ(eng::SpriteFrameCache::spriteFrameByName("w1.png"), nullptr);
  EXPECT_EQ(draws(), firstDraws);
  // Emptied so that the count of 1 comes from the new run alone.
  heard.clear();
  listen();
  EXPECT_EQ(eng::SpriteFrameCache::addSpriteFramesWithFile("no/sheet.plist"), 0);
  EXPECT_EQ(heard.size(), 1u) << "named again in the new run";
  eng::resetGlobals();
}

}  // namespace
