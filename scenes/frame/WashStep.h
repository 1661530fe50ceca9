#pragma once
// A washing tool held under the finger. Over what it works on, it does its
// work: the layer it washes off fades out, the one that comes next fades in
// and the tool's button stops pulsing. Every further move that still finds it
// there repeats it: the fades restart from where they are, which a child
// cannot tell apart.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ToolButton.h"

namespace scenes {

struct WashFade {
  eng::Sprite* away = nullptr;  // what the tool washes off
  double awayTime = 0;          // its fade-out
  eng::Sprite* next = nullptr;  // what shows instead, if anything
  double nextTime = 0;          // its fade-in
};

// The fades, and the button stops calling.
void washAway(const WashFade& fade, ToolButton& button);

// The soap and the hand shower both washing chores hand out, hidden at `at`
// until their buttons are taken. The shower is held by its rose, where its
// spray comes out; the spray stays off until the shower is picked up.
struct SoapAndShower {
  eng::Sprite* soap = nullptr;
  eng::Sprite* shower = nullptr;
  eng::ParticleSystem* showerSpray = nullptr;
};
SoapAndShower placeSoapAndShower(eng::Node& layer, eng::Vec2 at, int z);
// How far past its small box the soap washes: by its box alone the mud's
// middle is under it only for a finger within 24 above or below. Where it
// comes out, it still does not reach the mud.
inline constexpr float kSoapReach = 10.0f;

// A touch on the tool while it shows picks it up (the caller plays the click).
bool pickUpTool(const eng::Sprite* tool, eng::Vec2 location);

// Whether the tool, where it is now, is over what it works on.
using OverTarget = std::function<bool()>;
// Its box, reaching `reach` further on every side, holds the middle of
// `target` (its position).
OverTarget coversMiddle(const eng::Sprite* tool, const eng::Node* target, float reach = 0);
// Its middle lies anywhere on `area`'s box: the whole of it is the place to rub.
OverTarget liesOn(const eng::Sprite* tool, const eng::Node* area);
// Its box meets `target`'s.
OverTarget meets(const eng::Sprite* tool, const eng::Node* target);

// How far the finger must have moved a tool, in all, before it counts when it
// came out already over what it works on.
inline constexpr float kRealMove = 30.0f;

// The way the tool out of its button has come. One carried onto its target
// works there at once, however short the last carry. One that came out
// already over its target did nothing by coming out, nor by a twitch: it
// works once the finger has moved it kRealMove in all, in one carry or over
// several, wherever it was taken up again.
class ToolTravel {
 public:
  void cameOut(bool overItsTarget);
  void moved(eng::Vec2 from, eng::Vec2 to);
  bool counts() const;

 private:
  float travelled_ = 0;
  bool cameOutOver_ = false;
};

}  // namespace scenes
