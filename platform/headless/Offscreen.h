#pragma once
// A frame drawn without a window or a video driver: a software SDL renderer on
// a plain surface, through the same SdlRenderer the window uses.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/assets/Image.h"
#include "engine/core/Color.h"
#include "engine/core/DesignSize.h"
#include "engine/render/DrawList.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

class Offscreen {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or the renderer.
  explicit Offscreen(int width = static_cast<int>(eng::kDesignSize.width),
                     int height = static_cast<int>(eng::kDesignSize.height));
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Clears and draws the list; the pixels are ready when this returns. Only
  // the pictures this frame drew stay uploaded.
  void render(const eng::DrawList& list, eng::Size designSize = eng::kDesignSize);
  SdlRenderer& renderer() { return *renderer_; }

  // Pixel (x, y) of the output, origin top left.
  eng::Color4B pixel(int x, int y) const;
  // The whole output, top row first.
  eng::Image image() const;
  // False when the file cannot be written.
  bool savePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace platform
