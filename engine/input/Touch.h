#pragma once
#include "engine/core/Geometry.h"

namespace eng {

// One finger. The location is in view pixels with the origin top left, as the
// platform reported it; SceneManager::convertToGL turns it into design units.
struct Touch {
  int id = 0;
  Vec2 locationInView;
};

using KeyCode = int;
inline constexpr KeyCode kKeyBack = 6;

}  // namespace eng
