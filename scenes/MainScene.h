#pragma once
// The title screen: the farm, the rocking title, the play button that starts
// the circuit, the two store buttons, and the small grown-ups' corner button.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/SceneLayer.h"

class MainScene : public scenes::SceneLayer {
 public:
  static constexpr const char* kClassName = "MainScene";
  static std::unique_ptr<eng::Scene> createScene();

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch&) override {}

  // The store pages, through the engine activity.
  void openURL(const char* address);
  void createStarParticals();

 private:
  eng::Sprite* sky;
  eng::Sprite* cloud1;
  eng::Sprite* cloud2;
  eng::Sprite* background;
  eng::Sprite* title;
  eng::Sprite* playButton;
  eng::Sprite* moreGamesButton;
  eng::Sprite* rateUsButton;
  eng::Sprite* grownUpsButton;
  eng::Sprite* characters;
  eng::Sprite* characterBackLayer;
  eng::Sprite* lookingLayer;
  eng::Sprite* blinkingLayer;
  eng::ParticleSystem* starParticles;
};
