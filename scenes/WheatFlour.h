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

  bool wheatBowlGate(int k) const;
  bool flourBowlGate(int k) const;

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

  scenes::NumberedFlags<1, kSacks> sackSelected;
  // Batch 6 sets the flag of batch 5 again: nothing waits for a seventh.
  scenes::NumberedFlags<1, 5> flourPoured;
  scenes::NumberedFlags<2, kBatches> machineStopped;
  scenes::NumberedFlags<1, kBatches> startArmed;
  scenes::NumberedFlags<1, kBatches> stopArmed;
  // 0 before the first batch, k while held for batch k, kReached after.
  int wheatBowlState = 0;
  int flourBowlState = 0;
  // The step that is open: k once batch k is poured, 4 + n while sack n may
  // be carried, kLocked while the mill works.
  int stage = 0;
  // k − 1 once the mill is stopped in batch k (from batch 2), kLocked once
  // that batch's flour reaches the sack.
  int machineCount = 0;
  bool firstBatchStopped = false;
  // Every batch is ground and poured: only now are the sacks carried.
  bool millDone = false;
};
