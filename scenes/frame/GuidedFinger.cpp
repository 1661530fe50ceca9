#include "scenes/frame/GuidedFinger.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scenes {

namespace {
// Closer than this, the hand still shows the point the finger is on.
constexpr float kSamePoint = 12.0f;
// The shortest glide: even a small drag takes a few frames.
constexpr double kShortestGlide = 0.25;

float distance(eng::Vec2 a, eng::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

GuidedFinger::GuidedFinger(Send send, Look look) : send_(std::move(send)), look_(std::move(look)) {}

bool GuidedFinger::play(const Guidance& step) {
  if (busy() || !step.shown()) return false;
  at_ = step.from;
  send_(eng::TouchPhase::Began, at_);
  elapsed_ = 0;
  follows_ = step.kind == Guidance::Kind::Tap;
  to_ = step.to;
  phase_ = Phase::Holding;
  return true;
}

void GuidedFinger::glideTo(eng::Vec2 to) {
  from_ = at_;
  to_ = to;
  glideTime_ = std::max(kShortestGlide, static_cast<double>(distance(from_, to_) / kSpeed));
  elapsed_ = 0;
  phase_ = Phase::Gliding;
}

void GuidedFinger::advance(double dt) {
  if (!busy()) return;
  elapsed_ += dt;
  switch (phase_) {
    case Phase::Idle:
      return;
    case Phase::Holding:
      if (elapsed_ < kHold) return;
      if (follows_) {
        follows_ = false;
        const Guidance now = look_ ? look_() : Guidance{};
        if (now.kind == Guidance::Kind::Tap && distance(now.from, at_) > kSamePoint) to_ = now.from;
      }
      if (distance(to_, at_) > 0.0f) {
        glideTo(to_);
      } else {
        send_(eng::TouchPhase::Ended, at_);
        phase_ = Phase::Idle;
      }
      return;
    case Phase::Gliding: {
      const double k = std::min(1.0, elapsed_ / glideTime_);
      at_ = from_ + (to_ - from_) * static_cast<float>(k);
      send_(eng::TouchPhase::Moved, at_);
      if (k >= 1.0) {
        elapsed_ = 0;
        phase_ = Phase::Resting;
      }
      return;
    }
    case Phase::Resting:
      // A moment on the target before letting go, as a careful child does.
      if (elapsed_ < kHold / 2) return;
      send_(eng::TouchPhase::Ended, at_);
      phase_ = Phase::Idle;
      return;
  }
}

}  // namespace scenes
