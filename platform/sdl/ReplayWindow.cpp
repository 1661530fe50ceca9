#include "platform/sdl/ReplayWindow.h"

#include <utility>

#include "engine/core/DesignSize.h"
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
  GameWindowOptions options;
  options.title = title;
  // The watch keeps its own 60 Hz; waiting for vsync as well would halve it.
  options.vsync = false;
  auto window = GameWindow::open(options);
  if (!window) return nullptr;
  return std::unique_ptr<ReplayWindow>(new ReplayWindow(std::move(window), mute));
}

ReplayWindow::ReplayWindow(std::unique_ptr<GameWindow> window, bool mute)
    : window_(std::move(window)), renderer_(window_->renderer()), audio_(makeAudioPlayer(mute)) {}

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
      manager.getView() ? manager.getView()->getDesignResolutionSize() : eng::kDesignSize;
  renderer_.render(manager.drawList(), design);

  const Uint64 tick = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (due_ == 0 || now > due_ + kMaxLagFrames * tick) due_ = now;
  if (now < due_) {
    SDL_Delay(static_cast<Uint32>((due_ - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  due_ += tick;
  SDL_RenderPresent(window_->renderer());
  ++shown_;
  return true;
}

}  // namespace platform
