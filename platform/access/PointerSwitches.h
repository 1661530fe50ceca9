#pragma once
// What a grown-up may switch about the pointer while the game runs (the
// grown-ups' corner); each takes effect at once.

namespace platform {

class PointerSwitches {
 public:
  // Off, a step still playing plays to its end; the next press is refused.
  virtual void setOneButton(bool on) = 0;
  // The glove half as big again, shown and following the mouse too.
  virtual void setLargerPointer(bool on) = 0;

 protected:
  ~PointerSwitches() = default;
};

}  // namespace platform
