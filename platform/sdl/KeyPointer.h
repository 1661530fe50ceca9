#pragma once
// The glove (platform/access/Glove.h) in the window: SDL's keys and game
// controllers move it, and it speaks only in mouse events, so the game and
// every overlay take it exactly as they take the mouse.
#include <SDL.h>

#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "platform/access/Glove.h"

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

  explicit KeyPointer(eng::Vec2 start = {eng::kDesignSize.width / 2, eng::kDesignSize.height / 2})
      : glove_(start) {}

  void setFrame(const Frame& frame);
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

  const Glove& glove() const { return glove_; }
  eng::Vec2 position() const { return glove_.position(); }  // design units
  bool isPressed() const { return glove_.isPressed(); }
  bool isShown() const { return glove_.isShown(); }

 private:
  SDL_Event mouseEvent(const GloveTouch& touch) const;
  void append(const std::vector<GloveTouch>& touches, std::vector<SDL_Event>& out) const;

  Uint32 windowId_ = 0;
  Glove glove_;
  std::vector<GloveTouch> made_;
};

// The glove's names for SDL's keys and controller buttons.
AccessKey accessKeyOf(SDL_Keycode key);
PadButton padButtonOf(Uint8 button);

}  // namespace platform
