#include "platform/access/Glove.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

enum Direction : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// Held keys start slow enough to stop on a small tool and speed up so that
// crossing the screen takes about two seconds.
constexpr float kKeyStartSpeed = 220;  // design units a second
constexpr float kKeyTopSpeed = 640;
constexpr double kKeyRampSeconds = 0.8;
// The stick's rest is never quite centred; past that it answers gently near
// the middle and quickly at the rim.
constexpr float kStickDeadZone = 0.22f;
constexpr float kStickTopSpeed = 700;

unsigned directionOf(AccessKey key) {
  switch (key) {
    case AccessKey::Left:
      return kLeft;
    case AccessKey::Right:
      return kRight;
    case AccessKey::Up:
      return kUp;
    case AccessKey::Down:
      return kDown;
    default:
      return 0;
  }
}

unsigned directionOf(PadButton button) {
  switch (button) {
    case PadButton::DpadLeft:
      return kLeft;
    case PadButton::DpadRight:
      return kRight;
    case PadButton::DpadUp:
      return kUp;
    case PadButton::DpadDown:
      return kDown;
    default:
      return 0;
  }
}

eng::Vec2 vectorOf(unsigned directions) {
  auto has = [directions](Direction d) { return (directions & d) != 0 ? 1.0f : 0.0f; };
  eng::Vec2 v{has(kRight) - has(kLeft), has(kUp) - has(kDown)};
  const float length = std::hypot(v.x, v.y);
  return length > 0 ? v * (1 / length) : v;
}

}  // namespace

bool isOneButtonPress(AccessKey key, bool repeat) {
  return !repeat && (key == AccessKey::Space || key == AccessKey::Enter);
}

bool isOneButtonPress(PadButton button) {
  return button == PadButton::A;
}

bool isBackButton(PadButton button) {
  return button == PadButton::B || button == PadButton::Back;
}

void Glove::setFingerButtons(bool on) {
  fingerButtons_ = on;
}

void Glove::setFollowsMouse(bool on) {
  followsMouse_ = on;
  // Switched off, the system's arrow is back until an arrow key or the pad
  // moves the glove again (a held finger keeps it until it lifts).
  shown_ = on || (shown_ && pressedBy_ != 0);
}

eng::Vec2 Glove::toSurface(eng::Vec2 design) const {
  return {design.x * area_.surface.width / area_.design.width,
          area_.surface.height - design.y * area_.surface.height / area_.design.height};
}

eng::Vec2 Glove::toDesign(eng::Vec2 surface) const {
  return {surface.x * area_.design.width / area_.surface.width,
          (area_.surface.height - surface.y) * area_.design.height / area_.surface.height};
}

void Glove::press(Source source, std::vector<GloveTouch>& out) {
  shown_ = true;
  const bool wasPressed = pressedBy_ != 0;
  pressedBy_ |= source;
  if (!wasPressed) out.push_back(touch(eng::TouchPhase::Began));
}

void Glove::release(Source source, std::vector<GloveTouch>& out) {
  if ((pressedBy_ & source) == 0) return;
  pressedBy_ &= ~static_cast<unsigned>(source);
  if (pressedBy_ == 0) out.push_back(touch(eng::TouchPhase::Ended));
}

void Glove::direction(unsigned& held, unsigned d, bool down) {
  if (down) {
    held |= d;
    shown_ = true;
  } else {
    held &= ~d;
  }
  if ((keyDirections_ | padDirections_) == 0) heldFor_ = 0;
}

void Glove::key(AccessKey key, bool down, bool repeat, std::vector<GloveTouch>& out) {
  if (const unsigned d = directionOf(key)) {
    if (down && repeat) return;
    direction(keyDirections_, d, down);
  } else if (key == AccessKey::Space && (fingerButtons_ || (pressedBy_ & kSpace) != 0)) {
    // A finger held when one-button mode came on still lifts with its key.
    if (!down) {
      release(kSpace, out);
    } else if (!repeat) {
      press(kSpace, out);
    }
  }
}

void Glove::padButton(PadButton button, bool down, std::vector<GloveTouch>& out) {
  if (const unsigned d = directionOf(button)) {
    direction(padDirections_, d, down);
  } else if (button == PadButton::A && (fingerButtons_ || (pressedBy_ & kPadA) != 0)) {
    if (down) {
      press(kPadA, out);
    } else {
      release(kPadA, out);
    }
  }
}

void Glove::stickX(float x) {
  stick_.x = std::clamp(x, -1.0f, 1.0f);
  if (std::hypot(stick_.x, stick_.y) > kStickDeadZone) shown_ = true;
}

void Glove::stickY(float y) {
  stick_.y = std::clamp(y, -1.0f, 1.0f);
  if (std::hypot(stick_.x, stick_.y) > kStickDeadZone) shown_ = true;
}

void Glove::padGone(std::vector<GloveTouch>& out) {
  padDirections_ = 0;
  stick_ = {};
  release(kPadA, out);
}

void Glove::pointerAt(eng::Vec2 surface, bool isTouch) {
  at_ = toDesign(surface);
  sentAt_ = toSurface(at_);
  // A finger on a touch screen needs no pointer drawn over it.
  shown_ = followsMouse_ || (shown_ && !isTouch);
}

void Glove::update(double dt, std::vector<GloveTouch>& out) {
  // A played step owns the glove until its finger lifts.
  if ((pressedBy_ & kPlayed) != 0) return;
  const unsigned held = keyDirections_ | padDirections_;
  if (held != 0) heldFor_ += dt;
  const float ramp = static_cast<float>(std::min(heldFor_ / kKeyRampSeconds, 1.0));
  eng::Vec2 velocity = vectorOf(held) * (kKeyStartSpeed + (kKeyTopSpeed - kKeyStartSpeed) * ramp);

  const float length = std::hypot(stick_.x, stick_.y);
  if (length > kStickDeadZone) {
    // Square pads reach past the rim on the diagonals.
    const float past = (std::min(length, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone);
    velocity = velocity + stick_ * (past * past * kStickTopSpeed / length);
  }
  if (velocity.x == 0 && velocity.y == 0) return;

  const float step = static_cast<float>(dt);
  at_ = {std::clamp(at_.x + velocity.x * step, 0.0f, area_.design.width),
         std::clamp(at_.y + velocity.y * step, 0.0f, area_.design.height)};
  const eng::Vec2 p = toSurface(at_);
  const eng::Vec2 rounded{std::round(p.x), std::round(p.y)};
  if (rounded.x == sentAt_.x && rounded.y == sentAt_.y) return;
  sentAt_ = rounded;
  out.push_back(touch(eng::TouchPhase::Moved));
}

GloveTouch Glove::touchAt(eng::TouchPhase phase, eng::Vec2 design) {
  at_ = {std::clamp(design.x, 0.0f, area_.design.width),
         std::clamp(design.y, 0.0f, area_.design.height)};
  sentAt_ = toSurface(at_);
  shown_ = true;
  switch (phase) {
    case eng::TouchPhase::Began:
      pressedBy_ |= kPlayed;
      return touch(eng::TouchPhase::Began);
    case eng::TouchPhase::Moved:
      return touch(eng::TouchPhase::Moved);
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      break;
  }
  pressedBy_ &= ~static_cast<unsigned>(kPlayed);
  return touch(eng::TouchPhase::Ended);
}

}  // namespace platform
