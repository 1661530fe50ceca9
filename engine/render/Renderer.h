#pragma once
// The one thing a platform draws with. The window and the headless screenshots
// use the same implementation, so a screenshot shows what the window shows.
#include "engine/render/DrawList.h"

namespace eng {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the list over a cleared frame, mapping the design area onto the whole
  // output (exact fit).
  virtual void render(const DrawList& list, Size designSize) = 0;
};

}  // namespace eng
