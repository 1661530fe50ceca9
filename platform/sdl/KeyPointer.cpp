#include "platform/sdl/KeyPointer.h"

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

template <class Code>
struct Arrow {
  Code code;
  Direction direction;
};
constexpr Arrow<SDL_Keycode> kArrowKeys[] = {
    {SDLK_LEFT, kLeft}, {SDLK_RIGHT, kRight}, {SDLK_UP, kUp}, {SDLK_DOWN, kDown}};
constexpr Arrow<Uint8> kPadArrows[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft},
                                       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
                                       {SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},
                                       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown}};

// The direction the key or button stands for; 0 for any other.
template <class Code, std::size_t N>
unsigned directionOf(const Arrow<Code> (&arrows)[N], Code code) {
  for (const Arrow<Code>& a : arrows) {
    if (a.code == code) return a.direction;
  }
  return 0;
}

eng::Vec2 vectorOf(unsigned directions) {
  auto has = [directions](Direction d) { return (directions & d) != 0 ? 1.0f : 0.0f; };
  eng::Vec2 v{has(kRight) - has(kLeft), has(kUp) - has(kDown)};
  const float length = std::hypot(v.x, v.y);
  return length > 0 ? v * (1 / length) : v;
}

float stickValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void KeyPointer::setFingerButtons(bool on) {
  fingerButtons_ = on;
}

void KeyPointer::setFollowsMouse(bool on) {
  followsMouse_ = on;
  // Switched off, the system's arrow is back until an arrow key or the pad
  // moves the glove again (a held finger keeps it until it lifts).
  shown_ = on || (shown_ && pressedBy_ != 0);
}

eng::Vec2 KeyPointer::toPoints(eng::Vec2 design) const {
  return {design.x * frame_.points.width / frame_.design.width,
          frame_.points.height - design.y * frame_.points.height / frame_.design.height};
}

eng::Vec2 KeyPointer::toDesign(eng::Vec2 points) const {
  return {points.x * frame_.design.width / frame_.points.width,
          (frame_.points.height - points.y) * frame_.design.height / frame_.points.height};
}

SDL_Event KeyPointer::mouseEvent(Uint32 type) const {
  const eng::Vec2 p = toPoints(at_);
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = SDL_GetTicks();
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = frame_.windowId;
    e.motion.which = kKeyPointerMouseId;
    e.motion.state = pressedBy_ != 0 ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<Sint32>(std::lround(p.x));
    e.motion.y = static_cast<Sint32>(std::lround(p.y));
  } else {
    e.button.windowID = frame_.windowId;
    e.button.which = kKeyPointerMouseId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(p.x));
    e.button.y = static_cast<Sint32>(std::lround(p.y));
  }
  return e;
}

void KeyPointer::press(Source source, std::vector<SDL_Event>& out) {
  shown_ = true;
  const bool wasPressed = pressedBy_ != 0;
  pressedBy_ |= source;
  if (!wasPressed) out.push_back(mouseEvent(SDL_MOUSEBUTTONDOWN));
}

void KeyPointer::release(Source source, std::vector<SDL_Event>& out) {
  if ((pressedBy_ & source) == 0) return;
  pressedBy_ &= ~static_cast<unsigned>(source);
  if (pressedBy_ == 0) out.push_back(mouseEvent(SDL_MOUSEBUTTONUP));
}

void KeyPointer::observe(const SDL_Event& event, std::vector<SDL_Event>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode key = event.key.keysym.sym;
      if (const unsigned d = directionOf(kArrowKeys, key)) {
        if (down) {
          if (event.key.repeat != 0) return;
          keyDirections_ |= d;
          shown_ = true;
        } else {
          keyDirections_ &= ~d;
        }
        if ((keyDirections_ | padDirections_) == 0) heldFor_ = 0;
      } else if (key == SDLK_SPACE && (fingerButtons_ || (pressedBy_ & kSpace) != 0)) {
        // A finger held when one-button mode came on still lifts with its key.
        if (!down) {
          release(kSpace, out);
        } else if (event.key.repeat == 0) {
          press(kSpace, out);
        }
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const Uint8 button = event.cbutton.button;
      if (const unsigned d = directionOf(kPadArrows, button)) {
        padDirections_ = down ? padDirections_ | d : padDirections_ & ~d;
        if (down) shown_ = true;
        if ((keyDirections_ | padDirections_) == 0) heldFor_ = 0;
      } else if (button == SDL_CONTROLLER_BUTTON_A &&
                 (fingerButtons_ || (pressedBy_ & kPadA) != 0)) {
        if (down) {
          press(kPadA, out);
        } else {
          release(kPadA, out);
        }
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick_.x = stickValue(event.caxis.value);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick_.y = -stickValue(event.caxis.value);  // the pad's y points down
      } else {
        return;
      }
      if (std::hypot(stick_.x, stick_.y) > kStickDeadZone) shown_ = true;
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out lets go of all it held.
      padDirections_ = 0;
      stick_ = {};
      release(kPadA, out);
      return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN: {
      const bool motion = event.type == SDL_MOUSEMOTION;
      const Uint32 which = motion ? event.motion.which : event.button.which;
      if (which == kKeyPointerMouseId) return;
      // One pointer on the screen: it goes where the mouse or the finger goes.
      const int x = motion ? event.motion.x : event.button.x;
      const int y = motion ? event.motion.y : event.button.y;
      at_ = toDesign({static_cast<float>(x), static_cast<float>(y)});
      sentAt_ = toPoints(at_);
      // A finger on a touch screen needs no pointer drawn over it.
      shown_ = followsMouse_ || (shown_ && which != SDL_TOUCH_MOUSEID);
      return;
    }
    default:
      return;
  }
}

void KeyPointer::update(double dt, std::vector<SDL_Event>& out) {
  // A played step owns the pointer until its finger lifts.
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
  at_ = {std::clamp(at_.x + velocity.x * step, 0.0f, frame_.design.width),
         std::clamp(at_.y + velocity.y * step, 0.0f, frame_.design.height)};
  const eng::Vec2 p = toPoints(at_);
  const eng::Vec2 rounded{std::round(p.x), std::round(p.y)};
  if (rounded.x == sentAt_.x && rounded.y == sentAt_.y) return;
  sentAt_ = rounded;
  out.push_back(mouseEvent(SDL_MOUSEMOTION));
}

SDL_Event KeyPointer::touchAt(eng::TouchPhase phase, eng::Vec2 design) {
  at_ = {std::clamp(design.x, 0.0f, frame_.design.width),
         std::clamp(design.y, 0.0f, frame_.design.height)};
  sentAt_ = toPoints(at_);
  shown_ = true;
  switch (phase) {
    case eng::TouchPhase::Began:
      pressedBy_ |= kPlayed;
      return mouseEvent(SDL_MOUSEBUTTONDOWN);
    case eng::TouchPhase::Moved:
      return mouseEvent(SDL_MOUSEMOTION);
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      break;
  }
  pressedBy_ &= ~static_cast<unsigned>(kPlayed);
  return mouseEvent(SDL_MOUSEBUTTONUP);
}

bool isOneButtonPress(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keycode key = event.key.keysym.sym;
    return event.key.repeat == 0 &&
           (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER);
  }
  return event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_A;
}

}  // namespace platform
