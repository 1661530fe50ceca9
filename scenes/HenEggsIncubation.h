#pragma once
// Hatching the eggs: the machine comes down on its chain, and four times the
// light goes on, an egg goes from the belt into the machine, the timer pin
// turns and the on button lets a chick walk off. Then the machine rises and
// the next button leads to the loading scene before the second half.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/ChoreLayer.h"

class HenEggsIncubation : public scenes::ChoreLayer {
 public:
  using scenes::ChoreLayer::ChoreLayer;
  static constexpr const char* kClassName = "HenEggsIncubation";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  // heldEgg once the held egg is inside the machine.
  static constexpr std::int32_t kEggInMachine = 11;

  // Where the hand points, and how far it is turned (degrees, clockwise).
  struct Hint {
    eng::Vec2 place;
    float angle = 0;
  };

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  void machineMoving();
  void eggMoving(eng::Sprite* egg);
  void chickMoving(eng::Sprite* chick);
  void timerMoving(eng::Sprite* pin);

 private:
  // On the hand's next action pass: turns it to the hint's angle over 0.5 s,
  // places and shows it.
  void pointHand(Hint hint);
  // On the hand's next action pass: it glides from the waiting egg, where it
  // lies now, to the mouth of the machine's funnel.
  void showEggToMachine();
  // Hidden at once; hints asked for before this are dropped.
  void hideHand();
  void hatch(std::size_t cycle);

  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, 4> beltEggs{};  // beltEgg1 … beltEgg4, in cycle order
  std::array<eng::Sprite*, 4> chicks{};    // chick1 … chick4, in cycle order
  eng::Sprite* machineTop = nullptr;
  eng::Sprite* belt = nullptr;
  eng::Sprite* chain = nullptr;
  eng::Sprite* machine = nullptr;
  eng::Sprite* offButton = nullptr;
  eng::Sprite* onButton = nullptr;
  eng::Sprite* light = nullptr;
  eng::Sprite* timer = nullptr;
  eng::Sprite* timerPin = nullptr;

  std::int32_t heldEgg = 0;
  bool eggArrived = false;
  std::int32_t hatchStep = 0;
  std::int32_t timerDone = 0;
  bool finished = false;
  std::array<bool, 4> eggTaken{};  // egg1Taken … egg4Taken
  std::uint32_t handHidings = 0;
  bool handGlides = false;  // its pulse is stopped while it glides
  scenes::CarriedOnTop carried;
};
