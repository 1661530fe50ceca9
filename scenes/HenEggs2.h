#pragma once
// Gathering eggs: the eight eggs under the hens go into the basket one after
// another, left to right, while the farmer beside it blinks and a hand glides
// from the egg to take to its place in the basket.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/BobbingHens.h"
#include "scenes/frame/CarriedOnTop.h"

class HenEggs2 : public scenes::BobbingHensLayer {
 public:
  using scenes::BobbingHensLayer::BobbingHensLayer;
  static constexpr const char* kClassName = "HenEggs2";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  // heldEgg's value once nothing is held.
  static constexpr int kNoEgg = 11;

 private:
  // The hand glides from egg k (1 to 8), where it lies now, to the basket.
  void showEggToBasket(int k);

  struct EggRow;
  static const EggRow kEggRows[8];

  eng::Sprite* gatherEgg1 = nullptr;
  eng::Sprite* gatherEgg2 = nullptr;
  eng::Sprite* gatherEgg3 = nullptr;
  eng::Sprite* gatherEgg4 = nullptr;
  eng::Sprite* gatherEgg5 = nullptr;
  eng::Sprite* gatherEgg6 = nullptr;
  eng::Sprite* gatherEgg7 = nullptr;
  eng::Sprite* gatherEgg8 = nullptr;
  eng::Sprite* character = nullptr;
  eng::Sprite* eyeBall = nullptr;
  eng::Sprite* lens = nullptr;
  eng::Sprite* closedEyes = nullptr;
  eng::Sprite* glasses = nullptr;
  eng::Sprite* lips = nullptr;

  int heldEgg = 0;
  int gatheredCount = 0;
  scenes::CarriedOnTop carried;
};
