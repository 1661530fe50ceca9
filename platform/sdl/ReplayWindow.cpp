#include "platform/sdl/ReplayWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {

namespace {
constexpr Uint64 kFramesPerSecond = 60;
// Further behind than this (a dragged window, a debugger), the watch goes on
// from now rather than racing through the frames it missed.
constexpr Uint64 kMaxLagFrames = 6;
}  // namespace

std::unique_ptr<ReplayWindow> ReplayWindow::open(const std::string& title, bool mute) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::log("watch: cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    eng::log("watch: cannot create the window: %s", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  // No vsync: the watch keeps its own 60 Hz, and waiting twice would halve it.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    eng::log("watch: cannot create a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::unique_ptr<ReplayWindow>(new ReplayWindow(window, renderer, mute));
}

ReplayWindow::ReplayWindow(SDL_Window* window, SDL_Renderer* renderer, bool mute)
    : window_(window), sdl_(renderer), renderer_(renderer), audio_(makeAudioPlayer(mute)) {}

ReplayWindow::~ReplayWindow() {
  audio_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool ReplayWindow::showFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE)) {
      closed_ = true;
    }
  }
  if (closed_) return false;

  auto& manager = eng::SceneManager::instance();
  const eng::Size design =
      manager.getView() ? manager.getView()->getDesignResolutionSize() : eng::Size{960, 640};
  renderer_.render(manager.drawList(), design);

  const Uint64 tick = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (due_ == 0 || now > due_ + kMaxLagFrames * tick) due_ = now;
  if (now < due_) {
    SDL_Delay(static_cast<Uint32>((due_ - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  due_ += tick;
  SDL_RenderPresent(sdl_);
  ++shown_;
  return true;
}

}  // namespace platform
