#pragma once
// The game's design area. Every position and size is in these units, origin
// bottom left; the view stretches the area to the window (exact fit).
#include "engine/core/Geometry.h"

namespace eng {

inline constexpr Size kDesignSize{960, 640};

}  // namespace eng
