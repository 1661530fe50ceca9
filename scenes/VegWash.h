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
  // What the finger holds follows it and lands once it covers its place: a
  // bag at the right, a vegetable in its bag; the can showers the belt, the
  // cloth wipes it.
  void bagsMoving(eng::Vec2 location);
  void bottleMoving(eng::Vec2 location);
  void clothMoving(eng::Vec2 location);
  void vegetablesMoving(eng::Vec2 location);
  // The can goes home and the cloth is next.
  void putBottleAway();
  // The third drop is gone: the belt is dry and the vegetables are next.
  void wipedClean();
  // Each bag and vegetable with the flag that says the finger holds it.
  std::array<std::pair<bool*, eng::Sprite*>, 6> carriables();

  eng::Sprite* background = nullptr;
  eng::Sprite* bag1 = nullptr;
  eng::Sprite* bag2 = nullptr;
  eng::Sprite* bag3 = nullptr;
  eng::Sprite* bottle = nullptr;
  eng::Sprite* cloth = nullptr;
  eng::Sprite* belt = nullptr;
  eng::Sprite* bottleTop = nullptr;
  eng::Sprite* showerHead = nullptr;
  eng::Sprite* showerWater = nullptr;
  eng::Sprite* veg1 = nullptr;
  eng::Sprite* veg2 = nullptr;
  eng::Sprite* veg3 = nullptr;
  std::array<eng::Sprite*, 6> waitingVegetables{};
  eng::Sprite* waterDrop1 = nullptr;
  eng::Sprite* waterDrop2 = nullptr;
  eng::Sprite* waterDrop3 = nullptr;
  eng::Sprite* bagDropArea = nullptr;
  eng::Sprite* washArea = nullptr;

  // In the order of the chore; veg3Done completes it.
  bool bag1Selected = false, bag1Done = false;
  bool bag2Selected = false, bag2Done = false;
  bool bag3Selected = false, bag3Done = false;
  bool bottleSelected = false, showerOn = false, washed = false;
  bool clothSelected = false, wiped = false;
  bool veg1Selected = false, veg1Done = false;
  bool veg2Selected = false, veg2Done = false;
  bool veg3Selected = false, veg3Done = false;

  scenes::CarriedOnTop carried;
};
