// A replay's screenshots in the browser: the frame drawn by WebGL into an
// offscreen framebuffer and read back.
#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>

#include "platform/headless/ShotPainter.h"
#include "platform/web/WebGlRenderer.h"

namespace platform {
namespace {
// Owns an offscreen texture, the framebuffer around it and a renderer of its own. renderer_ is
// built before the constructor's body runs and makes GL calls at once, so the context must be
// current before an object is constructed.
class WebGlShotPainter : public ShotPainter {
 public:
  WebGlShotPainter(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Null pixels reserve the storage without filling it; paint clears it before drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The page's own framebuffer is bound again before the result is checked, so a throw does not
    // leave the offscreen one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) throw std::runtime_error("WebGL: no offscreen framebuffer");
    // The picture fills the whole target, so a shot has no bars.
    renderer_.setOutput(width, height, 0, 0, width, height);
  }
  ~WebGlShotPainter() override {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
  }

  eng::Image paint(const eng::DrawList& list, eng::Size designSize) override {
    // The renderer draws into whatever is bound, so this must come before render, and the read
    // must come before the unbinding.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    renderer_.render(list, designSize);
    eng::Image out;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in: with 640 rows, 0 trades with 639 and lastly 319 with 320.
    // With an odd height the middle row stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
      std::uint8_t* top = out.rgba.data() + static_cast<std::size_t>(y) * row;
      std::uint8_t* bottom = out.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
      std::memcpy(swap.data(), top, row);
      std::memcpy(top, bottom, row);
      std::memcpy(bottom, swap.data(), row);
    }
    return out;
  }

 private:
  int width_;
  int height_;
  GLuint colour_ = 0;
  GLuint framebuffer_ = 0;
  WebGlRenderer renderer_;
};

// Constructs the renderer only once the context is current.
std::unique_ptr<ShotPainter> make(int width, int height) {
  if (!makeWebGlContextCurrent()) throw std::runtime_error("the browser gives no WebGL context");
  return std::make_unique<WebGlShotPainter>(width, height);
}
}  // namespace

std::unique_ptr<ShotPainter> makeShotPainter(int width, int height) {
  return make(width, height);
}

}  // namespace platform
