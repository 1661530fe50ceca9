// The desktop's screenshots: the offscreen software renderer.
#include "platform/headless/Offscreen.h"
#include "platform/headless/ShotPainter.h"

namespace platform {
namespace {
// Draws a list into an offscreen surface, then copies the finished pixels out as an image. One
// surface of the size given to makeShotPainter() serves each paint() call, so a new picture
// replaces the last.
class OffscreenShotPainter : public ShotPainter {
 public:
  OffscreenShotPainter(int width, int height) : offscreen_(width, height) {}
  eng::Image paint(const eng::DrawList& list, eng::Size designSize) override {
    offscreen_.render(list, designSize);
    return offscreen_.image();
  }

 private:
  Offscreen offscreen_;
};
}  // namespace

std::unique_ptr<ShotPainter> makeShotPainter(int width, int height) {
  return std::make_unique<OffscreenShotPainter>(width, height);
}

}  // namespace platform
