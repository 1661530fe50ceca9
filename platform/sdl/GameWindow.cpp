#include "platform/sdl/GameWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/View.h"

namespace platform {

namespace {

void applyContextAttrs() {
  const eng::GLContextAttrs attrs = eng::View::getGLContextAttrs();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

SDL_Renderer* createRenderer(SDL_Window* window, const GameWindowOptions& options) {
  if (!options.software) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    eng::log("window: no accelerated renderer (%s), drawing in software", SDL_GetError());
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const GameWindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::log("window: cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  // With no display SDL falls back to drawing off screen: the game would run
  // unseen and say nothing. Only a driver asked for by name may do that.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    eng::log("window: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)");
    SDL_Quit();
    return nullptr;
  }
  applyContextAttrs();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!window) {
    eng::log("window: cannot create the window: %s", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_Renderer* renderer = createRenderer(window, options);
  if (!renderer) {
    eng::log("window: cannot create a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::~GameWindow() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

}  // namespace platform
