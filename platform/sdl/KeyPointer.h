#pragma once
// A pointer for a child who cannot use a mouse or drag a finger: the arrow
// keys, a gamepad's d-pad or its left stick move it, and Space or the pad's A
// held down is the finger held down. It speaks only in mouse events, so the
// game and every overlay take it exactly as they take the mouse.
#include <SDL.h>

#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace platform {

// The `which` of the mouse events the pointer makes: never the real mouse's
// (0) nor a touch's (SDL_TOUCH_MOUSEID).
inline constexpr Uint32 kKeyPointerMouseId = 0x4B50;

// The one button of one-button mode: Space, Enter, or a gamepad's A (a
// switch types Space or Enter), pressed now; a key's own repeat is not.
bool isOneButtonPress(const SDL_Event& event);

class KeyPointer {
 public:
  // Where the pointer's mouse events land: the window, its size in points and
  // the design area the pointer moves in.
  struct Frame {
    Uint32 windowId = 0;
    eng::Size points = eng::kDesignSize;
    eng::Size design = eng::kDesignSize;
  };

  explicit KeyPointer(eng::Vec2 start = {480, 320}) : at_(start) {}

  void setFrame(const Frame& frame) { frame_ = frame; }
  // Off in one-button mode, where Space and A are the one button instead (a
  // finger they hold still lifts with them).
  void setFingerButtons(bool on);
  // Shown from now on and following the real mouse as well (the larger
  // pointer is for eyes that lose the system's small arrow); off, it hides
  // until the keys or a pad move it.
  void setFollowsMouse(bool on);

  // Looks at one event from the system and appends the mouse events it means
  // now (a press, a release). The event itself goes on as before.
  void observe(const SDL_Event& event, std::vector<SDL_Event>& out);
  // Moves the pointer by what is held during dt and appends the motion.
  void update(double dt, std::vector<SDL_Event>& out);
  // A touch of a played step (one-button mode) as the pointer's own mouse
  // event: the glove goes there and holds while the played finger does, so
  // the child sees the step played.
  SDL_Event touchAt(eng::TouchPhase phase, eng::Vec2 design);

  eng::Vec2 position() const { return at_; }  // design units
  bool isPressed() const { return pressedBy_ != 0; }
  bool isShown() const { return shown_; }

 private:
  enum Source : unsigned { kSpace = 1, kPadA = 2, kPlayed = 4 };

  void press(Source source, std::vector<SDL_Event>& out);
  void release(Source source, std::vector<SDL_Event>& out);
  SDL_Event mouseEvent(Uint32 type) const;
  eng::Vec2 toPoints(eng::Vec2 design) const;
  eng::Vec2 toDesign(eng::Vec2 points) const;

  Frame frame_;
  eng::Vec2 at_;
  eng::Vec2 sentAt_{-1, -1};  // where the last event put it, in points
  unsigned keyDirections_ = 0;
  unsigned padDirections_ = 0;
  eng::Vec2 stick_;  // -1..1 each way, y up
  double heldFor_ = 0;
  unsigned pressedBy_ = 0;
  bool fingerButtons_ = true;
  bool followsMouse_ = false;
  bool shown_ = false;
};

}  // namespace platform
