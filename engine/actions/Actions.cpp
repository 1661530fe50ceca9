/*
 * Changes node properties over time through action objects that the factory functions build and
 * return as owning pointers. A timed action turns elapsed time into a fraction for its update,
 * while sequences and loops hand the time a finished child did not use to whatever runs next.
 * start must come before step, because it binds the target, reads start values and notes the
 * node's stop serial. Starting an action again resets it, which is how a loop replays the same
 * objects.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {
// Frame times are binary fractions; a step that ends within a nanosecond of
// the duration has ended, so a 0.6 s loop at 60 frames a second is 36 frames.
constexpr double kEpsilon = 1e-9;

template <class T>
float lerp(T a, T b, double t) {
  return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
}

class MoveTo : public IntervalAction {
 public:
  MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
  void start(Node& n) override {
    IntervalAction::start(n);
    // Read at start, not at construction, so a move later in a sequence begins where the earlier
    // steps left the node.
    from_ = n.getPosition();
  }

 protected:
  void update(double t) override {
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
  }

 private:
  Vec2 to_, from_;
};

class ScaleTo : public IntervalAction {
 public:
  ScaleTo(double d, float sx, float sy, bool by)
      : IntervalAction(d), endX_(sx), endY_(sy), by_(by) {}
  void start(Node& n) override {
    IntervalAction::start(n);
    startX_ = n.getScaleX();
    startY_ = n.getScaleY();
    // With by_ the end values are factors: scale 2 with factor 1.5 ends at 3. The product is taken
    // anew at each start, so the growth compounds inside a loop.
    toX_ = by_ ? startX_ * endX_ : endX_;
    toY_ = by_ ? startY_ * endY_ : endY_;
  }

 protected:
  void update(double t) override {
    target_->setScaleX(lerp(startX_, toX_, t));
    target_->setScaleY(lerp(startY_, toY_, t));
  }

 private:
  float endX_, endY_;
  bool by_;
  float startX_ = 1, startY_ = 1, toX_ = 1, toY_ = 1;
};

class RotateTo : public IntervalAction {
 public:
  RotateTo(double d, float deg, bool by) : IntervalAction(d), deg_(deg), by_(by) {}
  void start(Node& n) override {
    IntervalAction::start(n);
    if (by_) {
      // No wrapping here, so a turn by 720 really makes two full turns.
      start_ = n.getRotation();
      delta_ = deg_;
      return;
    }
    start_ = std::fmod(n.getRotation(), 360.0f);  // keeps the sign
    delta_ = deg_ - start_;
    // Takes the short way round: from 350 to 10 the difference is -340, which becomes +20, so the
    // node ends at 370, the same direction as 10.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
  }

 protected:
  void update(double t) override { target_->setRotation(lerp(start_, start_ + delta_, t)); }

 private:
  float deg_;
  bool by_;
  float start_ = 0, delta_ = 0;
};

class FadeTo : public IntervalAction {
 public:
  FadeTo(double d, int to) : IntervalAction(d), to_(to) {}
  void start(Node& n) override {
    IntervalAction::start(n);
    from_ = n.getOpacity();
  }

 protected:
  // Opacity is an integer: each value is truncated, not rounded.
  void update(double t) override { target_->setOpacity(static_cast<int>(lerp(from_, to_, t))); }

 private:
  int to_;
  int from_ = 255;
};

class DelayTime : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;

 protected:
  void update(double) override {}
};

class CallFunc : public Action {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  double step(double dt) override {
    // Set before the callback, so the state is already final if the callback stops the node's
    // actions. The step takes no time: all of dt goes on.
    done_ = true;
    if (fn_) fn_();
    return dt;
  }

 private:
  std::function<void()> fn_;
};

// Runs its children in order and starts each only when the one before has finished, so start
// values reflect what the earlier steps did.
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
  void start(Node& n) override {
    Action::start(n);
    index_ = 0;
    if (!steps_.empty()) steps_[0]->start(n);
  }
  // With steps of 0.1 s and 0.3 s and a dt of 0.15, the first finishes with 0.05 left, and the
  // second starts and advances by 0.05 in the same pass. An empty sequence is done at once and
  // returns all of dt.
  double step(double dt) override {
    double remaining = dt;
    while (index_ < steps_.size()) {
      Action& current = *steps_[index_];
      const double left = current.step(remaining);
      if (isStopped()) return 0;  // a call step stopped us: touch nothing more
      if (!current.isDone()) return 0;
      remaining = left;
      if (++index_ < steps_.size()) steps_[index_]->start(*target_);
    }
    done_ = true;
    return remaining;
  }
  double duration() const override {
    // One endless child makes the whole endless (-1). A sequence of call steps alone adds up to 0,
    // which RepeatForever uses to recognise an instant loop.
    double total = 0;
    for (const auto& s : steps_) {
      if (s->duration() < 0) return -1;
      total += s->duration();
    }
    return total;
  }

 private:
  std::vector<ActionPtr> steps_;
  std::size_t index_ = 0;
};

// Never sets done_, so a step placed after it in a sequence is not reached.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
  void start(Node& n) override {
    Action::start(n);
    inner_->start(n);
  }
  double step(double dt) override {
    double remaining = dt;
    // A loop of zero length would spin for ever within one frame: once a frame.
    const bool instant = inner_->duration() <= 0;
    // The next cycle starts in the same update, even with no time left over,
    // so its first value shows at the exact boundary. The cap only guards
    // against loops of a few nanoseconds.
    for (int cycles = 0; cycles < 1000; ++cycles) {
      // A 0.5 s child given a dt of 1.2 finishes twice and enters its third cycle with 0.2.
      const double left = inner_->step(remaining);
      if (isStopped() || !inner_->isDone()) return 0;
      // Must follow the stop check: start copies the node's current serial, so a child restarted
      // after a stop would no longer look stopped.
      inner_->start(*target_);
      if (instant) return 0;
      remaining = left;
    }
    return 0;
  }
  double duration() const override { return -1; }

 private:
  ActionPtr inner_;
};

class Animate : public IntervalAction {
 public:
  // The base is initialised before anim_, so the duration is read from the animation before it is
  // moved away.
  explicit Animate(Animation a)
      : IntervalAction(a.delayPerUnit * static_cast<double>(a.frames.size())),
        anim_(std::move(a)) {}
  void start(Node& n) override {
    IntervalAction::start(n);
    // Matches no index, so each replay sets its first frame again even if something else changed
    // the sprite meanwhile.
    shown_ = static_cast<std::size_t>(-1);
  }

 protected:
  void update(double t) override {
    if (anim_.frames.empty()) return;
    const auto n = anim_.frames.size();
    // With four frames, t = 0.5 gives index 2. The epsilon keeps a product such as 1.9999999999
    // from showing the earlier frame, and min holds t = 1 on the last one.
    const auto i = std::min(n - 1, static_cast<std::size_t>(t * static_cast<double>(n) + kEpsilon));
    if (i == shown_) return;
    shown_ = i;
    // A null frame leaves the previous picture up but still takes its share of the time.
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && anim_.frames[i]) {
      sprite->setSpriteFrame(*anim_.frames[i]);
    }
  }

 private:
  Animation anim_;
  std::size_t shown_ = static_cast<std::size_t>(-1);
};
}  // namespace

// stopped_ is not cleared, so an action marked as stopped stays so even when started again.
void Action::start(Node& target) {
  target_ = &target;
  stopSerial_ = target.stopSerial();
  done_ = false;
}

// Two ways to be stopped: the action's own flag, or a node serial that has moved on since start.
// Before start there is no target and only the flag counts.
bool Action::isStopped() const {
  return stopped_ || (target_ && target_->stopSerial() != stopSerial_);
}

void IntervalAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
}

// A 0.25 s action stepped by 0.1 gets update(0.4), update(0.8) and update(1.0), then returns 0.05.
// A duration of 0 finishes in the first step and returns all of dt.
double IntervalAction::step(double dt) {
  elapsed_ += dt;
  if (elapsed_ + kEpsilon >= duration_) {
    update(1.0);
    done_ = true;
    // The epsilon can accept a time just short of the duration, which would make the leftover
    // slightly negative.
    return std::max(0.0, elapsed_ - duration_);
  }
  update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
  return 0;
}

ActionPtr moveTo(double d, Vec2 to) {
  return std::make_unique<MoveTo>(d, to);
}
ActionPtr scaleTo(double d, float s) {
  return std::make_unique<ScaleTo>(d, s, s, false);
}
ActionPtr scaleTo(double d, float sx, float sy) {
  return std::make_unique<ScaleTo>(d, sx, sy, false);
}
ActionPtr scaleBy(double d, float f) {
  return std::make_unique<ScaleTo>(d, f, f, true);
}
ActionPtr rotateTo(double d, float deg) {
  return std::make_unique<RotateTo>(d, deg, false);
}
ActionPtr rotateBy(double d, float deg) {
  return std::make_unique<RotateTo>(d, deg, true);
}
// A node already at 255 shows no change, so its opacity must be lowered before this starts.
ActionPtr fadeIn(double d) {
  return std::make_unique<FadeTo>(d, 255);
}
ActionPtr fadeOut(double d) {
  return std::make_unique<FadeTo>(d, 0);
}
ActionPtr delayTime(double d) {
  return std::make_unique<DelayTime>(d);
}
ActionPtr callFunc(std::function<void()> fn) {
  return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr repeatForever(ActionPtr inner) {
  return std::make_unique<RepeatForever>(std::move(inner));
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
  return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr animate(Animation a) {
  return std::make_unique<Animate>(std::move(a));
}

}  // namespace eng
