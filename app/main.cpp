// The desktop plays the part of the Android glue: it calls the start hook,
// then lets the application run in a window, or headless for replays (which
// can also be watched in a window).
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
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

#ifndef BW_DEFAULT_ASSET_DIR
#define BW_DEFAULT_ASSET_DIR "assets"
#endif

#ifndef BW_VERSION
#define BW_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  auto parsed = app::parseCommandLine(argc, argv, BW_DEFAULT_ASSET_DIR);
  if (auto* error = std::get_if<app::CommandLineError>(&parsed)) {
    std::cerr << "brindlewick: " << error->message << "\n(brindlewick --help lists the options)\n";
    return 2;
  }
  const app::CommandLine& o = std::get<app::CommandLine>(parsed);
  if (o.help) {
    std::cout << app::commandLineHelp();
    return 0;
  }
  if (o.version) {
    std::cout << "brindlewick " BW_VERSION "\n";
    return 0;
  }
  // A wrong folder would start a game of magenta squares; say what was looked for, and where.
  if (auto problem = eng::Assets::rootProblem(o.assets)) {
    std::error_code ec;
    const auto where = std::filesystem::absolute(o.assets, ec);
    std::cerr << "brindlewick: no game assets at " << (ec ? o.assets : where.string()) << ": "
              << *problem
              << " (--assets DIR names the folder of pictures and sounds the build makes)\n";
    return 1;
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
  // Headless runs repeat exactly; the window picks new pictures each launch.
  // A replay is the same run whether it is watched or not.
  const bool watching = o.watching();
  eng::seedRandom(o.seed                   ? *o.seed
                  : o.headless || watching ? 1u
                                           : static_cast<std::uint32_t>(std::time(nullptr)));

  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());

  if (o.headless || watching) {
    platform::HeadlessOptions h;
    h.tracePath = o.trace;
    h.shotsDir = o.shots;
    h.demoAds = o.demoAds;
    h.seconds = o.seconds;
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
  const int rc = platform::runWindow(w, *app, {&overlay});
  bridge::setHostChannel(nullptr);
  return rc;
}
