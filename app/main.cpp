// The desktop plays the part of the Android glue: it calls the start hook,
// then lets the application run in a window, or headless for replays (which
// can also be watched in a window).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/OneButtonPlayer.h"
#include "app/SceneRegistry.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/DesktopHostOverlay.h"
#include "platform/sdl/ReplayWindow.h"
#include "platform/sdl/WindowLoop.h"
#include "scenes/frame/Pulse.h"

#ifndef BW_DEFAULT_ASSET_DIR
#define BW_DEFAULT_ASSET_DIR "assets"
#endif

namespace {

constexpr const char* kUsage =
    "usage: brindlewick [--assets DIR] [--seed N] [--scene NAME] [--demo-ads] [--mute] "
    "[--fullscreen]\n"
    "                   [--one-button] [--larger-pointer] [--reduced-motion]\n"
    "       brindlewick --headless [--replay FILE|-] [--trace OUT.jsonl] [--shots DIR] [--seed N]\n"
    "                   [--scene NAME] [--assets DIR] [--demo-ads] [--seconds S] [--one-button]\n"
    "                   [--reduced-motion]\n"
    "       brindlewick --replay FILE [--mute] [the --headless options]   (watch it in a window)\n";

struct Options {
  bool headless = false, demoAds = false, mute = false, fullscreen = false, help = false;
  bool oneButton = false, largerPointer = false, reducedMotion = false;
  std::string replay, trace, shots, scene, assets = BW_DEFAULT_ASSET_DIR;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  double seconds = 0;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo-ads") {
      o.demoAds = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--one-button") {
      o.oneButton = true;
    } else if (a == "--larger-pointer") {
      o.largerPointer = true;
    } else if (a == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else if (a == "--shots") {
      if (!value(o.shots)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      const unsigned long n = std::strtoul(v.c_str(), &end, 10);
      if (end == v.c_str() || *end) return false;
      o.seed = static_cast<std::uint32_t>(n);
      o.seedGiven = true;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.seconds = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end || o.seconds < 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << kUsage;
    return 2;
  }
  if (o.help) {
    std::cout << kUsage;
    return 0;
  }
  if (!o.scene.empty()) {
    const app::SceneEntry* entry = app::findScene(o.scene);
    if (!entry) {
      std::cerr << "brindlewick: no scene named " << o.scene << "; the scenes are:\n";
      for (const auto& e : app::allScenes()) std::cerr << "  " << e.name << "\n";
      return 2;
    }
    GameApplication::setFirstSceneOverride(entry->create);
  }
  eng::Assets::setRoot(o.assets);
  scenes::setReducedMotion(o.reducedMotion);
  // Headless runs repeat exactly; the window picks new pictures each launch.
  // A replay is the same run whether it is watched or not.
  const bool watching = !o.headless && !o.replay.empty();
  eng::seedRandom(o.seedGiven              ? o.seed
                  : o.headless || watching ? 1u
                                           : static_cast<std::uint32_t>(std::time(nullptr)));

  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  app::OneButtonPlayer oneButton;
  platform::StepPlayer* oneButtonMode = o.oneButton ? &oneButton : nullptr;

  if (o.headless || watching) {
    platform::HeadlessOptions h;
    h.tracePath = o.trace;
    h.shotsDir = o.shots;
    h.demoAds = o.demoAds;
    h.seconds = o.seconds;
    h.oneButton = oneButtonMode;
    std::unique_ptr<platform::ReplayWindow> window;
    if (watching) {
      window = platform::ReplayWindow::open("Brindlewick", o.mute);
      if (!window) return 1;
      h.onFrame = [&window] { return window->showFrame(); };
      h.speakers = &window->speakers();
    }
    std::ifstream file;
    std::istream* script = nullptr;
    if (o.replay == "-") {
      script = &std::cin;
    } else if (!o.replay.empty()) {
      file.open(o.replay);
      if (!file) {
        std::cerr << "replay: cannot read " << o.replay << "\n";
        return 1;
      }
      script = &file;
    }
    return platform::runHeadless(h, *app, script);
  }

  bridge::DesktopHostOptions hostOptions;
  hostOptions.demoAds = o.demoAds;
  hostOptions.leave = [] { eng::SceneManager::instance().end(); };
  bridge::DesktopHost host(hostOptions);
  platform::DesktopHostOverlay overlay(host);
  bridge::setHostChannel(&host);
  platform::WindowOptions w;
  w.mute = o.mute;
  w.fullscreen = o.fullscreen;
  w.largerPointer = o.largerPointer;
  w.oneButton = oneButtonMode;
  const int rc = platform::runWindow(w, *app, {&overlay});
  bridge::setHostChannel(nullptr);
  return rc;
}
