#pragma once
// The first chore: three bags are dragged to the right, the belt is showered
// with the watering bottle and wiped with the cloth, and each vegetable that
// rode in on the belt is dropped into its bag.
#include <array>
#include <memory>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/ChoreLayer.h"

class VegWash : public scenes::ChoreLayer {
 public:
  static constexpr const char* kClassName = "VegWash";
  static std::unique_ptr<eng::Scene> createScene();

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  // One move-to of `duration` seconds to (x, y), in a sequence of its own.
  void vegMoving(eng::Sprite* sprite, float duration, float x, float y);

 private:
  // The hint moves in a call step, so it turns and jumps on the next action
  // pass, not inside the handler that asked for it.
  void pointHand(eng::Vec2 at);
  // The can goes home and the cloth is next.
  void putBottleAway();
  // The third drop is gone: the belt is dry and the vegetables are next.
  void wipedClean();
  // Each bag and vegetable with the flag that says the finger holds it.
  std::array<std::pair<bool*, eng::Sprite*>, 6> carriables();

  eng::Sprite* background;
  eng::Sprite* bag1;
  eng::Sprite* bag2;
  eng::Sprite* bag3;
  eng::Sprite* bottle;
  eng::Sprite* cloth;
  eng::Sprite* belt;
  eng::Sprite* bottleTop;
  eng::Sprite* showerHead;
  eng::Sprite* showerWater;
  eng::Sprite* veg1;
  eng::Sprite* veg2;
  eng::Sprite* veg3;
  std::array<eng::Sprite*, 6> waitingVegetables;
  eng::Sprite* waterDrop1;
  eng::Sprite* waterDrop2;
  eng::Sprite* waterDrop3;
  eng::Sprite* bagDropArea;
  eng::Sprite* washArea;

  // In the order of the chore; veg3Done completes it.
  bool bag1Selected, bag1Done;
  bool bag2Selected, bag2Done;
  bool bag3Selected, bag3Done;
  bool bottleSelected, showerOn, washed;
  bool clothSelected, wiped;
  bool veg1Selected, veg1Done;
  bool veg2Selected, veg2Done;
  bool veg3Selected, veg3Done;

  scenes::CarriedOnTop carried;
};
