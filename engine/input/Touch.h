#pragma once
#include "engine/core/Geometry.h"

namespace eng {

// One finger. Its location is in design units with the origin bottom left:
// each platform converts what it reports once, where the touch comes in.
struct Touch {
  int id = 0;
  Vec2 location;
};

using KeyCode = int;
inline constexpr KeyCode kKeyBack = 6;

}  // namespace eng
