#pragma once
// One-button mode's player: a press plays the step the running scene shows
// (the hand's tap or glide, or what pulses), at a child's pace, as touches
// the platform carries into its ordinary input. A press while a step plays,
// or when nothing is shown, does nothing.
#include <utility>

#include "platform/access/StepPlayer.h"
#include "scenes/frame/GuidedFinger.h"

namespace app {

class OneButtonPlayer : public platform::StepPlayer {
 public:
  OneButtonPlayer();

  void sendTo(Send send) override { send_ = std::move(send); }
  bool press() override;
  void advance(double dt) override { finger_.advance(dt); }
  bool busy() const { return finger_.busy(); }

 private:
  Send send_;
  scenes::GuidedFinger finger_;
};

}  // namespace app
