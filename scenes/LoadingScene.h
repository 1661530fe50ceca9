#pragma once
// Stands before each half of the circuit: a picture, the pulsing title and a
// bar that fills over 12 s while the host is asked for its interstitial.
// Which half it opens is its own stop in the circuit (scenes/Circuit.h): the
// stop after it.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/SceneLayer.h"

class LoadingScene : public scenes::SceneLayer {
 public:
  using scenes::SceneLayer::SceneLayer;
  static constexpr const char* kClassName = "LoadingScene";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch& touch) override;

  void changeTime(float elapsed);

 private:
  eng::Sprite* background = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* barBackground = nullptr;
  eng::Sprite* barFill = nullptr;
  bool interstitialClosed = false;
  float progress = 0;
  float secondsLeft = 0;
  float tickInterval = 0;
  float loadingDuration = 0;
};
