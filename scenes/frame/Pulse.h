#pragma once
// Growing to a peak and back to rest size, for ever: how a part, a button or
// the hand says "this one next". Rocking side to side, for ever: the title.
#include "engine/actions/Action.h"

namespace scenes {

struct Pulse {
  float peak = 1.2f;
  double growTime = 0.5;
  double shrinkTime = 0.3;
};

eng::ActionPtr pulseForever(Pulse pulse);

struct Rock {
  float angle = 5;  // degrees each way
  double swingTime = 1;
};

eng::ActionPtr rockForever(Rock rock);

// Reduced motion, a grown-up's choice for a child whom movement unsettles:
// every pulse and rock is smaller and slower, and a celebration's burst
// shorter. Set once at start, before the first scene.
void setReducedMotion(bool reduced);
bool reducedMotion();
// The pulse as the motion setting plays it.
Pulse asPlayed(Pulse pulse);
// How long a celebration burst of `seconds` emits under the motion setting.
double burstSeconds(double seconds);

}  // namespace scenes
