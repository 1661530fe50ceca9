// The chore the child reached, across two runs of the desktop session: the
// first run reaches the milking and quits; the second reads it back, the
// corner offers it, and "go on where we stopped" starts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/DesktopSession.h"
#include "app/SettingsFile.h"
#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "scenes/CowScene2.h"
#include "scenes/MainScene.h"
#include "tests/support/FreshGlobals.h"

namespace {

namespace fs = std::filesystem;

// Plays two desktop sessions in turn over one settings file in a temporary folder, and checks that
// the chore reached in the first is started again in the second. In each run the session supplies
// the host's options, the host becomes the bridge's channel, and the session watches the scenes
// before the first frame is run. A further test starts from a file that names a chore outside the
// fixture's list. Log lines are caught in a vector, because how many there are is part of what is
// checked.
class RememberedChore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bw-remembered-" + std::to_string(getpid()));
    fs::remove_all(dir);
    path = (dir / "brindlewick/settings.ini").string();
    testsupport::freshGlobals();
    eng::Assets::setRoot(BW_ASSET_DIR);
    eng::SceneManager::instance().setView(
        std::make_unique<eng::View>("Brindlewick", eng::Size{960, 640}));
    eng::setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    testsupport::freshGlobals();
    fs::remove_all(dir);
  }
  static void frame() { eng::SceneManager::instance().frame(1.0 / 60); }
  static std::string running() {
    return eng::SceneManager::instance().getRunningScene()->getName();
  }

  fs::path dir;
  std::string path;
  std::vector<std::string> log;
  const std::vector<std::string> chores{"VegWash", "CowScence1", "CowScene2", "WheatFlour"};
};

TEST_F(RememberedChore, TheSecondRunOffersTheChoreTheFirstReached) {
  {
    // Session and host live in this inner block, so both are destroyed before the second run
    // begins and the chore has to come back from the file.
    app::DesktopSession session(path, chores);
    EXPECT_EQ(log.size(), 1u) << "the first run says once that nothing was saved";
    bridge::DesktopHost host(session.hostOptions({}));
    bridge::setHostChannel(&host);
    session.watchScenes(host);
    auto& sm = eng::SceneManager::instance();
    sm.runWithScene(MainScene::createScene(sm.context()));
    frame();
    EXPECT_EQ(host.settings().reachedChore, "") << "the title is not a chore";
    host.toggleMusic();  // a grown-up turned the music off on the way
    sm.replaceScene(CowScene2::createScene(sm.context()));
    frame();
    EXPECT_EQ(host.settings().reachedChore, "CowScene2");
    // The channel was given the address of a host local to this block, so it is cleared before
    // that host goes away.
    bridge::setHostChannel(nullptr);
    sm.reset();
  }
  ASSERT_TRUE(fs::exists(path));

  log.clear();
  eng::SceneManager::instance().setView(
      std::make_unique<eng::View>("Brindlewick", eng::Size{960, 640}));
  app::DesktopSession session(path, chores);
  EXPECT_TRUE(log.empty()) << "a good file says nothing";
  EXPECT_EQ(session.settings().reachedChore, "CowScene2");
  EXPECT_FALSE(session.settings().music) << "the music stays off";
  bridge::DesktopHostOptions options = session.hostOptions({});
  options.gateSeed = 9;
  bridge::DesktopHost host(options);
  bridge::setHostChannel(&host);
  session.watchScenes(host);
  auto& sm = eng::SceneManager::instance();
  sm.runWithScene(MainScene::createScene(sm.context()));
  frame();
  bridge::openGrownUpsCorner();
  const int answer = host.gate()->answer();
  // The gate takes one digit at a time, tens first: an answer of 42 is pressed as 4, then 2. An
  // answer below ten would be pressed with a leading 0.
  host.pressGateDigit(answer / 10);
  host.pressGateDigit(answer % 10);
  ASSERT_TRUE(host.cornerShown());
  host.goOnWhereWeStopped();
  frame();
  EXPECT_EQ(running(), "CowScene2");
}

TEST_F(RememberedChore, AChoreTheGameNoLongerHasIsForgottenWithOneLine) {
  bridge::PlayerSettings old;
  old.reachedChore = "TractorRace";
  std::string error;
  // The save accepts a chore name it cannot know to be stale and makes the folders that SetUp
  // removed. The name is dropped only when the session compares it with its list.
  ASSERT_TRUE(app::saveSettingsFile(path, old, error)) << error;
  app::DesktopSession session(path, chores);
  EXPECT_EQ(session.settings().reachedChore, "");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("TractorRace"), std::string::npos) << log[0];
}

}  // namespace
