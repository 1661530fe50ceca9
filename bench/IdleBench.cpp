// What the game costs while a child is not doing anything: the real window
// and game in one state (a chore waiting for its first touch, the exit dialog
// open, the window minimised), whole-process CPU over a stretch of seconds.
// Also says when the first picture was drawn, counted from the process's start.
// Needs an X display: xvfb-run -a -s "-screen 0 1280x1024x24" idle_bench
#include <SDL.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/ChorePictures.h"
#include "app/GameApplication.h"
#include "app/SceneRegistry.h"
#include "bench/ProcessClock.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "platform/sdl/DesktopHostOverlay.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/WindowLoop.h"

namespace {

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](timeval t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return s(u.ru_utime) + s(u.ru_stime);
}

void push(SDL_Event e) {
  SDL_PushEvent(&e);
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint32 window) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = window;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

struct Options {
  std::string state = "chore";  // chore | exit-dialog | minimised
  std::string scene = "CowScence1";
  double settle = 3;  // seconds before measuring: the scene's entrance is over
  double seconds = 10;
  platform::RendererChoice renderer = platform::RendererChoice::Automatic;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = argv[i + 1];
    if (a == "--state" && (v == "chore" || v == "exit-dialog" || v == "minimised")) {
      o.state = v;
    } else if (a == "--scene") {
      o.scene = v;
    } else if (a == "--seconds") {
      o.seconds = std::atof(v.c_str());
    } else if (a == "--settle") {
      o.settle = std::atof(v.c_str());
    } else if (a == "--renderer" && platform::parseRendererChoice(v)) {
      o.renderer = *platform::parseRendererChoice(v);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && o.seconds > 0 && o.settle >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: idle_bench [--state chore|exit-dialog|minimised] [--scene NAME] "
                 "[--renderer auto|software|accelerated] [--settle S] [--seconds S]\n");
    return 2;
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "idle_bench: no X display; run it under xvfb-run\n");
    return 2;
  }
  const app::SceneEntry* entry = app::findScene(o.scene);
  if (!entry) {
    std::fprintf(stderr, "idle_bench: no scene named %s\n", o.scene.c_str());
    return 2;
  }
  eng::Assets::setRoot(BW_BENCH_ASSET_DIR);
  eng::seedRandom(7);
  GameApplication::setFirstSceneOverride(entry->create);
  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());

  // The host's windows as the game makes them, with the corner's chore pictures.
  bridge::DesktopHost host(bridge::DesktopHostOptions{});
  platform::DesktopHostOverlay overlay(host, app::chorePictures());
  bridge::setHostChannel(&host);

  std::atomic<Uint32> windowId{0};
  double firstPicture = 0;
  std::atomic<bool> rendererIsSoftware{false};
  platform::WindowOptions w;
  w.mute = true;
  w.renderer = o.renderer;
  w.hookSeesEveryFrame = false;  // the hook only learns the window; it must not keep frames coming
  w.onFrameDrawn = [&](SDL_Window* window, SDL_Renderer* renderer) {
    if (windowId.load() != 0) return;
    firstPicture = bench::secondsSinceProcessStart();
    SDL_RendererInfo info;
    rendererIsSoftware =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    windowId = SDL_GetWindowID(window);
  };

  double cpu = 0;
  std::atomic<bool> ended{false};
  std::thread watcher([&] {
    using namespace std::chrono;
    while (windowId.load() == 0) {
      if (ended) return;
      std::this_thread::sleep_for(milliseconds(10));
    }
    std::this_thread::sleep_for(duration<double>(o.settle));
    if (o.state == "exit-dialog") {
      push(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, windowId));
      push(keyEvent(SDL_KEYUP, SDLK_ESCAPE, windowId));
    } else if (o.state == "minimised") {
      // Xvfb has no window manager to iconify a window: send what one reports.
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_MINIMIZED;
      e.window.windowID = windowId;
      push(e);
    }
    std::this_thread::sleep_for(milliseconds(500));  // the dialog's entrance
    const double start = processCpuSeconds();
    std::this_thread::sleep_for(duration<double>(o.seconds));
    cpu = processCpuSeconds() - start;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
  });
  const int status = platform::runWindow(w, *app, {&overlay});
  ended = true;
  watcher.join();
  bridge::setHostChannel(nullptr);
  std::printf("idle_bench: %s, %s, %s renderer: %.2f%% of one core over %.1f s\n", o.state.c_str(),
              o.scene.c_str(), rendererIsSoftware ? "software" : "accelerated",
              cpu / o.seconds * 100, o.seconds);
  std::printf("idle_bench: first picture drawn %.0f ms after the process started\n",
              firstPicture * 1e3);
  return status;
}
