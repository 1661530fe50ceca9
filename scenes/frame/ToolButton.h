#pragma once
// The tool buttons of the washing chores. A button waits locked until the
// step before arms it; a tap counts only while it is armed, and taking it
// spends it, so each button works once.
#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/Pulse.h"

namespace scenes {

class ToolButton {
 public:
  enum class State {
    Locked,  // its step has not come yet
    Armed,   // a tap hands out its tool
    Spent,   // its tool has been handed out
  };

  ToolButton() = default;
  // Its pulse is recorded in `marks` as the thing to touch.
  ToolButton(eng::Sprite* node, State start, GuideMarks& marks);

  // A touch on the armed button: the button is spent, and the caller plays
  // the click. False for any other touch.
  bool take(eng::Vec2 location);
  // Unlocks the button for the next step and sets it pulsing.
  void arm(Pulse pulse = {});
  // Starts the pulse unless it pulses already: it is endless, and a second
  // copy would pile up on every call.
  void pulse(Pulse pulse = {});
  // Stops the pulse and leaves the button at its rest size.
  void stop();
  // The middle of its box, in its parent's space: where the hand taps it.
  eng::Vec2 middle() const { return node_->getBoundingBox().center(); }

 private:
  eng::Sprite* node_ = nullptr;
  float rest_ = 1.0f;  // its scale as laid out, where a stopped pulse leaves it
  State state_ = State::Locked;
  GuideMarks* marks_ = nullptr;
  bool pulsing_ = false;
};

}  // namespace scenes
