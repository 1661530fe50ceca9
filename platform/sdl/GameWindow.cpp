#include "platform/sdl/GameWindow.h"

#include <cstdlib>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/View.h"
#include "platform/sdl/Fullscreen.h"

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

// SDL's software renderer otherwise shows its frame by uploading it to an
// OpenGL texture every frame: on a CPU rasteriser that costs more than the
// drawing. Read when the window's surface is first made.
void showSoftwareFramesWithoutGl() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// What the accelerated renderer draws with: "opengl on llvmpipe (…)", or its name.
std::string describe(SDL_Renderer* renderer, std::string* glName) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "an unknown renderer";
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return name;
  // The renderer's context is current right after it is made.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* gl = getString ? getString(kGlRenderer) : nullptr;
  if (!gl) return name;
  *glName = reinterpret_cast<const char*>(gl);
  return name + " on " + *glName;
}

SDL_Renderer* createSoftware(SDL_Window* window, const char* why) {
  showSoftwareFramesWithoutGl();
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (r) eng::log("window renderer: software, %s", why);
  return r;
}

SDL_Renderer* createRenderer(SDL_Window* window, const GameWindowOptions& options) {
  if (options.renderer == RendererChoice::Software) return createSoftware(window, "as asked");
  // Making an accelerated renderer just to read its name would load the CPU
  // rasteriser for the rest of the run (its code and heap, tens of MiB).
  if (options.renderer == RendererChoice::Automatic && !hasGpuDevice()) {
    return createSoftware(window,
                          "as this machine has no GPU device (/dev/dri), so its accelerated "
                          "renderer could only be one which draws on the CPU");
  }
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, flags);
  if (!accelerated) {
    eng::log("window: no accelerated renderer (%s), drawing in software", SDL_GetError());
    return createSoftware(window, "for want of an accelerated one");
  }
  std::string glName;
  const std::string what = describe(accelerated, &glName);
  if (options.renderer == RendererChoice::Accelerated) {
    eng::log("window renderer: %s, as asked", what.c_str());
    return accelerated;
  }
  if (!isCpuRasteriser(glName)) {
    eng::log("window renderer: %s", what.c_str());
    return accelerated;
  }
  SDL_DestroyRenderer(accelerated);
  const std::string why = "as the accelerated one is " + what + ", which draws on the CPU";
  return createSoftware(window, why.c_str());
}

// The name the desktop matches against the .desktop file's StartupWMClass.
constexpr const char* kWindowClass = "brindlewick";

void setIcon(SDL_Window* window, const std::string& path) {
  if (path.empty()) return;
  const auto texture = eng::Assets::texture(path);
  if (eng::Assets::isPlaceholder(*texture)) return;  // the texture cache said why
  // SDL only reads the pixels while setting the icon, so borrowing them is safe.
  auto* pixels = const_cast<std::uint8_t*>(texture->pixels().data());
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, texture->pixelWidth(), texture->pixelHeight(), 32,
                                         texture->pixelWidth() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    eng::log("window: cannot make the icon from %s: %s", path.c_str(), SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const GameWindowOptions& options) {
  // SDL reads these when the video starts; a class the user chose wins.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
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
  // Full screen comes after the window exists, the one way for every desktop.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!window) {
    eng::log("window: cannot create the window: %s", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  setIcon(window, options.icon);
  SDL_Renderer* renderer = createRenderer(window, options);
  if (!renderer) {
    eng::log("window: cannot create a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  if (options.fullscreen) setFullscreen(window, true);
  return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::~GameWindow() {
  setFullscreen(window_, false);  // frees what full screen keeps
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

}  // namespace platform
