// The desktop plays the part of the Android glue: it calls the start hook,
// then lets the application run in a window, or headless for replays (which
// can also be watched in a window).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/AndroidLog.h"
#include "app/AppliedSettings.h"
#include "app/AssetRoot.h"
#include "app/ChorePictures.h"
#include "app/CommandLine.h"
#include "app/DesktopSession.h"
#include "app/GameApplication.h"
#include "app/Language.h"
#include "app/OneButtonPlayer.h"
#include "app/QuietLog.h"
#include "app/SceneRegistry.h"
#include "app/SettingsFile.h"
#include "app/ShownHint.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/Preloader.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/DesktopHostOverlay.h"
#include "platform/sdl/QuietAlsa.h"
#include "platform/sdl/RendererChoice.h"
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

// The chores a grown-up can start at: the circuit between the title and its
// loading screens, as the registry lists it.
std::vector<std::string> choreNames(const std::vector<platform::ChorePicture>& pictures) {
  // Keeps the order of the pictures and drops those whose name has no scene, so a chore handed on
  // to the session is one that can be started.
  std::vector<std::string> names;
  for (const auto& p : pictures) {
    if (app::findScene(p.chore)) names.push_back(p.chore);
  }
  return names;
}

// The window's title in the language the game speaks now.
std::string windowTitle() {
  const std::string& language = eng::Assets::language();
  const eng::Catalogue words =
      language.empty()
          ? eng::Catalogue{}
          : eng::Catalogue::read(eng::Assets::fullPath(eng::Catalogue::pathFor(language)));
  return words.translate("Brindlewick Farm");
}

int runDesktop(const app::CommandLine& o, platform::RendererChoice renderer) {
  const bool verbose = o.verbose || app::logWanted(std::getenv("BRINDLEWICK_LOG"));
  eng::setLogSink(app::terminalLog(verbose));
  if (!verbose) platform::quietAlsa();

  const auto pictures = app::chorePictures();
  app::DesktopSession session(
      app::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), choreNames(pictures));

  app::AppliedSettings applied({o.oneButton, o.largerPointer, o.reducedMotion});
  bridge::DesktopHostOptions hostOptions =
      session.hostOptions([&applied](const bridge::PlayerSettings& s) { applied.apply(s); });
  hostOptions.demoAds = o.demoAds;
  const std::string root = eng::Assets::root();
  const std::string system = app::chooseLanguage(app::languagesFromEnvironment(std::getenv), root);
  // --language holds for its run: the corner then offers no other.
  if (o.language.empty()) {
    hostOptions.languages = app::languagesIn(root);
    hostOptions.systemLanguage = system.empty() ? "en" : system;
    applied.languageReady(
        [root, system](const std::string& chosen) {
          eng::Assets::setLanguage(chosen.empty() ? system : app::chooseLanguage({chosen}, root));
        },
        session.settings());
  }
  hostOptions.classroomThisRun = o.kiosk;
  hostOptions.leave = [] { eng::SceneManager::instance().end(); };
  bridge::DesktopHost host(hostOptions);
  platform::DesktopHostOverlay overlay(host, pictures);
  overlay.setPreload([](const std::vector<std::string>& corner) {
    if (eng::Preloader* preloader = eng::SceneManager::instance().preloader()) {
      preloader->alsoWant(corner);
    }
  });
  bridge::setHostChannel(&host);
  session.watchScenes(host);

  platform::WindowOptions w;
  // The title is the start's: a language chosen in the corner names the
  // window from the next start on.
  w.title = windowTitle();
  w.mute = o.mute;  // this run only: the kept settings stay as they are
  w.fullscreen = o.fullscreen || session.settings().fullscreen || host.classroom();
  w.mayClose = [&host] { return host.askToClose(); };
  w.holdsFullscreen = [&host] { return host.classroom(); };
  w.renderer = renderer;
  app::OneButtonPlayer oneButton;
  w.stepPlayer = &oneButton;
  w.onSoundReady = [&](platform::SoundSwitches& s) {
    applied.soundReady([&s](bool music, bool sounds, int volume) { s.set(music, sounds, volume); },
                       host.settings());
  };
  w.onPointerReady = [&](platform::PointerSwitches* p) {
    applied.pointerReady(p, host.settings());
  };
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  const int rc = platform::runWindow(w, *app, {&overlay});
  bridge::setHostChannel(nullptr);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = app::parseCommandLine(argc, argv);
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
    std::cout << "brindlewick " << BW_VERSION << "\n";
    return 0;
  }
  if (!o.scene.empty()) {
    const app::SceneEntry* entry = app::findScene(o.scene);
    if (!entry) {
      std::cerr << "brindlewick: no scene named " << eng::printable(o.scene)
                << "; the scenes are:\n";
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
  const std::string language =
      app::chooseLanguage(o.language.empty() ? app::languagesFromEnvironment(std::getenv)
                                             : std::vector<std::string>{o.language},
                          root.path);
  if (!o.language.empty() && language.empty() && o.language.substr(0, 2) != "en") {
    std::cerr << "brindlewick: no words for the language " << o.language
              << " in the asset folder; speaking English\n";
  }
  eng::Assets::setLanguage(language);
  scenes::setReducedMotion(o.reducedMotion);
  // Headless runs repeat exactly; the window picks new pictures each launch.
  // A replay is the same run whether it is watched or not.
  const bool watching = o.watching();
  eng::seedRandom(o.seed                   ? *o.seed
                  : o.headless || watching ? 1u
                                           : static_cast<std::uint32_t>(std::time(nullptr)));

  const bool desktop = !o.headless && !watching;
  platform::RendererChoice renderer = platform::RendererChoice::Automatic;
  if (desktop || watching) {
    const auto named = app::rendererName(o, std::getenv(app::kRendererVariable));
    if (const auto* error = std::get_if<app::CommandLineError>(&named)) {
      std::cerr << "brindlewick: " << error->message << "\n";
      return 2;
    }
    renderer = *platform::parseRendererChoice(std::get<std::string>(named));
  }
  // Debug lines are for --verbose, headless or not: a clean run is silent.
  if (!o.verbose && !app::logWanted(std::getenv("BRINDLEWICK_LOG"))) {
    app::setDesktopLogThreshold(app::LogPriority::Warn);
  }
  brindlewick_start_hook(nullptr);
  if (desktop) return runDesktop(o, renderer);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());
  app::OneButtonPlayer oneButton;
  platform::StepPlayer* oneButtonMode = o.oneButton ? &oneButton : nullptr;

  platform::HeadlessOptions h;
  h.tracePath = o.trace;
  h.shotsDir = o.shots;
  h.demoAds = o.demoAds;
  h.hint = app::shownHint;
  h.seconds = o.seconds;
  h.oneButton = oneButtonMode;
  // The trace has every line; the terminal the faults, as in the window.
  const bool verbose = o.verbose || app::logWanted(std::getenv("BRINDLEWICK_LOG"));
  const eng::LogSink terminal = app::terminalLog(verbose);
  h.alsoLog = terminal;
  std::unique_ptr<platform::ReplayWindow> window;
  if (watching) {
    // Opening the window and its audio has its own say, before the run's log is set up.
    eng::setLogSink(terminal);
    if (!verbose) platform::quietAlsa();
    window = platform::ReplayWindow::open(windowTitle(), o.mute, renderer);
    if (!window) return 1;
    h.onFrame = [&window] { return window->showFrame(); };
    h.speakers = &window->speakers();
  }
  std::unique_ptr<std::istream> file;
  std::istream* script = nullptr;
  if (o.replay == "-") {
    script = &std::cin;
  } else if (!o.replay.empty()) {
    eng::FileRead why;
    file = eng::openRegularFile(o.replay, why);
    if (!file) {
      std::cerr << "replay: cannot read " << eng::printable(o.replay, 400) << ": " << why.problem
                << "\n";
      return 1;
    }
    script = file.get();
  }
  return platform::runHeadless(h, *app, script);
}
