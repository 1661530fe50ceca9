// Classroom mode and the store switch across two runs of the desktop
// session: what a grown-up turned on in the corner holds after a restart,
// and the title then shows no store buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/DesktopSession.h"
#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "scenes/MainScene.h"

namespace {

namespace fs = std::filesystem;

// These tests play two desktop sessions one after the other over the same settings file and check
// whether the title shows its store buttons. Each Run builds a session from the file, makes a host
// from the session's options, publishes that host as the channel and draws the title for one
// frame. A switch flipped through the gated corner must reach the next Run by way of the file,
// while the kiosk option must end with its own Run. The scene manager, host channel and log sink
// are global, so the fixture clears or restores them after each test.
class ClassroomMode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bw-classroom-" + std::to_string(getpid()));
    fs::remove_all(dir);
    path = (dir / "brindlewick/settings.ini").string();
    eng::Assets::setRoot(BW_ASSET_DIR);
    quiet = eng::setLogSink([](std::string_view) {});
  }
  void TearDown() override {
    bridge::setHostChannel(nullptr);
    eng::SceneManager::instance().reset();
    eng::setLogSink(quiet);
    fs::remove_all(dir);
  }

  // One run: the session over the file, its host, the title showing.
  struct Run {
    explicit Run(const std::string& path, bool kiosk = false) : session(path, {"VegWash"}) {
      auto& sm = eng::SceneManager::instance();
      sm.reset();
      sm.setView(std::make_unique<eng::View>("Brindlewick", eng::Size{960, 640}));
      bridge::DesktopHostOptions options = session.hostOptions({});
      options.gateSeed = 4;
      options.classroomThisRun = kiosk;
      host.emplace(options);
      bridge::setHostChannel(&*host);
      sm.runWithScene(MainScene::createScene(sm.context()));
      sm.frame(1.0 / 60);
    }
    // The channel holds a plain pointer to the host inside this Run, so it is cleared here, before
    // the members are destroyed.
    ~Run() { bridge::setHostChannel(nullptr); }
    bool storeShown() {
      eng::Node* scene = eng::SceneManager::instance().getRunningScene();
      return scene->findByName("moreGamesButton")->isVisible() &&
             scene->findByName("rateUsButton")->isVisible();
    }
    // The gate takes one digit at a time, tens first: 42 is pressed as 4 then 2, and 7 as 0 then
    // 7. This works only for answers below 100.
    void answerGate() {
      const int answer = host->gate()->answer();
      host->pressGateDigit(answer / 10);
      host->pressGateDigit(answer % 10);
    }
    // Declared before the host because the host's options come from it; members are destroyed in
    // reverse, so the session outlives the host.
    app::DesktopSession session;
    std::optional<bridge::DesktopHost> host;
  };

  fs::path dir;
  std::string path;
  eng::LogSink quiet;
};

TEST_F(ClassroomMode, EachSwitchHidesTheStoreButtonsAndTheyStayGoneAfterARestart) {
  for (void (bridge::DesktopHost::*flip)() :
       {&bridge::DesktopHost::toggleClassroom, &bridge::DesktopHost::toggleHideStore}) {
    fs::remove_all(dir);
    {
      // The inner braces end this run before the second begins, so the second starts from what the
      // file holds, as after a restart.
      Run first(path);
      EXPECT_TRUE(first.storeShown());
      bridge::openGrownUpsCorner();
      first.answerGate();
      ASSERT_TRUE(first.host->cornerShown());
      ((*first.host).*flip)();
      first.host->closeCorner();
    }
    Run second(path);
    EXPECT_FALSE(second.storeShown());
    // True only in the toggleClassroom pass: hiding the store by its own switch must not turn
    // classroom mode on as well.
    EXPECT_EQ(second.session.settings().classroom, flip == &bridge::DesktopHost::toggleClassroom);
  }
}

TEST_F(ClassroomMode, KioskHidesTheStoreForItsRunAndTheNextRunHasItBack) {
  {
    Run kiosk(path, true);
    EXPECT_FALSE(kiosk.storeShown());
    // The next run finding music off proves that this write reached the file, so finding classroom
    // off there means the kiosk mode was left out of it.
    kiosk.host->toggleMusic();  // something is written, but not the run's mode
  }
  Run next(path);
  EXPECT_TRUE(next.storeShown());
  EXPECT_FALSE(next.host->classroom());
  EXPECT_FALSE(next.session.settings().music);
}

}  // namespace
