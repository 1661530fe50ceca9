// The desktop plays the part of the Android glue: it calls the start hook,
// then lets the application run in a window, or headless for replays (which
// can also be watched in a window).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AndroidLog.h"
#include "app/AssetRoot.h"
#include "app/ChorePictures.h"
#include "app/DesktopSession.h"
#include "app/GameApplication.h"
#include "app/OneButtonPlayer.h"
#include "app/QuietLog.h"
#include "app/SceneRegistry.h"
#include "app/SettingsFile.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/DesktopHostOverlay.h"
#include "platform/sdl/QuietAlsa.h"
#include "platform/sdl/ReplayWindow.h"
#include "platform/sdl/SoundSwitches.h"
#include "platform/sdl/WindowLoop.h"
#include "scenes/frame/Pulse.h"

#ifndef BW_DEFAULT_ASSET_DIR
#define BW_DEFAULT_ASSET_DIR "assets"
#endif
#ifndef BW_VERSION
#define BW_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: brindlewick [--assets DIR] [--seed N] [--scene NAME] [--demo-ads] [--mute] "
    "[--fullscreen] [--verbose]\n"
    "                   [--one-button] [--larger-pointer] [--reduced-motion]\n"
    "       brindlewick --headless [--replay FILE|-] [--trace OUT.jsonl] [--shots DIR] [--seed N]\n"
    "                   [--scene NAME] [--assets DIR] [--demo-ads] [--seconds S] [--one-button]\n"
    "                   [--reduced-motion]\n"
    "       brindlewick --replay FILE [--mute] [the --headless options]   (watch it in a window)\n"
    "       brindlewick --version | --help\n"
    "The assets are found beside the program (../share/brindlewick) unless --assets DIR or\n"
    "BRINDLEWICK_ASSETS says where; the settings are kept in\n"
    "$XDG_CONFIG_HOME/brindlewick/settings.ini; BRINDLEWICK_LOG=1 is --verbose.\n";

struct Options {
  bool headless = false, demoAds = false, mute = false, fullscreen = false, help = false;
  bool oneButton = false, largerPointer = false, reducedMotion = false;
  bool verbose = false, version = false;
  std::string replay, trace, shots, scene, assets;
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
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--version") {
      o.version = true;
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

// The chores a grown-up can start at: the circuit between the title and its
// loading screens, as the registry lists it.
std::vector<std::string> choreNames(const std::vector<platform::ChorePicture>& pictures) {
  std::vector<std::string> names;
  for (const auto& p : pictures) {
    if (app::findScene(p.chore)) names.push_back(p.chore);
  }
  return names;
}

int runDesktop(const Options& o) {
  const bool verbose = o.verbose || app::logWanted(std::getenv("BRINDLEWICK_LOG"));
  if (!verbose) {
    eng::setLogSink([](std::string_view line) {
      if (app::isFaultReport(line)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      }
    });
    platform::quietAlsa();
  }

  const auto pictures = app::chorePictures();
  app::DesktopSession session(
      app::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), choreNames(pictures));

  platform::SoundSwitches* switches = nullptr;
  auto applySound = [&switches](const bridge::PlayerSettings& s) {
    if (switches) switches->set(s.music, s.sounds, s.volume);
  };
  bridge::DesktopHostOptions hostOptions = session.hostOptions(applySound);
  hostOptions.demoAds = o.demoAds;
  hostOptions.leave = [] { eng::SceneManager::instance().end(); };
  bridge::DesktopHost host(hostOptions);
  platform::DesktopHostOverlay overlay(host, pictures);
  bridge::setHostChannel(&host);
  session.watchScenes(host);

  platform::WindowOptions w;
  w.mute = o.mute;  // this run only: the kept settings stay as they are
  w.fullscreen = o.fullscreen || session.settings().fullscreen;
  w.largerPointer = o.largerPointer;
  app::OneButtonPlayer oneButton;
  w.oneButton = o.oneButton ? &oneButton : nullptr;
  w.onSoundReady = [&](platform::SoundSwitches& s) {
    switches = &s;
    applySound(host.settings());
  };
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  const int rc = platform::runWindow(w, *app, {&overlay});
  bridge::setHostChannel(nullptr);
  return rc;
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
  if (o.version) {
    std::cout << "brindlewick " << BW_VERSION << "\n";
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
  const char* assetsVariable = std::getenv(app::kAssetsVariable);
  const app::AssetRoot root = app::findAssetRoot({o.assets, assetsVariable ? assetsVariable : "",
                                                  app::runningBinaryDir(), BW_DEFAULT_ASSET_DIR});
  if (root.path.empty()) {
    std::cerr << "brindlewick: " << root.error << "\n";
    return 2;
  }
  eng::Assets::setRoot(root.path);
  scenes::setReducedMotion(o.reducedMotion);
  // Headless runs repeat exactly; the window picks new pictures each launch.
  // A replay is the same run whether it is watched or not.
  const bool watching = !o.headless && !o.replay.empty();
  eng::seedRandom(o.seedGiven              ? o.seed
                  : o.headless || watching ? 1u
                                           : static_cast<std::uint32_t>(std::time(nullptr)));

  const bool desktop = !o.headless && !watching;
  if (desktop && !o.verbose && !app::logWanted(std::getenv("BRINDLEWICK_LOG"))) {
    app::setDesktopLogThreshold(app::LogPriority::Warn);
  }
  brindlewick_start_hook(nullptr);
  if (desktop) return runDesktop(o);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  app::OneButtonPlayer oneButton;
  platform::StepPlayer* oneButtonMode = o.oneButton ? &oneButton : nullptr;

  platform::HeadlessOptions h;
  h.tracePath = o.trace;
  h.shotsDir = o.shots;
  h.demoAds = o.demoAds;
  h.seconds = o.seconds;
  h.oneButton = oneButtonMode;
  std::unique_ptr<platform::ReplayWindow> window;
  if (watching) {
    window = platform::ReplayWindow::open("Brindlewick Farm", o.mute);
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
