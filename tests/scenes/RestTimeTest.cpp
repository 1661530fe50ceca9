// Rest time: once the play time a grown-up set has run out, the chore in hand
// is still finished, and its next button leads to the rest picture, where
// only the grown-ups' sum goes on. The time is the host's play clock, fed
// with the frames as the window feeds it.
#include <string>

#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "scenes/MainScene.h"
#include "scenes/RestScene.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "tests/scenes/CircuitChores.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RestTime : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    bridge::DesktopHostOptions options;
    options.gateSeed = 11;
    options.settings.restMinutes = 10;
    options.chores = {"VegWash"};
    options.startChore = [](const std::string&) {
      context().replaceScene(scenes::enterStop(context(), *scenes::firstStopOf("VegWash")));
    };
    desk.emplace(options);
    bridge::setHostChannel(&*desk);
  }

  // One frame of the window: the game's, then the host's play clock.
  void frame() {
    frames(1);
    desk->passTime(kFrame);
  }
  // Plays what the hints show until the scene changes or `limit` seconds pass.
  void playByHints(double limit) {
    scenes::GuidedFinger finger([this](eng::TouchPhase phase, eng::Vec2 p) { queue(phase, p); },
                                [this] { return scenes::guidance(scene()); });
    const std::string start = sceneName();
    for (int f = 0; f < limit * 60 && sceneName() == start; ++f) {
      finger.play(scenes::guidance(scene()));
      finger.advance(kFrame);
      frame();
    }
  }

  std::optional<bridge::DesktopHost> desk;
};

class RestAfterEveryChore : public RestTime, public ::testing::WithParamInterface<ChoreStop> {};

TEST_P(RestAfterEveryChore, TheTimeRunsOutMidChoreAndTheChoreIsStillFinishedFirst) {
  const ChoreStop& chore = GetParam();
  start(scenes::enterStop(context(), chore.at));
  for (int f = 0; f < 60; ++f) frame();
  desk->passTime(10 * 60 - desk->playedSeconds());  // the ten minutes are up now
  ASSERT_TRUE(desk->restDue());
  frame();
  EXPECT_EQ(sceneName(), chore.name()) << "the chore in hand is not cut short";
  playByHints(400);
  EXPECT_EQ(sceneName(), "RestScene") << "instead of " << chore.next();
}

INSTANTIATE_TEST_SUITE_P(EveryChore, RestAfterEveryChore, ::testing::ValuesIn(choreStops()),
                         [](const auto& row) { return std::string(row.param.name()); });

TEST_F(RestTime, BeforeTheTimeIsUpOrWithNoneSetTheNextChoreFollows) {
  struct Case {
    const char* name;
    int restMinutes;
    double playedBefore;
  };
  const Case cases[] = {
      {"a minute short", 10, 9 * 60},
      {"no rest time", 0, 60 * 60},
  };
  const ChoreStop chore = choreStops().front();
  for (const Case& c : cases) {
    bridge::DesktopHostOptions options;
    options.settings.restMinutes = c.restMinutes;
    desk.emplace(options);
    bridge::setHostChannel(&*desk);
    desk->passTime(c.playedBefore);
    start(scenes::enterStop(context(), chore.at));
    playByHints(400);
    EXPECT_EQ(sceneName(), chore.next()) << c.name;
  }
}

TEST_F(RestTime, AtTheTitleThePlayButtonLeadsToRest) {
  desk->passTime(10 * 60);
  start(MainScene::createScene(context()));
  frames(1);
  tap("playButton");
  frames(2);
  EXPECT_EQ(sceneName(), "RestScene");
}

TEST_F(RestTime, TheRestPictureIsCalmAndOnlyTheGrownUpsSumGoesOn) {
  desk->passTime(10 * 60);
  start(RestScene::createScene(context()));
  frames(1);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back(), (std::pair<std::string, bool>{"sound/lullaby.mp3", true}));
  EXPECT_TRUE(shown("evening"));
  EXPECT_EQ(worldBox("evening").size, (eng::Size{960, 640})) << "the whole screen";

  // A child's taps all over the picture do nothing, a finger's width off the
  // grown-ups' button too.
  clearRecords();
  const eng::Rect lock = worldBox("grownUpsButton");
  EXPECT_GE(lock.size.width, 80) << "a grown-up's fingertip";
  EXPECT_GE(lock.size.height, 80);
  for (const eng::Vec2 p : {eng::Vec2{480, 320}, eng::Vec2{100, 500}, eng::Vec2{900, 60},
                            eng::Vec2{lock.maxX() + 24, lock.midY()}}) {
    tap(p);
    frames(30);
    EXPECT_EQ(sceneName(), "RestScene") << p.x << ", " << p.y;
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(desk->modal(), bridge::DesktopHost::Modal::None);

  key(6);
  EXPECT_TRUE(desk->exitDialogShown()) << "the back key asks, as everywhere";
  desk->stayInGame();

  tap("grownUpsButton");
  EXPECT_EQ(soundCount(kClick), 1u);
  ASSERT_EQ(desk->modal(), bridge::DesktopHost::Modal::Gate);
  const int answer = desk->gate()->answer();
  desk->pressGateDigit(answer / 10);
  desk->pressGateDigit(answer % 10);
  ASSERT_TRUE(desk->cornerShown());
  EXPECT_FALSE(desk->restDue()) << "a grown-up came: the play clock starts again";
  desk->startChore("VegWash");
  frames(2);
  EXPECT_EQ(sceneName(), "VegWash");
}

}  // namespace
}  // namespace scenetest
