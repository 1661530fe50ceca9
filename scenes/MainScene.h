#pragma once
// The title screen: the farm, the rocking title, the play button that starts
// the circuit, the two store buttons (unless the host hides them), and the
// small grown-ups' corner button.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/SceneLayer.h"

class MainScene : public scenes::SceneLayer {
 public:
  using scenes::SceneLayer::SceneLayer;
  static constexpr const char* kClassName = "MainScene";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch&) override {}

  // The store pages, through the engine activity.
  void openURL(const char* address);
  void createStarParticals();

 private:
  // As the host says now: hidden in classroom mode or where a grown-up chose no store.
  void showStoreButtons();
  bool askedForCorner = false;

  eng::Sprite* sky = nullptr;
  eng::Sprite* cloud1 = nullptr;
  eng::Sprite* cloud2 = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* playButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* rateUsButton = nullptr;
  eng::Sprite* grownUpsButton = nullptr;
  eng::Sprite* characters = nullptr;
  eng::Sprite* characterBackLayer = nullptr;
  eng::Sprite* lookingLayer = nullptr;
  eng::Sprite* blinkingLayer = nullptr;
  eng::ParticleSystem* starParticles = nullptr;
};
