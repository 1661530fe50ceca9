#pragma once
// The tool buttons of the washing chores. A button keeps its stage in its
// node tag: a tap counts only while the tag holds the button's armed value,
// and taking it writes a spent value, so each button works once.
#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/Pulse.h"

namespace scenes {

struct ToolStage {
  int start = 0;  // the tag at creation, -1 for none
  int armed = 0;  // the tag a tap must find
  int spent = 0;  // the tag a taken tap leaves behind
};

class ToolButton {
 public:
  ToolButton() = default;
  // Its pulse is recorded in `marks` as the thing to touch.
  ToolButton(eng::Sprite* node, ToolStage stage, GuideMarks& marks);

  // A touch on the armed button: the tag takes the spent value, and the
  // caller plays the click. False for any other touch.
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
  ToolStage stage_{};
  GuideMarks* marks_ = nullptr;
  bool pulsing_ = false;
};

}  // namespace scenes
