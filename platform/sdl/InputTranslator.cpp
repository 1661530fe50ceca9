/*
 * Reduces SDL's finger and mouse events to one pointer, then queues that pointer and key releases
 * as engine input. pointerEvent() drops twins and rewrites a finger as a left-button mouse event,
 * location() reads the point from that mouse form, and translate() queues it at a point already
 * converted to design units. Two states run side by side: holder_ says which device has the
 * pointer, held_ whether the game was given a press. They can differ, because a press taken by an
 * overlay passes pointerEvent() but does not reach translate().
 */
#include "platform/sdl/InputTranslator.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace platform {

InputTranslator::InputTranslator() {
  // This stops only the mouse events SDL itself makes; the X server's echo looks like a real mouse
  // and is caught by time in pointerEvent().
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void InputTranslator::setFallbackWindowSize(int width, int height) {
  fallbackWidth_ = width;
  fallbackHeight_ = height;
}

SDL_Event leftMouseEvent(Uint32 type, Uint32 windowId, Uint32 which, int x, int y,
                         Uint32 timestamp) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so only the member matching the type is filled. In a motion, state is a
  // mask of held buttons; in a button event it is pressed or released.
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.timestamp = timestamp;
    e.motion.windowID = windowId;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.type = type;
    e.button.timestamp = timestamp;
    e.button.windowID = windowId;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event InputTranslator::fingerAsMouse(const SDL_Event& finger, Uint32 type) const {
  // The fallback size stays in use when the event names no window or its window no longer exists.
  int w = fallbackWidth_;
  int h = fallbackHeight_;
  if (SDL_Window* window =
          finger.tfinger.windowID != 0 ? SDL_GetWindowFromID(finger.tfinger.windowID) : nullptr) {
    SDL_GetWindowSize(window, &w, &h);
  }
  // SDL gives finger positions as fractions of the window, so (0.25, 0.5) in a 960 by 640 window
  // becomes (240, 320).
  const int x = static_cast<int>(std::lround(finger.tfinger.x * static_cast<float>(w)));
  const int y = static_cast<int>(std::lround(finger.tfinger.y * static_cast<float>(h)));
  return leftMouseEvent(type, finger.tfinger.windowID, kFingerMouseId, x, y,
                        finger.tfinger.timestamp);
}

std::optional<SDL_Event> InputTranslator::pointerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // the mouse, again
      // Noted before any finger is refused, so an ignored second finger's echo is dropped too.
      touched_ = true;
      lastTouchMs_ = f.timestamp;
      const bool ours = holder_ == Holder::Finger && f.touchId == device_ && f.fingerId == finger_;
      if (event.type == SDL_FINGERDOWN) {
        // A mouse with its left button down blocks a finger as well. The refused finger's ids are
        // not stored, so its motion and release fail the test for ours below.
        if (holder_ != Holder::Nobody) return std::nullopt;  // a second finger
        holder_ = Holder::Finger;
        device_ = f.touchId;
        finger_ = f.fingerId;
        return fingerAsMouse(event, SDL_MOUSEBUTTONDOWN);
      }
      if (!ours) return std::nullopt;
      if (event.type == SDL_FINGERMOTION) return fingerAsMouse(event, SDL_MOUSEMOTION);
      // Only a new finger down can take the pointer now; one still resting on the screen does not
      // inherit it.
      holder_ = Holder::Nobody;
      return fingerAsMouse(event, SDL_MOUSEBUTTONUP);
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool motion = event.type == SDL_MOUSEMOTION;
      const Uint32 which = motion ? event.motion.which : event.button.which;
      const Uint32 when = motion ? event.motion.timestamp : event.button.timestamp;
      if (which == SDL_TOUCH_MOUSEID || holder_ == Holder::Finger) return std::nullopt;
      // After a touch at 1000 ms, a mouse event at 1399 is dropped and one at 1400 passes. Without
      // touched_, the initial zero would swallow real mouse events in the first 400 ms.
      if (touched_ && when - lastTouchMs_ < kTouchEchoMs) return std::nullopt;
      // Motion and the other buttons pass through without changing who holds the pointer.
      if (!motion && event.button.button == SDL_BUTTON_LEFT) {
        holder_ = event.type == SDL_MOUSEBUTTONDOWN ? Holder::Mouse : Holder::Nobody;
      }
      return event;
    }
    default:
      return event;
  }
}

// Reads only the mouse form, so a finger must go through pointerEvent() first; a raw finger event
// gives nothing.
std::optional<eng::Vec2> InputTranslator::location(const SDL_Event& event) {
  int x = 0;
  int y = 0;
  Uint32 windowId = 0;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      x = event.button.x;
      y = event.button.y;
      windowId = event.button.windowID;
      break;
    case SDL_MOUSEMOTION:
      x = event.motion.x;
      y = event.motion.y;
      windowId = event.motion.windowID;
      break;
    default:
      return std::nullopt;
  }
  // While the button is held SDL follows the mouse past the window's edges. A
  // finger cannot leave the screen, and whatever a scene lets go of out there
  // could never be picked up again: the point stops at the window's edge.
  if (SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Without a usable size the point is left as it is. Otherwise, in a window 960 wide, x = 1000
    // becomes 960 and x = -5 becomes 0.
    if (w > 0 && h > 0) {
      x = std::clamp(x, 0, w);
      y = std::clamp(y, 0, h);
    }
  }
  return eng::Vec2{static_cast<float>(x), static_cast<float>(y)};
}

void InputTranslator::queue(eng::TouchPhase phase, eng::Vec2 at, eng::EventDispatcher& dispatcher) {
  eng::Touch touch;
  touch.id = kPointerTouchId;
  touch.location = at;
  dispatcher.queueTouch(phase, touch);
  // Kept because a cancel has no position of its own and is queued at the last point the game was
  // told.
  lastAt_ = at;
}

bool InputTranslator::translate(const SDL_Event& event, eng::Vec2 at,
                                eng::EventDispatcher& dispatcher) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      // A press whose release never came (it went to an overlay) ends first.
      if (held_) queue(eng::TouchPhase::Cancelled, lastAt_, dispatcher);
      held_ = true;
      queue(eng::TouchPhase::Began, at, dispatcher);
      return true;
    }
    case SDL_MOUSEMOTION:
      // Motion with no press held is hovering, which the game is not told about.
      if (!held_) return false;
      queue(eng::TouchPhase::Moved, at, dispatcher);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !held_) return false;
      held_ = false;
      queue(eng::TouchPhase::Ended, at, dispatcher);
      return true;
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
      // Escape and the system's back key become the same engine key; any other keycode is passed
      // on by its SDL value.
      dispatcher.queueKeyRelease(back ? eng::kKeyBack : static_cast<eng::KeyCode>(key));
      return true;
    }
    default:
      return false;
  }
}

void InputTranslator::cancelHeld(eng::EventDispatcher& dispatcher) {
  // Freed before the early return: a press that an overlay took leaves holder_ set while held_ is
  // false, and a finger left as holder would keep every mouse event and new finger out.
  holder_ = Holder::Nobody;
  if (!held_) return;
  held_ = false;
  queue(eng::TouchPhase::Cancelled, lastAt_, dispatcher);
}

}  // namespace platform
