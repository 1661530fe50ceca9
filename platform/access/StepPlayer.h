#pragma once
// One-button mode as the platforms see it. The game knows what the running
// scene shows as its next step and plays it as a finger would; a platform
// says when the one button is pressed, moves the step on once a frame, and
// carries the finger's touches into its own input like any other finger's.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace platform {

class StepPlayer {
 public:
  // One touch of the playing finger, in design units (origin bottom left).
  using Send = std::function<void(eng::TouchPhase, eng::Vec2)>;

  virtual ~StepPlayer() = default;
  // Where the finger's touches go from now on.
  virtual void sendTo(Send send) = 0;
  // The one button: starts the step shown now. False, and nothing happens,
  // while a step still plays or when no step is shown.
  virtual bool press() = 0;
  // Once a frame, before the frame delivers input.
  virtual void advance(double dt) = 0;
};

}  // namespace platform
