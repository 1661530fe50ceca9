#include "platform/sdl/InputTranslator.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace platform {

InputTranslator::InputTranslator() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
}

bool InputTranslator::isDuplicate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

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
  touch.locationInView = at;
  dispatcher.queueTouch(phase, touch);
  lastAt_ = at;
}

bool InputTranslator::translate(const SDL_Event& event, eng::EventDispatcher& dispatcher) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      // A press whose release never came (it went to an overlay) ends first.
      if (held_) queue(eng::TouchPhase::Cancelled, lastAt_, dispatcher);
      held_ = true;
      queue(eng::TouchPhase::Began, *location(event), dispatcher);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (!held_) return false;
      queue(eng::TouchPhase::Moved, *location(event), dispatcher);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !held_) return false;
      held_ = false;
      queue(eng::TouchPhase::Ended, *location(event), dispatcher);
      return true;
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
      dispatcher.queueKeyRelease(back ? eng::kKeyBack : static_cast<eng::KeyCode>(key));
      return true;
    }
    default:
      return false;
  }
}

void InputTranslator::cancelHeld(eng::EventDispatcher& dispatcher) {
  if (!held_) return;
  held_ = false;
  queue(eng::TouchPhase::Cancelled, lastAt_, dispatcher);
}

}  // namespace platform
