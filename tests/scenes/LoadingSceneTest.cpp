#include <set>

#include "engine/actions/Actions.h"
#include "engine/render/Texture.h"
#include "scenes/Circuit.h"
#include "scenes/LoadingScene.h"
#include "scenes/frame/SceneFactory.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class Loading : public scenetest::SceneTest {
 protected:
  // The first loading screen, as `--scene LoadingScene` makes it.
  void startLoading() { start(LoadingScene::createScene(context())); }
  // The one after the hatching, which opens the second half.
  static scenes::Stop secondLoading() {
    return scenes::nextStop(*scenes::firstStopOf("HenEggsIncubation"));
  }
  float bar() { return node("barFill")->getScaleX(); }
};

TEST_F(Loading, RequestsOneInterstitialAndCallsNoBanner) {
  startLoading();
  EXPECT_EQ(hostCount(bridge::kRequestNewInterstitial), 1u);
  EXPECT_EQ(hostCount(bridge::kShowAddBanner) + hostCount(bridge::kHideAddBanner), 0u);
  EXPECT_FLOAT_EQ(bar(), 0.0f) << "the bar starts empty";
  frames(1);  // one or two 0.01 s ticks a frame
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1u);
}

TEST_F(Loading, CountsDownTwelveHundredTicksThenRoutesOnTheNext) {
  startLoading();
  seconds(12);
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1200u);
  EXPECT_EQ(hostCount(bridge::kIsInterstialClosed), 1200u);
  EXPECT_LT(bar(), 1.0f);
  EXPECT_GT(bar(), 0.99f);
  EXPECT_EQ(sceneName(), "LoadingScene");
  frames(1);  // the 1201st tick finds no time left and routes
  EXPECT_EQ(sceneName(), "VegWash");
  frames(60);
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1200u);
}

TEST_F(Loading, RoutesOnTheFirstTickWhenTheHostReportsTheInterstitialClosed) {
  // The layer ticked by hand, outside any running scene, so that its bar can
  // still be read once it has asked for the next scene.
  host.setInterstitialClosed(true);
  auto loading = scenes::create<LoadingScene>(context(), scenes::firstStopOf("LoadingScene"));
  ASSERT_NE(loading, nullptr);
  loading->changeTime(0.01f);
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1u);
  EXPECT_FLOAT_EQ(loading->findByName("barFill")->getScaleX(), 0.0f);
  frames(60);
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1u);  // it ticks no more
}

TEST_F(Loading, WithoutHostMethodsTheCountdownRunsItsCourse) {
  host.setAllMissing();
  startLoading();
  seconds(12);
  EXPECT_EQ(sceneName(), "LoadingScene");
  frames(1);
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(Loading, HoldingAFingerFiveSecondsDelaysTheCountdownFiveSeconds) {
  startLoading();
  seconds(3);
  const float before = bar();
  const float scale = node("title")->getScale();
  down({480, 320});
  seconds(5);
  EXPECT_EQ(bar(), before);  // frozen: bar, countdown and pulse
  EXPECT_EQ(node("title")->getScale(), scale);
  EXPECT_TRUE(eng::SceneManager::instance().isPaused());
  up({480, 320});
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
  seconds(9 - 1.0 / 60);
  EXPECT_EQ(sceneName(), "LoadingScene");
  seconds(0.1);
  EXPECT_EQ(sceneName(), "VegWash");
}

TEST_F(Loading, ACancelledTouchLetsTheBarRunOn) {
  startLoading();
  down({100, 100});
  EXPECT_TRUE(eng::SceneManager::instance().isPaused());
  cancel();
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
  const float before = bar();
  seconds(1);
  EXPECT_GT(bar(), before);
}

TEST_F(Loading, EveryVisitStartsAfresh) {
  startLoading();
  seconds(4);
  EXPECT_GT(bar(), 0.3f);
  start(LoadingScene::createScene(context()));  // the swap's frame ticks the new scene once
  EXPECT_FLOAT_EQ(bar(), 0.0f);
  EXPECT_EQ(hostCount(bridge::kRequestNewInterstitial), 2u);
}

TEST_F(Loading, BackgroundAndBarColourAreChosenIndependently) {
  // Over many visits both pictures vary and are not always the same number.
  std::set<std::string> backgrounds, bars;
  bool differ = false;
  for (int i = 0; i < 40; ++i) {
    start(LoadingScene::createScene(context()));
    const std::string bg = sprite("background")->getTexture()->path();
    const std::string fill = sprite("barFill")->getTexture()->path();
    backgrounds.insert(bg);
    bars.insert(fill);
    differ |= bg.substr(bg.rfind('/')) != fill.substr(fill.rfind('/'));
  }
  EXPECT_EQ(backgrounds.size(), 6u);
  EXPECT_EQ(bars.size(), 6u);
  EXPECT_TRUE(differ);
}

TEST_F(Loading, AnotherLoadingScreenMadeMeanwhileLeavesThisCountdownAlone) {
  // The time left was once shared by every loading screen, so making one
  // started the running one's countdown again.
  startLoading();
  seconds(6);
  EXPECT_NE(LoadingScene::createScene(context()), nullptr);
  seconds(6);
  frames(1);
  EXPECT_EQ(sceneName(), "VegWash");
}

// The half of the circuit that follows.
class LoadingRoute : public Loading {};

TEST_F(LoadingRoute, TheFirstHalfStartsWithTheVegetableWashingAfterTheCountdown) {
  startLoading();
  seconds(12);
  EXPECT_EQ(sceneName(), "LoadingScene");
  frames(1);  // the tick that finds no time left routes, and the swap follows in the same frame
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);  // the new scene's own banner call
}

TEST_F(LoadingRoute, TheVegetableWashingFollowsAtOnceWhenTheHostReportsTheInterstitialClosed) {
  host.setInterstitialClosed(true);
  startLoading();
  frames(1);
  EXPECT_EQ(sceneName(), "VegWash");
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1u);
}

TEST_F(LoadingRoute, TheHalfIsTheScenesOwnFromItsMaking) {
  start(scenes::enterStop(context(), secondLoading()));
  seconds(6);
  // The title making a loading screen for the first half meanwhile changes
  // nothing for this one.
  EXPECT_NE(LoadingScene::createScene(context()), nullptr);
  host.setInterstitialClosed(true);
  frames(1);
  EXPECT_EQ(sceneName(), "BirdHouse");
}

TEST_F(LoadingRoute, TheSecondHalfStartsWithTheBirdHouse) {
  start(scenes::enterStop(context(), secondLoading()));
  seconds(12);
  EXPECT_EQ(sceneName(), "LoadingScene");
  frames(1);
  EXPECT_EQ(sceneName(), "BirdHouse");
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);

  // And at once when the host reports its interstitial closed: in the frame
  // of its first tick, the loading scene hands over to a fresh bird house.
  clearRecords();
  host.setInterstitialClosed(true);
  start(scenes::enterStop(context(), secondLoading()));
  EXPECT_EQ(hostCount(bridge::kRequestNewInterstitial), 1u);
  EXPECT_EQ(hostCount(bridge::kShowAdmobInterstitial), 1u);
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_EQ(sceneName(), "BirdHouse");
}

TEST_F(Loading, BackKeyAsksForTheExitDialogAndTheLoadingGoesOn) {
  startLoading();
  key(6);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 1u);
  EXPECT_TRUE(logged("You pressed back button"));
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
}

}  // namespace
