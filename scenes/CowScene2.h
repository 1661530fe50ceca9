#pragma once
// Watering, feeding and milking the cow: carry the tub to its mouth, feed it
// the grass from the trough, squeeze the teats until the bucket is full, pour
// the pail into the milk can and put the lid on.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/ChoreLayer.h"

class CowScene2 : public scenes::ChoreLayer {
 public:
  using scenes::ChoreLayer::ChoreLayer;
  static constexpr const char* kClassName = "CowScene2";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  // Offers a squeeze (a point in layer space) to the first idle teat under it.
  void milking(eng::Vec2 location);
  // Counts one accepted squeeze into the bucket.
  void milkSetting();

 private:
  // The held thing follows the finger and lands once it covers its target:
  // the tub at the mouth, the grass eaten bite by bite, the pail over the
  // can, the lid on it.
  void tubMoving(eng::Vec2 location);
  void grassMoving(eng::Vec2 location);
  void pailMoving(eng::Vec2 location);
  void lidMoving(eng::Vec2 location);
  // The cow chews at its own pace while the grass is at its mouth, held or
  // let go there, moving or still.
  void chewing(float elapsed);
  void grassEatenUp();
  // The grass's picture at full size where it is, whatever it has shrunk to:
  // a small bunch is still taken, and still eaten, by a finger's width.
  eng::Rect grassReach() const;
  bool grassAtMouth() const;
  // The hand shows the drag: its fingertip glides from the thing (`fromTip`)
  // to where letting go lands it (`toTip`).
  void showCarry(eng::Vec2 fromTip, eng::Vec2 toTip);
  void showGrassCarry();
  // The chore's steps in their order; each opens once the one before is done.
  enum class CowStep {
    Watering,  // the tub, to the cow's mouth
    Drinking,  // the cow drinks and the tub goes home
    Feeding,   // the grass, to the mouth, eaten bite by bite
    Milking,   // squeezes on the teats fill the bucket
    Pouring,   // the full pail, over the can
    Emptying,  // the milk runs into the can: nothing answers
    Closing,   // the lid, onto the can
    Done,
  };
  // What the finger carries: one thing at most, the one of the open step.
  enum class Held { Nothing, Tub, Grass, Pail, Lid };

  // Steps only go forward: a step reached twice stays where it is.
  void reach(CowStep next);
  // Points the hand's fingertip at `tip` on the next action pass, while
  // `thing` is carried still.
  void pointHandLater(eng::Vec2 tip, Held thing);
  // The lid nudges towards the can and back, inviting the child.
  void startLidWiggle();

  eng::Sprite* sky = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* cow = nullptr;
  eng::Sprite* frontTube = nullptr;
  eng::Sprite* backTube = nullptr;
  eng::Sprite* frontTubeTop = nullptr;
  eng::Sprite* tub = nullptr;
  eng::Sprite* water = nullptr;
  eng::Sprite* grass = nullptr;
  eng::Sprite* milkCan = nullptr;
  eng::Sprite* bucket = nullptr;
  eng::Sprite* milk = nullptr;
  eng::Sprite* bucketBack = nullptr;
  eng::Sprite* bucketFront = nullptr;
  eng::Sprite* pail = nullptr;
  eng::Sprite* lid = nullptr;
  eng::Sprite* milkStream1 = nullptr;
  eng::Sprite* milkStream2 = nullptr;
  eng::Sprite* milkStream3 = nullptr;
  eng::Sprite* pourStream = nullptr;
  eng::Sprite* teatZone1 = nullptr;
  eng::Sprite* teatZone2 = nullptr;
  eng::Sprite* teatZone3 = nullptr;
  eng::Sprite* mouthZone = nullptr;
  eng::Sprite* canTopZone = nullptr;
  // Where the grass lies in the trough (the yard's space).
  eng::Vec2 grassHome;

  CowStep step = CowStep::Watering;
  Held held = Held::Nothing;
  int squeezeCount = 0;
  // Time towards the next bite while the grass is at the mouth.
  float chewed = 0;

  scenes::CarriedOnTop carried;
};
