#pragma once
// The game's own pointer for a child who cannot use a mouse or drag a finger:
// the arrow keys, a gamepad's d-pad or its left stick move it, and Space or
// the pad's A held down is the finger held down. It knows no platform: the
// window and the page tell it their keys and pads in the words below and
// carry the finger it makes (press, move, let go at a design point) into
// their input exactly as they carry the mouse's.
#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace platform {

// The keys the glove and one-button mode listen to; every other is Other.
enum class AccessKey { Left, Right, Up, Down, Space, Enter, Other };
// A gamepad's buttons by their place on the pad (a standard layout).
enum class PadButton { A, B, Back, DpadLeft, DpadRight, DpadUp, DpadDown, Other };

// One button plays one-button mode's step: Space, Enter or a pad's A (a
// switch types Space or Enter), pressed now; a key's own repeat is not.
bool isOneButtonPress(AccessKey key, bool repeat);
bool isOneButtonPress(PadButton button);
// A pad's B or Back is the back key.
bool isBackButton(PadButton button);

// What the glove's finger does, at a design point (origin bottom left).
struct GloveTouch {
  eng::TouchPhase phase;
  eng::Vec2 at;
  bool held;  // the finger is down after this (a move while held drags)
};

class Glove {
 public:
  // The area the glove moves in (design units) and the surface its moves
  // land on (the window's points, the picture's page pixels): a move is made
  // only when it reaches a new whole point there.
  struct Area {
    eng::Size surface = eng::kDesignSize;
    eng::Size design = eng::kDesignSize;
  };

  explicit Glove(eng::Vec2 start = {eng::kDesignSize.width / 2, eng::kDesignSize.height / 2})
      : at_(start) {}

  void setArea(const Area& area) { area_ = area; }
  const Area& area() const { return area_; }
  // Off in one-button mode, where Space and A are the one button instead (a
  // finger they hold still lifts with them).
  void setFingerButtons(bool on);
  // Shown from now on and following the real mouse as well (the larger
  // pointer is for eyes that lose the system's small arrow); off, it hides
  // until the keys or a pad move it.
  void setFollowsMouse(bool on);

  // A key pressed or let go (`repeat`: the key's own repeat while held).
  void key(AccessKey key, bool down, bool repeat, std::vector<GloveTouch>& out);
  // A pad's button pressed or let go.
  void padButton(PadButton button, bool down, std::vector<GloveTouch>& out);
  // The left stick's axes, -1..1; x to the right, y up.
  void stickX(float x);
  void stickY(float y);
  // A pad pulled out lets go of all it held.
  void padGone(std::vector<GloveTouch>& out);
  // The real mouse or a finger is at this surface point (origin top left):
  // one pointer on the screen, so the glove goes there too.
  void pointerAt(eng::Vec2 surface, bool isTouch);

  // Moves the glove by what is held during dt and appends the move.
  void update(double dt, std::vector<GloveTouch>& out);
  // A touch of a played step (one-button mode) as the glove's own: it goes
  // there and holds while the played finger does, so the child sees the step
  // played.
  GloveTouch touchAt(eng::TouchPhase phase, eng::Vec2 design);

  eng::Vec2 position() const { return at_; }  // design units
  bool isPressed() const { return pressedBy_ != 0; }
  bool isShown() const { return shown_; }
  // A design point on the surface (origin top left), and back.
  eng::Vec2 toSurface(eng::Vec2 design) const;
  eng::Vec2 toDesign(eng::Vec2 surface) const;

 private:
  enum Source : unsigned { kSpace = 1, kPadA = 2, kPlayed = 4 };

  void press(Source source, std::vector<GloveTouch>& out);
  void release(Source source, std::vector<GloveTouch>& out);
  void direction(unsigned& held, unsigned d, bool down);
  GloveTouch touch(eng::TouchPhase phase) const { return {phase, at_, pressedBy_ != 0}; }

  Area area_;
  eng::Vec2 at_;
  eng::Vec2 sentAt_{-1, -1};  // where the last touch put it, on the surface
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
