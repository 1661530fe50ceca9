#include "platform/sdl/ReplayWindow.h"

#include <cstdio>
#include <utility>

#include "engine/assets/Preloader.h"
#include "engine/core/DesignSize.h"
#include "engine/scene/Scene.h"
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

std::unique_ptr<ReplayWindow> ReplayWindow::open(const std::string& title, bool mute,
                                                 RendererChoice renderer) {
  GameWindowOptions options;
  options.title = title;
  options.renderer = renderer;
  // The watch keeps its own 60 Hz; waiting for vsync as well would halve it.
  options.vsync = false;
  auto window = GameWindow::open(options);
  if (!window) return nullptr;
  return std::unique_ptr<ReplayWindow>(new ReplayWindow(std::move(window), mute));
}

ReplayWindow::ReplayWindow(std::unique_ptr<GameWindow> window, bool mute)
    : window_(std::move(window)), renderer_(window_->renderer()), audio_(makeAudioPlayer(mute)) {}

ReplayWindow::~ReplayWindow() {
  reportWorstFrame();
}

double ReplayWindow::msSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// A frame's cost is the game's frame and the drawing, not the wait for its
// turn nor the runner's own work between frames (a screenshot, the trace):
// what decides whether the game's frame could be on time.
void ReplayWindow::noteFrame(double ms, double presentMs) {
  eng::Scene* running = eng::SceneManager::instance().getRunningScene();
  const std::string name = running ? running->getName() : "(none)";
  if (name != scene_) {
    reportWorstFrame();
    scene_ = name;
    worstMs_ = 0;
    worstOwnMs_ = 0;
  }
  if (ms > worstMs_) {
    worstMs_ = ms;
    worstPresentMs_ = presentMs;
    worstFrame_ = shown_;
  }
  if (ms - presentMs > worstOwnMs_) {
    worstOwnMs_ = ms - presentMs;
    worstOwnFrame_ = shown_;
  }
}

void ReplayWindow::reportWorstFrame() const {
  if (scene_.empty()) return;
  std::printf(
      "watch: %s: worst frame %.1f ms (frame %llu), present %.1f ms of it; without the present "
      "%.1f ms (frame %llu)\n",
      scene_.c_str(), worstMs_, static_cast<unsigned long long>(worstFrame_), worstPresentMs_,
      worstOwnMs_, static_cast<unsigned long long>(worstOwnFrame_));
  std::fflush(stdout);
}

bool ReplayWindow::showFrame() {
  const Uint64 entered = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE)) {
      closed_ = true;
    }
    // Only changes are drawn: pixels the window lost are drawn again whole.
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_RESTORED)) {
      renderer_.forgetDrawnFrame();
    }
  }
  if (closed_) return false;

  auto& manager = eng::SceneManager::instance();
  const eng::Size design =
      manager.getView() ? manager.getView()->getDesignResolutionSize() : eng::kDesignSize;
  if (const eng::Preloader* preloader = manager.preloader()) {
    renderer_.uploadAhead(preloader->ready());
  }
  renderer_.renderChanged({&manager.drawList()}, design);
  double frameMs = manager.lastFrameMs() + msSince(entered);

  const Uint64 tick = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (due_ == 0 || now > due_ + kMaxLagFrames * tick) due_ = now;
  if (now < due_) {
    SDL_Delay(static_cast<Uint32>((due_ - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  due_ += tick;
  const Uint64 presenting = SDL_GetPerformanceCounter();
  renderer_.present();
  const double presentMs = msSince(presenting);
  if (eng::Preloader* preloader = manager.preloader()) preloader->firstPictureShown();
  ++shown_;
  noteFrame(frameMs + presentMs, presentMs);
  return true;
}

}  // namespace platform
