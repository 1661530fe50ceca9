#pragma once
// The flour mill: six batches of wheat tipped into the hopper, ground between
// the start and stop presses and carried as flour into the sacks, then the
// three full sacks carried to their bags at the left.
#include <memory>

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ChoreLayer.h"
#include "scenes/frame/NumberedFlags.h"

class WheatFlour : public scenes::ChoreLayer {
 public:
  using scenes::ChoreLayer::ChoreLayer;
  static constexpr const char* kClassName = "WheatFlour";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  // A held bowl or sack stays held when the finger lifts.
  void onTouchEnded(const eng::Touch& touch) override;

  // Frames `format` % 1 … `count` from the sprite-frame cache, `delay` s each.
  static eng::ActionPtr animation(const char* format, int count, float delay);
  // A 0.6 s move-to.
  static void spriteMoving(eng::Sprite* sprite, float x, float y);

  static constexpr int kBatches = 6;
  static constexpr int kSacks = 3;

 private:
  struct Batch;
  struct Sack;
  static const Batch kBatchTable[kBatches];
  static const Sack kSackTable[kSacks];
  static const Batch& batch(int k);
  eng::Sprite* sack(int n) const;
  eng::Sprite* sackFill(int n) const;
  eng::Sprite* bag(int n) const;

  // What the child may move next, in the order the chore goes; every stage
  // but the last is for one batch (or, once all are ground, one sack).
  enum class MillStage {
    WheatWaiting,  // the wheat bowl, to be carried over the hopper
    Tipping,       // the bowl tips its wheat into the hopper
    StartWaiting,  // the start button, once the wheat has run in
    Grinding,      // the millstone turns until the stop button is pressed
    FlourWaiting,  // the flour bowl, to be carried over the first sack
    Pouring,       // the flour goes into its sack and the bowls go home
    SackWaiting,   // a full sack, to be carried to its bag
    Bagged,        // every sack is in its bag
  };
  // The stage is open for batch (or sack) `number`.
  bool at(MillStage which, int number) const { return stage == which && stageNumber == number; }
  void open(MillStage next, int number = 0);

  void startPress(int k);
  void stopPress(int k);

  void wheatBowlMoving(int k, eng::Vec2 location);
  void wheatTipping(int k);
  void wheatPouring(int k);
  void startHinting(int k);
  void stopHinting(int k);
  void flourBowlMoving(int k, eng::Vec2 location);
  void longPour(int k);
  void shortPour(int k);
  void bowlsReturning(int k);
  void sackFilling(int k);
  void batchDone(int k);
  void sackMoving(int n, eng::Vec2 location);
  void bagHinting();
  // The carrying hand glides from a bowl or sack to where it goes; its
  // fingertip's ends are given.
  void wheatHinting();
  void carryHint(eng::Vec2 fromTip, eng::Vec2 toTip, double goTime, double backTime);
  void hideCarryHint();

  eng::Sprite* background = nullptr;
  eng::Sprite* sack1 = nullptr;
  eng::Sprite* sackFill1 = nullptr;
  eng::Sprite* sack2 = nullptr;
  eng::Sprite* sackFill2 = nullptr;
  eng::Sprite* sack3 = nullptr;
  eng::Sprite* sackFill3 = nullptr;
  eng::Sprite* bag1 = nullptr;
  eng::Sprite* bag2 = nullptr;
  eng::Sprite* bag3 = nullptr;
  eng::Sprite* machineBody = nullptr;
  eng::Sprite* flourFall = nullptr;
  eng::Sprite* hopper = nullptr;
  eng::Sprite* millstone = nullptr;
  eng::Sprite* startButton = nullptr;
  eng::Sprite* stopButton = nullptr;
  eng::Sprite* wheatBowl = nullptr;
  eng::Sprite* wheat = nullptr;
  eng::Sprite* wheatStream = nullptr;
  eng::Sprite* flourBowl = nullptr;
  eng::Sprite* startHand = nullptr;
  eng::Sprite* stopHand = nullptr;
  eng::Sprite* carryHand = nullptr;
  eng::Sprite* flourInBowl = nullptr;

  MillStage stage = MillStage::WheatWaiting;
  int stageNumber = 1;
  // The finger holds the bowl of the open batch, or sack n.
  bool wheatBowlHeld = false;
  bool flourBowlHeld = false;
  scenes::NumberedFlags<1, kSacks> sackSelected;
};
