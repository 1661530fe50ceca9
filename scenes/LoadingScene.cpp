/*
 * Fills a bar in small fixed steps while asking the host for an interstitial, then goes to the
 * next scene. init requests the ad and schedules changeTime, which leaves as soon as the host
 * reports the ad closed, or else when the countdown runs out. Touching pauses the context and
 * lifting the finger resumes it.
 */
#include "scenes/LoadingScene.h"

#include <cstdio>

#include "bridge/Host.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "scenes/frame/SceneFactory.h"

std::unique_ptr<eng::Scene> LoadingScene::createScene(const eng::SceneContext& context) {
  return scenes::createScene<LoadingScene>(context);
}

bool LoadingScene::init() {
  // Holding a finger pauses the loading, and the touch goes on to any other
  // listener: no swallowing, no banner call, and the keypad comes last.
  if (!preamble({.banner = scenes::Banner::None, .swallowTouches = false, .enableKeypad = false}))
    return false;
  interstitialClosed = false;
  bridge::requestNewInterstitial();

  char path[64];
  std::snprintf(path, sizeof path, "loading scene/bg/%d.png", eng::randomInt(1, 6));
  background = place(eng::Sprite::create(path), "background",
                     {visibleSize.width / 2, visibleSize.height / 2}, 0);
  title =
      place(eng::Sprite::create("main page/Tital-name.png"), "title", {477.46893f, 347.9541f}, 0);
  title->runAction(eng::repeatForever(eng::seq(eng::scaleTo(0.5, 1.0f), eng::scaleTo(0.5, 0.95f))));
  barBackground = place(eng::Sprite::create("loading scene/bar/bgBar.png"), "barBackground",
                        {visibleSize.width / 2, 131.3103f}, 0);
  std::snprintf(path, sizeof path, "loading scene/bar/%d.png", eng::randomInt(1, 6));
  barFill = place(eng::Sprite::create(path), "barFill", {274.14133f, 131.3103f}, 0);
  // Anchored at its left edge, so a growing x scale stretches the bar rightwards from a fixed
  // start.
  barFill->setAnchorPoint({0, 0.5f});
  barFill->setScaleX(0);
  barFill->setScaleY(1);

  progress = 0;
  tickInterval = 0.01f;
  loadingDuration = 12.0f;
  secondsLeft = loadingDuration;
  schedule([this](float elapsed) { changeTime(elapsed); }, tickInterval);
  setKeypadEnabled(true);
  return true;
}

void LoadingScene::changeTime(float) {
  if (secondsLeft >= 0) {
    barFill->setScaleX(progress);
    // Each call counts as 0.01 s, whatever time really passed: 0.01 / 12 adds about 0.00083, so
    // the bar fills after about 1200 calls.
    progress = progress + (1 / loadingDuration) * tickInterval;
    secondsLeft = secondsLeft - tickInterval;
    bridge::showAdmobInterstitial();
    interstitialClosed = bridge::isInterstialClosed();
    if (interstitialClosed) {
      unscheduleAllCallbacks();
      goToNext();
    }
  } else if (!interstitialClosed) {
    // The countdown fell below zero with no ad reported closed, so the scene still moves on
    // without one.
    unscheduleAllCallbacks();
    goToNext();
  }
}

bool LoadingScene::onTouchBegan(const eng::Touch&) {
  context().pause();
  return true;
}

void LoadingScene::onTouchEnded(const eng::Touch&) {
  context().resume();
}
