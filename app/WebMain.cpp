// The game's program in the page (the desktop's is main.cpp). The page passes
// what its address asks for as arguments: nothing for the game, --demo-ads for
// the stand-in adverts, --mute, --scene NAME (start at a chore), or a replay
// (--replay FILE --seed N --trace FILE --shots DIR) that plays headless in the
// page as it does on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ChorePictures.h"
#include "app/DesktopSession.h"
#include "app/GameApplication.h"
#include "app/Language.h"
#include "app/SceneRegistry.h"
#include "app/ShownHint.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Preloader.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebHostOverlay.h"
#include "platform/web/WebLoop.h"

namespace {

constexpr const char* kAssetRoot = "/assets";  // where the page's package puts the files

// clang-format off
EM_JS(void, bw_page_replay_done, (int status), {
  if (Module.bwReplayDone) Module.bwReplayDone(status);
});
// A new tab, with no way back into this page.
EM_JS(void, bw_page_open, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
EM_JS(double, bw_page_time_seed, (), {
  return Math.floor(Math.random() * 4294967295);
});
// clang-format on

struct Options {
  bool demoAds = false, mute = false, replay = false;
  std::string script, trace, shots, scene;
  std::uint32_t seed = 1;
  std::vector<std::string> languages;  // the browser's, most wanted first
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--demo-ads") {
      o.demoAds = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--replay" && hasValue) {
      o.replay = true;
      o.script = argv[++i];
    } else if (a == "--scene" && hasValue) {
      o.scene = argv[++i];
    } else if (a == "--language" && hasValue) {
      o.languages.push_back(argv[++i]);
    } else if (a == "--trace" && hasValue) {
      o.trace = argv[++i];
    } else if (a == "--shots" && hasValue) {
      o.shots = argv[++i];
    } else if (a == "--seed" && hasValue) {
      const std::string v = argv[++i];
      char* end = nullptr;
      const unsigned long n = std::strtoul(v.c_str(), &end, 10);
      if (end == v.c_str() || *end) return false;
      o.seed = static_cast<std::uint32_t>(n);
    } else {
      std::cerr << "brindlewick: unknown argument " << a << "\n";
      return false;
    }
  }
  return true;
}

int runReplay(const Options& o, eng::Application& app) {
  std::ifstream file(o.script);
  if (!file) {
    std::cerr << "replay: cannot read " << o.script << "\n";
    return 1;
  }
  eng::seedRandom(o.seed);
  platform::HeadlessOptions h;
  h.tracePath = o.trace;
  h.shotsDir = o.shots;
  h.demoAds = o.demoAds;
  h.hint = app::shownHint;
  return platform::runHeadless(h, app, &file);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    bw_page_replay_done(2);
    return 2;
  }
  if (!o.scene.empty()) {
    const app::SceneEntry* entry = app::findScene(o.scene);
    if (!entry) {
      std::cerr << "brindlewick: no scene named " << o.scene << "\n";
      bw_page_replay_done(2);
      return 2;
    }
    GameApplication::setFirstSceneOverride(entry->create);
  }
  eng::Assets::setRoot(kAssetRoot);
  eng::Assets::setLanguage(app::chooseLanguage(o.languages, kAssetRoot));
  brindlewick_start_hook(nullptr);
  // The application lives as long as the page.
  eng::Application* app = eng::Application::getInstance();

  if (o.replay) {
    const int status = runReplay(o, *app);
    bw_page_replay_done(status);
    return status;
  }

  // New pictures each visit, as on the desktop.
  eng::seedRandom(static_cast<std::uint32_t>(bw_page_time_seed()));
  // The grown-ups' corner as on the desktop; its settings last for the visit.
  static const std::vector<platform::ChorePicture> pictures = app::chorePictures();
  std::vector<std::string> chores;
  for (const platform::ChorePicture& p : pictures) chores.push_back(p.chore);
  static app::DesktopSession session("", chores);
  static bridge::DesktopHost host([&] {
    bridge::DesktopHostOptions options = session.hostOptions([](const bridge::PlayerSettings& s) {
      platform::WebAudio::setSwitches(s.music, s.sounds, s.volume);
    });
    options.demoAds = o.demoAds;
    options.openAddress = [](const std::string& address) { bw_page_open(address.c_str()); };
    // The page's loop sees the end and hands the page back to the browser.
    options.leave = [] { eng::SceneManager::instance().end(); };
    return options;
  }());
  static platform::WebHostOverlay overlay(host, pictures);
  overlay.setPreload([](const std::vector<std::string>& corner) {
    if (eng::Preloader* preloader = eng::SceneManager::instance().preloader()) {
      preloader->alsoWant(corner);
    }
  });
  bridge::setHostChannel(&host);
  session.watchScenes(host);
  platform::WebOptions w;
  w.mute = o.mute;
  if (!platform::startWebGame(w, *app, &overlay)) {
    std::cerr << "brindlewick: the game cannot start in this browser\n";
    return 1;
  }
  const bridge::PlayerSettings& s = host.settings();
  platform::WebAudio::setSwitches(s.music, s.sounds, s.volume);
  return 0;
}
