#pragma once
// Growing to a peak and back to rest size, for ever: how a part, a button or
// the hand says "this one next".
#include "engine/actions/Action.h"

namespace scenes {

struct Pulse {
  float peak = 1.2f;
  double growTime = 0.5;
  double shrinkTime = 0.3;
};

eng::ActionPtr pulseForever(Pulse pulse);

}  // namespace scenes
