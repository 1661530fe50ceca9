// The game's program in the page (the desktop's is main.cpp). The page passes
// what its address asks for as arguments: nothing for the game, --demo-ads for
// the stand-in adverts, --mute, --verbose (the whole log in the console, not
// only its faults), --scene NAME (start at a chore), --one-button,
// --larger-pointer and --reduced-motion (on for the visit, never kept),
// --language TAG for each of the browser's languages, --offer CODE for each
// language whose words the page can fetch (the corner's badge), or a replay
// (--replay FILE --seed N --trace FILE --shots DIR) that plays headless in the
// page as it does on the desktop.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AndroidLog.h"
#include "app/AppliedSettings.h"
#include "app/ChorePictures.h"
#include "app/DesktopSession.h"
#include "app/FarmDiary.h"
#include "app/GameApplication.h"
#include "app/Language.h"
#include "app/OneButtonPlayer.h"
#include "app/QuietLog.h"
#include "app/SceneRegistry.h"
#include "app/SettingsStore.h"
#include "app/ShownHint.h"
#include "bridge/DesktopHost.h"
#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Preloader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/web/PageStorage.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebHostOverlay.h"
#include "platform/web/WebLoop.h"

namespace {

constexpr const char* kAssetRoot = "/assets";  // where the page's package puts the files
// The settings and the chore reached, in the page's storage (the settings
// file's text).
constexpr const char* kSettingsKey = "brindlewick.settings";
// The farm diary, the same text as the desktop's diary.ini.
constexpr const char* kDiaryKey = "brindlewick.diary";

// clang-format off
EM_JS(void, bw_page_replay_done, (int status), {
  if (Module.bwReplayDone) Module.bwReplayDone(status);
});
// A new tab, with no way back into this page.
EM_JS(void, bw_page_open, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
EM_JS(void, bw_page_cannot_start, (), {
  if (Module.bwCannotStart) Module.bwCannotStart();
});
EM_JS(double, bw_page_time_seed, (), {
  return Math.floor(Math.random() * 4294967295);
});
// A language's words, fetched by the page; bw_web_files_arrived says when.
EM_JS(void, bw_page_fetch_language, (const char* code), {
  if (Module.bwFetchLanguage) Module.bwFetchLanguage(UTF8ToString(code));
});
// clang-format on

struct Options {
  bool demoAds = false, mute = false, replay = false, verbose = false;
  bool oneButton = false, largerPointer = false, reducedMotion = false;
  std::string script, trace, shots, scene;
  std::uint32_t seed = 1;
  std::vector<std::string> languages;  // the browser's, most wanted first
  std::vector<std::string> offered;    // those the page can fetch
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--demo-ads") {
      o.demoAds = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--one-button") {
      o.oneButton = true;
    } else if (a == "--larger-pointer") {
      o.largerPointer = true;
    } else if (a == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (a == "--replay" && hasValue) {
      o.replay = true;
      o.script = argv[++i];
    } else if (a == "--scene" && hasValue) {
      o.scene = argv[++i];
    } else if (a == "--language" && hasValue) {
      o.languages.push_back(argv[++i]);
    } else if (a == "--offer" && hasValue) {
      o.offered.push_back(argv[++i]);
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

bool drawsCrispWhenIn = false;
// The language the corner chose (or the page's), spoken once its words are
// in: the page fetches any but the page's own on demand.
std::string wantedLanguage;
platform::WebHostOverlay* shownOverlay = nullptr;

bool wordsAreIn(const std::string& language) {
  return app::chooseLanguage({language}, kAssetRoot) == language;
}

// Its words now when they are in; the page fetches whatever of them is
// not (its cards come after the title in every language).
void speak(const std::string& language) {
  static bool asked = false;  // every change of a setting comes here
  const std::string wanted = language == "en" ? "" : language;
  if (asked && wanted == wantedLanguage) return;
  asked = true;
  wantedLanguage = wanted;
  if (wantedLanguage.empty() || wordsAreIn(wantedLanguage))
    eng::Assets::setLanguage(wantedLanguage);
  bw_page_fetch_language(wantedLanguage.empty() ? "en" : wantedLanguage.c_str());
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

// The page fetches the crisp package only where a CSS pixel is 1.5 screen
// pixels or more, and calls this when its pictures are in (before the game
// starts when they were kept from an earlier visit). They are drawn from the
// next picture loaded: the next scene, as when the desktop's window moves to
// a denser screen.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_web_crisp_arrived() {
  if (!drawsCrispWhenIn) return;
  const std::string folder = std::string(kAssetRoot) + "/" + eng::Assets::kCrispFolder;
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) eng::Assets::setDensity(2);
}

// The page calls this when a package it fetched after the start is in (a
// language's words, what only the corner and rest time use): the language
// asked for is spoken once its words are here, and a card drawn before its
// picture came shows it now.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_web_files_arrived() {
  if (!wantedLanguage.empty() && wantedLanguage != eng::Assets::language() &&
      wordsAreIn(wantedLanguage)) {
    eng::Assets::setLanguage(wantedLanguage);
  }
  if (shownOverlay) shownOverlay->picturesArrived();
}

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
  // The page's language's words are in before the start (when it could
  // fetch them); the corner may choose another.
  const std::string pageLanguage = app::chooseLanguage(o.languages, kAssetRoot);
  eng::Assets::setLanguage(pageLanguage);
  // The console is the page's standard error: a clean visit writes nothing
  // there but faults, as the window does without --verbose.
  if (!o.verbose) app::setDesktopLogThreshold(app::LogPriority::Warn);
  // As the desktop's window on a dense screen, the crisp pictures (see
  // bw_web_crisp_arrived). A replay draws the plain ones, as the desktop's
  // headless run does.
  if (!o.replay) {
    drawsCrispWhenIn = true;
    bw_web_crisp_arrived();
  }
  brindlewick_start_hook(nullptr);
  // The application lives as long as the page.
  eng::Application* app = eng::Application::getInstance();

  if (o.replay) {
    const int status = runReplay(o, *app);
    bw_page_replay_done(status);
    return status;
  }

  if (!o.verbose) {
    eng::setLogSink([](std::string_view line) {
      if (app::isFaultReport(line)) std::cerr << line << "\n";
    });
  }
  // New pictures each visit, as on the desktop.
  eng::seedRandom(static_cast<std::uint32_t>(bw_page_time_seed()));
  // The grown-ups' corner as on the desktop; its settings and the chore
  // reached are kept in the page's storage.
  static const std::vector<platform::ChorePicture> pictures = app::chorePictures();
  std::vector<std::string> chores;
  for (const platform::ChorePicture& p : pictures) chores.push_back(p.chore);
  app::TextStore storage;
  storage.name = std::string(kSettingsKey) + " in the page's storage";
  storage.read = [](std::size_t limit, std::string& problem) {
    return platform::readPageStorage(kSettingsKey, limit, problem);
  };
  storage.write = [](const std::string& text, std::string& error) {
    return platform::writePageStorage(kSettingsKey, text, error);
  };
  app::TextStore diaryStorage;
  diaryStorage.name = std::string(kDiaryKey) + " in the page's storage";
  diaryStorage.read = [](std::size_t limit, std::string& problem) {
    return platform::readPageStorage(kDiaryKey, limit, problem);
  };
  diaryStorage.write = [](const std::string& text, std::string& error) {
    return platform::writePageStorage(kDiaryKey, text, error);
  };
  static app::DesktopSession session(app::textStore(std::move(storage)), chores,
                                     app::diaryTextStore(std::move(diaryStorage)));
  static app::AppliedSettings applied({o.oneButton, o.largerPointer, o.reducedMotion});
  static bridge::DesktopHost host([&] {
    bridge::DesktopHostOptions options =
        session.hostOptions([](const bridge::PlayerSettings& s) { applied.apply(s); });
    options.demoAds = o.demoAds;
    options.openAddress = [](const std::string& address) { bw_page_open(address.c_str()); };
    // The page's loop sees the end and hands the page back to the browser.
    options.leave = [] { eng::SceneManager::instance().end(); };
    if (!o.offered.empty()) {
      options.languages = {"en"};
      for (const std::string& code : o.offered) {
        if (code != "en") options.languages.push_back(code);
      }
      options.systemLanguage = pageLanguage.empty() ? "en" : pageLanguage;
    }
    return options;
  }());
  static platform::WebHostOverlay overlay(host, pictures);
  shownOverlay = &overlay;
  overlay.setPreload([](const std::vector<std::string>& corner) {
    if (eng::Preloader* preloader = eng::SceneManager::instance().preloader()) {
      preloader->alsoWant(corner);
    }
  });
  bridge::setHostChannel(&host);
  session.watchScenes(host);
  static app::OneButtonPlayer oneButton;
  platform::WebOptions w;
  w.mute = o.mute;
  w.stepPlayer = &oneButton;
  w.onPointerReady = [](platform::PointerSwitches* p) { applied.pointerReady(p, host.settings()); };
  if (!platform::startWebGame(w, *app, &overlay)) {
    std::cerr << "brindlewick: the game cannot start in this browser\n";
    bw_page_cannot_start();
    return 1;
  }
  applied.soundReady(&platform::WebAudio::setSwitches, host.settings());
  if (!o.offered.empty()) {
    applied.languageReady(
        [pageLanguage](const std::string& chosen) {
          speak(chosen.empty() ? pageLanguage : chosen);
        },
        host.settings());
  }
  return 0;
}
