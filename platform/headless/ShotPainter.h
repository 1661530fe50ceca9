#pragma once
// Paints one frame into memory for a replay's `shot`, with the renderer of the
// platform the replay runs on (SDL's software renderer on the desktop, WebGL
// in the browser), so a screenshot shows what that platform shows.
#include <memory>

#include "engine/assets/Image.h"
#include "engine/render/DrawList.h"

namespace platform {

class ShotPainter {
 public:
  virtual ~ShotPainter() = default;
  // The frame at width x height pixels, top row first.
  virtual eng::Image paint(const eng::DrawList& list, eng::Size designSize) = 0;
};

// Throws std::runtime_error when the platform cannot draw offscreen.
std::unique_ptr<ShotPainter> makeShotPainter(int width, int height);

}  // namespace platform
