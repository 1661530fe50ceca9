#pragma once
// SDL's events as the engine's single finger and key releases.
//
// A touch screen's finger and the mouse are both the one finger. A touch can
// arrive twice: as SDL's finger and again as a mouse that SDL (its
// touch-mouse hint) or the X server (pointer emulation) makes of it; SDL can
// also make a touch of the mouse. The finger events are taken directly (the
// first finger only) and every twin is dropped, so each tap arrives once
// whatever the environment sets. pointerEvent() puts a finger in the mouse's
// form, so the overlays and the game see one kind of pointer.
#include <SDL.h>

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace platform {

// The one finger's touch id.
inline constexpr int kPointerTouchId = 0;
// The mouse id pointerEvent() gives a finger (SDL_TOUCH_MOUSEID marks SDL's twins).
inline constexpr Uint32 kFingerMouseId = SDL_TOUCH_MOUSEID - 1;
// A mouse event this soon after a touch is the X server's echo of it.
inline constexpr Uint32 kTouchEchoMs = 400;

// A left-button mouse event (press, release, or motion with the button held)
// at window point (x, y): the form every pointer takes here.
SDL_Event leftMouseEvent(Uint32 type, Uint32 windowId, Uint32 which, int x, int y,
                         Uint32 timestamp = 0);

class InputTranslator {
 public:
  InputTranslator();  // asks SDL not to turn touches into mouse events

  // The event as the one pointer: a real mouse's as it is, the first finger
  // as a mouse event in window points, anything else unchanged; nothing for
  // a twin of a touch or of the mouse, or a second finger.
  std::optional<SDL_Event> pointerEvent(const SDL_Event& event);
  // The window size a finger is placed in when its event names no window
  // (points).
  void setFallbackWindowSize(int width, int height);
  // Where a pointer event happens, in window points with the origin top left,
  // kept inside the event's window.
  static std::optional<eng::Vec2> location(const SDL_Event& event);

  // Queues what the event means to the game; true when something was queued.
  // `at` is a pointer event's location() in design units: the window converts
  // it once, for its overlays and the game alike (keys have none).
  // A release without its press (an overlay took the press) is not passed on.
  bool translate(const SDL_Event& event, eng::Vec2 at, eng::EventDispatcher& dispatcher);
  // Cancels a press still held (the window went away under the finger).
  void cancelHeld(eng::EventDispatcher& dispatcher);
  bool isHeld() const { return held_; }

 private:
  void queue(eng::TouchPhase phase, eng::Vec2 at, eng::EventDispatcher& dispatcher);

  enum class Holder { Nobody, Mouse, Finger };
  SDL_Event fingerAsMouse(const SDL_Event& finger, Uint32 type) const;

  bool held_ = false;
  eng::Vec2 lastAt_;  // design units
  Holder holder_ = Holder::Nobody;
  SDL_TouchID device_ = 0;
  SDL_FingerID finger_ = 0;
  bool touched_ = false;
  Uint32 lastTouchMs_ = 0;
  int fallbackWidth_ = 960;
  int fallbackHeight_ = 640;
};

}  // namespace platform
