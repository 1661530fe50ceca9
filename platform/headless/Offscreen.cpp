#include "platform/headless/Offscreen.h"

#include <cstring>
#include <stdexcept>

namespace platform {

// The software renderer needs neither SDL_Init nor a video driver.
Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
  }
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("offscreen renderer: ") + SDL_GetError());
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_);
}

Offscreen::~Offscreen() {
  renderer_.reset();  // its textures belong to sdl_
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

void Offscreen::render(const eng::DrawList& list, eng::Size designSize) {
  renderer_->render(list, designSize);
  // SDL batches commands; the surface only holds the frame once they have run.
  SDL_RenderFlush(sdl_);
  // Screenshots are few and far between: a scene's pictures are not kept
  // alive for the next one, which may be many scenes later.
  renderer_->releaseTexturesNotInLastFrame();
}

eng::Color4B Offscreen::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return eng::Color4B{0, 0, 0, 0};
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return eng::Color4B{p[0], p[1], p[2], p[3]};
}

eng::Image Offscreen::image() const {
  eng::Image out;
  out.width = width_;
  out.height = height_;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  out.rgba.resize(rowBytes * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    std::memcpy(out.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                rowBytes);
  }
  return out;
}

bool Offscreen::savePng(const std::string& path) const {
  return eng::writePngFile(path, image());
}

}  // namespace platform
