#pragma once
// A player with a small child's hands. It sees only the hint (what the trace
// writes of it) and reads it literally: a resting hand is a tap (press, lift a
// few frames later), a gliding hand is a drag from where the glide starts to
// where it ends, let go on arrival. It never follows a hand that moves on
// while its finger is down. Every press and let-go lands a random distance
// off the hinted point, the path wobbles and the speed varies; it waits a
// moment before it acts on a new hint, and waits while nothing is shown.
#include <cstdint>
#include <functional>
#include <random>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "platform/headless/HintMark.h"

namespace scenetest {

class ChildHands {
 public:
  using Send = std::function<void(eng::TouchPhase, eng::Vec2)>;
  using Look = std::function<platform::HintMark()>;

  // How far off the hinted point a press and a let-go land, at most: a
  // finger's width for the let-go, a little less where it takes a thing.
  static constexpr float kPressSlop = 16.0f;
  static constexpr float kLetGoSlop = 24.0f;

  ChildHands(std::uint32_t seed, Send send, Look look);

  // Once a frame, before the frame delivers input; sends at most one touch.
  void advance(double dt);
  int gestures() const { return gestures_; }

 private:
  enum class Phase { Watching, Pressing, Travelling, Arrived, Resting };

  float between(float lo, float hi);
  eng::Vec2 off(eng::Vec2 p, float slop);
  void begin(const platform::HintMark& hint);

  std::mt19937 random_;
  Send send_;
  Look look_;
  Phase phase_ = Phase::Watching;
  platform::HintMark seen_;  // the hint being looked at before acting
  double waited_ = 0;        // how long it has been looked at
  double reaction_ = 0;      // how long this child looks before acting
  bool drag_ = false;
  eng::Vec2 at_, start_, end_;
  float travelled_ = 0, length_ = 0;
  float speed_ = 0, wobble_ = 0, wobbleWaves_ = 0;
  int framesLeft_ = 0;
  double restLeft_ = 0;
  int gestures_ = 0;
};

}  // namespace scenetest
