#pragma once
// The window the game shows in, whether a child plays it or a replay is
// watched: centred, resizable, high-DPI aware, with the GPU's renderer when
// there is one (see RendererChoice.h). Holds SDL's video for as long as it lives. On X11 and
// Wayland its class is "brindlewick", so docks match it to the menu entry.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/DesignSize.h"
#include "platform/sdl/RendererChoice.h"

namespace platform {

struct GameWindowOptions {
  std::string title = "Brindlewick Farm";
  // Asset path of the window's icon (a PNG); empty for none.
  std::string icon;
  // Points: the design area, one point a unit.
  int width = static_cast<int>(eng::kDesignSize.width);
  int height = static_cast<int>(eng::kDesignSize.height);
  bool fullscreen = false;
  RendererChoice renderer = RendererChoice::Automatic;
  bool vsync = true;
};

class GameWindow {
 public:
  // Null, with one log line, when SDL's video, the window or a renderer
  // cannot be had. The GL context attributes the view holds are applied. The
  // renderer chosen, and why, is one log line.
  static std::unique_ptr<GameWindow> open(const GameWindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  GameWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

}  // namespace platform
