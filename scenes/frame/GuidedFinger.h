#pragma once
// A finger that does what the hint shows, at a child's pace, through the
// ordinary touch path: down on the thing, a visible glide along the hint's
// path one move a frame, up on the target. A hand that rests is touched and
// held a moment; if the hand then moves on to show where the held thing goes
// (as it does while a bag, an egg or a tool is held), the finger follows it
// there before it lets go, as a child following the hand literally does.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "scenes/frame/Guidance.h"

namespace scenes {

class GuidedFinger {
 public:
  // Queues one touch of the finger, in design units of the scene (origin
  // bottom left); each caller turns it into its own input (test, runner,
  // window).
  using Send = std::function<void(eng::TouchPhase, eng::Vec2)>;
  // What the scene shows now, asked once while a touched hand is held.
  using Look = std::function<Guidance()>;

  static constexpr double kHold = 0.35;    // how long a touch rests before it goes on
  static constexpr float kSpeed = 480.0f;  // design units a second along a glide

  GuidedFinger(Send send, Look look);

  // Starts playing `step`. False, and nothing happens, while a step still
  // plays or when `step` shows nothing.
  bool play(const Guidance& step);
  // Advances the gesture by `dt` seconds, sending at most one touch; call it
  // once a frame, before the frame delivers input.
  void advance(double dt);
  bool busy() const { return phase_ != Phase::Idle; }

 private:
  enum class Phase { Idle, Holding, Gliding, Resting };

  void glideTo(eng::Vec2 to);

  Send send_;
  Look look_;
  Phase phase_ = Phase::Idle;
  bool follows_ = false;  // a tap that may still follow the hand
  eng::Vec2 at_;          // where the finger is
  eng::Vec2 from_, to_;   // the glide under way
  double glideTime_ = 0;
  double elapsed_ = 0;
};

}  // namespace scenes
