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
  using scenes::ChoreLayer::ChoreLayer;
  static constexpr const char* kClassName = "VegWash";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  // One move-to of `duration` seconds to (x, y), in a sequence of its own.
  void vegMoving(eng::Sprite* sprite, float duration, float x, float y);

 private:
  // The hand shows the step that is due as the drag it is: from the thing to
  // take, wherever it lies, to where letting go lands it. While the water or
  // the cloth works on its own after a let-go, it shows nothing.
  void hintNext();
  void showDrag(eng::Vec2 fromTip, eng::Vec2 toTip);
  // What the finger holds follows it and lands once it covers its place: a
  // bag at the right, a vegetable in its bag; the can showers the belt, the
  // cloth wipes it.
  void bagsMoving(eng::Vec2 location);
  void bottleMoving(eng::Vec2 location);
  void clothMoving(eng::Vec2 location);
  void vegetablesMoving(eng::Vec2 location);
  // A bag or vegetable has reached its place: drawn where that puts it.
  void landed(eng::Sprite* item, eng::Vec2 at);
  // Where the hand takes a thing, from its centre: on the part that shows.
  eng::Vec2 grip(const eng::Sprite* item) const;
  // Let go short, it stays where it fell, but within a finger's reach.
  void lieInReach(eng::Sprite* item);
  // The water falls on the vegetables, at whatever height the can is held
  // over them.
  bool sprayOverBelt() const;
  // Where the drops lie: the cloth dries them wherever it rubs over it.
  eng::Rect wetArea() const;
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
  // The water has reached the belt, or the cloth the drops: the rest follows
  // by itself, let go or not.
  bool beltWetting = false, dropsDrying = false;
  bool veg1Selected = false, veg1Done = false;
  bool veg2Selected = false, veg2Done = false;
  bool veg3Selected = false, veg3Done = false;

  scenes::CarriedOnTop carried;
};
