#pragma once
// A washing tool held under the finger. Once its box covers the middle of the
// layer it washes away (while that still shows), the layer fades out, the one
// that comes next fades in and the tool's button stops pulsing. Every further
// move that still finds the layer repeats it: the fades restart from where
// they are, which a child cannot tell apart.
#include "engine/core/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ToolButton.h"

namespace scenes {

struct WashFade {
  eng::Sprite* away;            // what the tool washes off
  double awayTime;              // its fade-out
  eng::Sprite* next = nullptr;  // what shows instead, if anything
  double nextTime = 0;          // its fade-in
};

// The soap and the hand shower both washing chores hand out, hidden at `at`
// until their buttons are taken. The shower is held by its rose, where its
// spray comes out; the spray stays off until the shower is picked up.
struct SoapAndShower {
  eng::Sprite* soap;
  eng::Sprite* shower;
  eng::ParticleSystem* showerSpray;
};
SoapAndShower placeSoapAndShower(eng::Node& layer, eng::Vec2 at, int z);

// A touch on the tool while it shows picks it up, with the click.
bool pickUpTool(const eng::Sprite* tool, eng::Vec2 location);

// How far the finger must carry a tool from where it took it before the tool
// counts: a step already done where its tool appears, or a twitch, is not a
// wash.
inline constexpr float kRealMove = 30.0f;
bool carriedFar(eng::Vec2 takenAt, eng::Vec2 location);

// Moves `tool` to `location`; true when it washed this move. It washes only
// once carried kRealMove from `takenAt`, where the finger took it.
bool washWith(eng::Sprite* tool, eng::Vec2 location, eng::Vec2 takenAt, const WashFade& fade,
              ToolButton& button);

}  // namespace scenes
