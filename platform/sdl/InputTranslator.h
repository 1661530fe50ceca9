#pragma once
// SDL's events as the engine's single finger and key releases.
//
// SDL reports every touch twice, as a finger and as a synthetic mouse (and can
// report the mouse as a touch). The mouse form is the one path taken: it
// covers the real mouse and the first finger alike, so every finger event is
// a duplicate and is dropped before anyone, overlays included, sees it.
#include <SDL.h>

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace platform {

// The one finger's touch id.
inline constexpr int kPointerTouchId = 0;

class InputTranslator {
 public:
  InputTranslator();  // makes sure SDL turns touches into mouse events

  static bool isDuplicate(const SDL_Event& event);
  // Where a pointer event happens, in window points with the origin top left,
  // kept inside the event's window.
  static std::optional<eng::Vec2> location(const SDL_Event& event);

  // Queues what the event means to the game; true when something was queued.
  // A release without its press (an overlay took the press) is not passed on.
  bool translate(const SDL_Event& event, eng::EventDispatcher& dispatcher);
  // Cancels a press still held (the window went away under the finger).
  void cancelHeld(eng::EventDispatcher& dispatcher);
  bool isHeld() const { return held_; }

 private:
  void queue(eng::TouchPhase phase, eng::Vec2 at, eng::EventDispatcher& dispatcher);

  bool held_ = false;
  eng::Vec2 lastAt_;
};

}  // namespace platform
