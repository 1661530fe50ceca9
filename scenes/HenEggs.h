#pragma once
// Feeding a hen: four hens bob above their eggs; the chosen one leaves its
// place for the feeding bowl, and every peck halves the food in it.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/BobbingHens.h"

class HenEggs : public scenes::BobbingHensLayer {
 public:
  using scenes::BobbingHensLayer::BobbingHensLayer;
  static constexpr const char* kClassName = "HenEggs";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch&) override {}

  void henDeScaling(eng::Sprite* hen);

 private:
  // The end of a peck: the food halves, then the head comes up again.
  void halveFood();
  void raiseHead();

  eng::Sprite* grid = nullptr;
  eng::Sprite* frontBowl = nullptr;
  eng::Sprite* bowl = nullptr;
  eng::Sprite* foodInBowl = nullptr;
  eng::Sprite* eatingHen = nullptr;

  int chosenHenCount = 0;
  bool isPecking = false;
};
