#pragma once
// A storm as it was played: every touch (of either of two fingers), back key,
// trip to the background and wait, with the points already chosen, so the same
// list on a fresh scene plays the same storm again. The storm test writes a
// failing storm this way, cut down to what still fails, and the kept storms
// (KeptStormsTest.cpp) play such lists.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "platform/headless/HintMark.h"

namespace monkeytest {

struct StormOp {
  enum class Kind { Touch, Back, Away, Return, Wait };
  Kind kind = Kind::Wait;
  eng::TouchPhase phase = eng::TouchPhase::Began;
  int finger = 0;
  eng::Vec2 at;
  int frames = 1;  // the frames that pass after it
};
using Storm = std::vector<StormOp>;

// The constructors the kept storms are written with.
StormOp touchOp(eng::TouchPhase phase, int finger, eng::Vec2 at, int frames = 1);
StormOp backOp(int frames = 1);
StormOp awayOp(int frames = 10);
StormOp returnOp(int frames = 1);
StormOp waitOp(int frames);

// Plays one op on the running scene and lets its frames pass.
void playOp(const StormOp& op);
// Plays the ops until the scene changes (the storm finished the chore); true
// when all were played. A trip away is always ended and every finger lifted.
bool playStorm(const Storm& storm, const std::string& scene);
// The storm as C++ for a kept storm's table.
std::string stormAsCode(const Storm& storm);

// Which player follows the storm: the hint-following finger, or a small
// child's hands (seeded).
enum class Player { Guided, Child };
struct Outcome {
  bool finished = false;                // the scene moved on
  std::optional<eng::Vec2> offPicture;  // the first press the hints led off the glass
  platform::HintMark left;              // the hint shown at the end
  // What went wrong, in a line; empty when nothing did.
  std::string fault() const;
};
// Plays the running scene by its hints alone until it changes or `limit`
// seconds pass.
Outcome playOut(Player player, unsigned seed, double limit);

}  // namespace monkeytest
