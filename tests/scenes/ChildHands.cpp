/*
 * Turns the hint that look_ returns into touches passed to send_, one phase per call of advance().
 * Watching leads through begin() to Pressing; a tap then goes straight to Resting, a drag by way
 * of Travelling and Arrived, and Resting returns to Watching. The hint is read only while
 * Watching, so a gesture under way keeps the ends begin() chose. Random draws share one seeded
 * generator, so adding or reordering a draw changes the gestures a seed gives.
 */
#include "tests/scenes/ChildHands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace scenetest {
namespace {

float length(eng::Vec2 v) {
  return std::hypot(v.x, v.y);
}

}  // namespace

ChildHands::ChildHands(std::uint32_t seed, Send send, Look look)
    : random_(seed), send_(std::move(send)), look_(std::move(look)) {}

float ChildHands::between(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

// The square root offsets the larger area of outer rings: a draw of 0.25 gives half of slop, and
// that inner half holds a quarter of the area.
eng::Vec2 ChildHands::off(eng::Vec2 p, float slop) {
  // Anywhere in the disc of that radius, evenly.
  const float r = slop * std::sqrt(between(0, 1));
  const float a = between(0, 2 * std::numbers::pi_v<float>);
  return {p.x + r * std::cos(a), p.y + r * std::sin(a)};
}

void ChildHands::begin(const platform::HintMark& hint) {
  ++gestures_;
  drag_ = hint.kind == platform::HintMark::Kind::Drag;
  at_ = start_ = off(hint.from, kPressSlop);
  end_ = drag_ ? off(hint.to, kLetGoSlop) : at_;
  send_(eng::TouchPhase::Began, at_);
  // The cast drops the fraction, giving 2 to 6 calls.
  framesLeft_ = static_cast<int>(between(2, 7));
  travelled_ = 0;
  length_ = length(end_ - start_);
  speed_ = between(150, 700);
  wobble_ = between(0, 10);
  wobbleWaves_ = between(0.5f, 3);
  phase_ = Phase::Pressing;
}

void ChildHands::advance(double dt) {
  switch (phase_) {
    case Phase::Watching: {
      const platform::HintMark now = look_();
      if (now.kind == platform::HintMark::Kind::None) {
        waited_ = 0;
        return;
      }
      // A new hint, or one that moved a long way, is looked at afresh.
      const bool same = now.kind == seen_.kind && length(now.from - seen_.from) < 30 &&
                        length(now.to - seen_.to) < 30;
      // Zero in waited_ means no look is under way, as after begin(). seen_ stays at the first
      // sighting, so slow drift adds up until it reaches 30.
      if (!same || waited_ == 0) {
        seen_ = now;
        waited_ = dt;
        reaction_ = between(0.25f, 0.9f);
        return;
      }
      waited_ += dt;
      if (waited_ >= reaction_) {
        waited_ = 0;
        begin(now);
      }
      return;
    }
    case Phase::Pressing:
      if (--framesLeft_ > 0) return;
      if (!drag_) {
        // A tap lifts where it pressed, give or take a tremble.
        send_(eng::TouchPhase::Ended, off(at_, 3));
        restLeft_ = between(0.3f, 1.0f);
        phase_ = Phase::Resting;
        return;
      }
      phase_ = Phase::Travelling;
      return;
    case Phase::Travelling: {
      // The pace swells and slackens along the way; the path sways across it.
      const float k0 = length_ > 0 ? travelled_ / length_ : 1;
      // From 0.6 of speed_ at the ends to 1.4 midway; never zero, so the drag gets there.
      const float pace = speed_ * (0.6f + 0.8f * std::sin(std::numbers::pi_v<float> * k0));
      travelled_ = std::min(length_, travelled_ + pace * static_cast<float>(dt));
      const float k = length_ > 0 ? travelled_ / length_ : 1;
      const eng::Vec2 along = start_ + (end_ - start_) * k;
      const eng::Vec2 across =
          length_ > 0 ? eng::Vec2{-(end_ - start_).y / length_, (end_ - start_).x / length_}
                      : eng::Vec2{};
      // wobbleWaves_ need not be whole: at 0.75 the sine ends on -1. The last factor removes that,
      // so the final move lands on end_.
      const float sway =
          wobble_ * std::sin(2 * std::numbers::pi_v<float> * wobbleWaves_ * k) * (k < 1 ? 1 : 0);
      at_ = along + across * sway;
      send_(eng::TouchPhase::Moved, at_);
      if (k >= 1) {
        framesLeft_ = static_cast<int>(between(1, 6));
        phase_ = Phase::Arrived;
      }
      return;
    }
    case Phase::Arrived:
      if (--framesLeft_ > 0) return;
      send_(eng::TouchPhase::Ended, at_);
      restLeft_ = between(0.3f, 1.0f);
      phase_ = Phase::Resting;
      return;
    case Phase::Resting:
      restLeft_ -= dt;
      if (restLeft_ <= 0) phase_ = Phase::Watching;
      return;
  }
}

}  // namespace scenetest
