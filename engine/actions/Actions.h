#pragma once
// The twelve action kinds: move-to, scale-to, scale-by, rotate-to, rotate-by,
// fade-in, fade-out, delay, sequence, repeat-forever, call step, frame animation.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

struct SpriteFrame;

// A timed action: elapsed time against a duration.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration) {}
  void start(Node& target) override;
  double step(double dt) override;
  double duration() const override { return duration_; }

 protected:
  // t in [0, 1]; called with exactly 1 at the end.
  virtual void update(double t) = 0;

 private:
  double duration_;
  double elapsed_ = 0;
};

ActionPtr moveTo(double duration, Vec2 to);
ActionPtr scaleTo(double duration, float scale);
ActionPtr scaleTo(double duration, float scaleX, float scaleY);
// Multiplies the scale at start by the factor.
ActionPtr scaleBy(double duration, float factor);
// The start angle is taken modulo 360 (keeping its sign); the turn is
// target − start, corrected once by ±360 when it exceeds 180 in size.
ActionPtr rotateTo(double duration, float degrees);
ActionPtr rotateBy(double duration, float degrees);
// To 255 and to 0, each from the opacity at start.
ActionPtr fadeIn(double duration);
ActionPtr fadeOut(double duration);
ActionPtr delayTime(double duration);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr repeatForever(ActionPtr inner);
ActionPtr sequence(std::vector<ActionPtr> steps);

// Frames shown one after another, each for `delay` seconds.
struct Animation {
  std::vector<std::shared_ptr<SpriteFrame>> frames;
  double delayPerUnit = 0.1;
};
// Runs on a Sprite; on any other node it only passes the time.
ActionPtr animate(Animation animation);

// sequence(a, b, c) without building the vector by hand.
template <class... A>
ActionPtr seq(A&&... steps) {
  std::vector<ActionPtr> v;
  v.reserve(sizeof...(steps));
  (v.push_back(std::forward<A>(steps)), ...);
  return sequence(std::move(v));
}

}  // namespace eng
