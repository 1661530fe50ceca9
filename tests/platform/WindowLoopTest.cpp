// The real window path on a private X server: the window opens, draws what the
// offscreen target draws, and turns SDL events into the game's touches, keys
// and lifecycle calls. Skipped when Xvfb is not installed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/Application.h"
#include "engine/Globals.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Offscreen.h"
#include "platform/sdl/Fullscreen.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/ReplayWindow.h"
#include "platform/sdl/WindowLoop.h"
#include "tests/platform/DrawHelpers.h"
#include "tests/platform/PrivateXServer.h"

// Last: Xlib's macros (None, Status) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Seen {
  std::string what;
  float x = 0;
  float y = 0;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.what << "(" << s.x << ", " << s.y << ")";
}

// Records touches in design units and key releases.
class ProbeLayer : public eng::Layer {
 public:
  explicit ProbeLayer(std::vector<Seen>& seen)
      : eng::Layer(eng::SceneManager::instance().context()), seen_(seen) {}
  bool onTouchBegan(const eng::Touch& t) override {
    add("began", t);
    return true;
  }
  void onTouchMoved(const eng::Touch& t) override { add("moved", t); }
  void onTouchEnded(const eng::Touch& t) override { add("ended", t); }
  void onTouchCancelled(const eng::Touch& t) override { add("cancelled", t); }
  void onKeyReleased(eng::KeyCode code) override {
    seen_.push_back({"key " + std::to_string(code), 0, 0});
  }

 private:
  void add(const char* what, const eng::Touch& t) {
    const eng::Vec2 p = t.location;
    seen_.push_back({what, p.x, p.y});
  }
  std::vector<Seen>& seen_;
};

std::shared_ptr<eng::Texture> texture(int w, int h, eng::Color4B c) {
  return testdraw::solidTexture(c, w, h);
}

eng::Sprite* addSprite(eng::Node& parent, std::shared_ptr<eng::Texture> tex, eng::Vec2 at) {
  auto s = std::make_unique<eng::Sprite>();
  const eng::Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->setTexture(std::move(tex), r);
  s->setPosition(at);
  return parent.addChild(std::move(s));
}

class ProbeApp : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& manager = eng::SceneManager::instance();
    hadView = manager.getView() != nullptr;
    if (!hadView || !launches) return false;
    viewTitle = manager.getView()->title();
    contextAttrsFirst = contextAttrsSet;
    manager.setAnimationInterval(1.0 / 60.0);
    manager.getView()->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::ExactFit);

    auto scene = eng::Scene::create(eng::SceneManager::instance().context());
    addSprite(*scene, testdraw::twoToneTexture({130, 200, 240, 255}, {110, 190, 90, 255}, 960, 640),
              {480, 320});
    addSprite(*scene, texture(100, 60, testdraw::kRed), {200, 500});
    addSprite(*scene, texture(80, 80, testdraw::kBlue), {700, 200})->setRotation(30);
    addSprite(*scene, texture(120, 40, testdraw::kWhite), {480, 320})->setOpacity(128);
    auto layer = std::make_unique<ProbeLayer>(seen);
    layer->init();
    layer->registerTouchHandlers(true);
    layer->setKeypadEnabled(true);
    scene->addChild(std::move(layer), 10);
    manager.runWithScene(std::move(scene));
    return true;
  }
  void applicationDidEnterBackground() override {
    ++backgrounds;
    eng::SceneManager::instance().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++foregrounds;
    eng::SceneManager::instance().startAnimation();
  }
  void initGLContextAttrs() override {
    contextAttrsSet = true;
    eng::View::setGLContextAttrs({8, 8, 8, 8, 24, 8});
  }

  bool launches = true;
  std::vector<Seen> seen;
  bool hadView = false;
  std::string viewTitle;
  bool contextAttrsSet = false;
  bool contextAttrsFirst = false;
  int backgrounds = 0;
  int foregrounds = 0;
};

// Draws a blue card in the top right corner and keeps every click on the right half.
class CardOverlay : public platform::WindowOverlay {
 public:
  bool handleEvent(const SDL_Event& e, eng::Vec2 designPoint) override {
    if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return false;
    if (designPoint.x <= 480) return false;
    taken.push_back({e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", designPoint.x, designPoint.y});
    return true;
  }
  void update(double dt) override { time += dt; }
  void draw(eng::DrawList& list) override {
    testdraw::addRect(list, nullptr, {800, 500, 100, 100}, eng::BlendMode::Alpha, testdraw::kBlue);
  }
  std::vector<Seen> taken;
  double time = 0;
};

struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  eng::Color4B at(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

WindowPixels readPixels(SDL_Renderer* renderer) {
  WindowPixels p;
  SDL_GetRendererOutputSize(renderer, &p.width, &p.height);
  p.rgba.resize(static_cast<std::size_t>(p.width * p.height) * 4);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.width * 4);
  return p;
}

// Pixels whose channels differ by more than `tolerance`.
int countDifferent(const WindowPixels& window, const eng::Image& offscreen, int tolerance) {
  int different = 0;
  for (std::size_t i = 0; i < window.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(window.rgba[i + c] - offscreen.rgba[i + c]) > tolerance) {
        ++different;
        break;
      }
    }
  }
  return different;
}

SDL_Event mouse(Uint32 type, SDL_Window* w, int x, int y, Uint32 which = 0) {
  return platform::leftMouseEvent(type, SDL_GetWindowID(w), which, x, y);
}

SDL_Event finger(Uint32 type, SDL_Window* w, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 42;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(w);
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

void push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class WindowLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { available_ = server_.startForSdl(); }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    if (!available_) GTEST_SKIP() << "Xvfb is not installed: the window tests need an X server";
    eng::resetGlobals();
    options_.mute = true;
  }
  void TearDown() override { eng::resetGlobals(); }

  // Runs the window; script[n] runs in frame n's hook. The loop ends after the
  // last scripted frame unless the script ended it already.
  int run(std::map<int, std::function<void(SDL_Window*, SDL_Renderer*)>> script,
          std::vector<platform::WindowOverlay*> overlays = {}) {
    const int last = script.empty() ? 1 : script.rbegin()->first;
    frames_ = 0;
    options_.onFrameDrawn = [&](SDL_Window* w, SDL_Renderer* r) {
      ++frames_;
      auto step = script.find(frames_);
      if (step != script.end()) step->second(w, r);
      if (frames_ >= last) eng::SceneManager::instance().end();
    };
    return platform::runWindow(options_, app_, std::move(overlays));
  }

  static inline testx::Xvfb server_;
  static inline bool available_ = false;
  platform::WindowOptions options_;
  ProbeApp app_;
  std::atomic<int> frames_{0};
};

TEST_F(WindowLoop, LaunchesWithAViewOfTheWindowSize) {
  eng::Size frameSize;
  std::string title;
  const int status = run({{2, [&](SDL_Window* w, SDL_Renderer*) {
                             frameSize = eng::SceneManager::instance().getView()->getFrameSize();
                             title = SDL_GetWindowTitle(w);
                           }}});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(app_.hadView);
  EXPECT_TRUE(app_.contextAttrsFirst);
  EXPECT_EQ(app_.viewTitle, "Brindlewick Farm");
  EXPECT_EQ(title, "Brindlewick Farm");
  EXPECT_EQ(frameSize, (eng::Size{960, 640}));
}

struct SameFrameCase {
  const char* name;
  platform::RendererChoice renderer;
  int width;  // window points; 0 keeps 960 × 640
  int height;
  int tolerance;
  double maxDifferentShare;
};

class WindowLoopFrame : public WindowLoop, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(WindowLoopFrame, DrawsWhatTheOffscreenTargetDraws) {
  const SameFrameCase c = GetParam();
  options_.renderer = c.renderer;
  WindowPixels window;
  eng::Image offscreen;
  std::string rendererName;
  std::map<int, std::function<void(SDL_Window*, SDL_Renderer*)>> script;
  if (c.width > 0) {
    script[1] = [&](SDL_Window* w, SDL_Renderer*) { SDL_SetWindowSize(w, c.width, c.height); };
  }
  script[8] = [&](SDL_Window*, SDL_Renderer* r) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    rendererName = info.name;
    window = readPixels(r);
    platform::Offscreen target(window.width, window.height);
    target.render(eng::SceneManager::instance().drawList());
    offscreen = target.image();
  };
  ASSERT_EQ(run(script), 0);
  ASSERT_GT(window.width, 0);
  if (c.width > 0) {
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
  }
  ASSERT_EQ(offscreen.rgba.size(), window.rgba.size());
  const int different = countDifferent(window, offscreen, c.tolerance);
  const double share = static_cast<double>(different) / (window.width * window.height);
  EXPECT_LE(share, c.maxDifferentShare) << different << " pixels differ on " << rendererName;
  // And the frame is the scene, not an empty clear: the red sprite is where it belongs.
  const int rx = 200 * window.width / 960;
  const int ry = (640 - 500) * window.height / 640;
  EXPECT_TRUE(testdraw::near(window.at(rx, ry), testdraw::kRed, 2)) << window.at(rx, ry);
  std::printf("[ renderer ] %s: %d of %d pixels differ\n", rendererName.c_str(), different,
              window.width * window.height);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, WindowLoopFrame,
    ::testing::Values(
        // The same rasteriser gives the same pixels.
        SameFrameCase{"Software", platform::RendererChoice::Software, 0, 0, 0, 0.0},
        SameFrameCase{"SoftwareStretched", platform::RendererChoice::Software, 480, 640, 0, 0.0},
        // A GPU (or its emulation) differs only along edges.
        SameFrameCase{"Accelerated", platform::RendererChoice::Accelerated, 0, 0, 8, 0.01},
        SameFrameCase{"AcceleratedStretched", platform::RendererChoice::Accelerated, 480, 640, 8,
                      0.01},
        SameFrameCase{"Automatic", platform::RendererChoice::Automatic, 0, 0, 8, 0.01}),
    [](const auto& param) { return std::string(param.param.name); });

// The choice is one log line; a software window shows its frames without an
// OpenGL texture in between; automatic takes the software path exactly where
// the accelerated renderer is a CPU rasteriser.
TEST_F(WindowLoop, TheRendererChoiceIsOneLineAndAvoidsACpuRasteriser) {
  struct Chosen {
    bool software = false;
    bool throughATexture = false;
    std::vector<std::string> lines;
  };
  auto open = [&](platform::RendererChoice choice) {
    Chosen seen;
    eng::SceneManager::instance().reset();
    options_.renderer = choice;
    const eng::LogSink previous = eng::setLogSink([&](std::string_view l) {
      if (l.starts_with("window renderer")) seen.lines.emplace_back(l);
    });
    EXPECT_EQ(run({{2,
                    [&](SDL_Window* w, SDL_Renderer* r) {
                      SDL_RendererInfo info;
                      SDL_GetRendererInfo(r, &info);
                      seen.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
                      // Where SDL keeps a window surface's texture when it
                      // presents one through another renderer.
                      seen.throughATexture = SDL_GetWindowData(w, "_SDL_WindowTextureData");
                    }}}),
              0);
    eng::setLogSink(previous);
    return seen;
  };
  const Chosen software = open(platform::RendererChoice::Software);
  EXPECT_TRUE(software.software);
  EXPECT_FALSE(software.throughATexture);
  EXPECT_EQ(software.lines, std::vector<std::string>{"window renderer: software, as asked"});

  const Chosen accelerated = open(platform::RendererChoice::Accelerated);
  ASSERT_EQ(accelerated.lines.size(), 1u);
  if (accelerated.software) GTEST_SKIP() << "no accelerated renderer: " << accelerated.lines[0];
  EXPECT_TRUE(accelerated.lines[0].ends_with(", as asked")) << accelerated.lines[0];
  const bool onTheCpu = platform::isCpuRasteriser(accelerated.lines[0]);

  const Chosen automatic = open(platform::RendererChoice::Automatic);
  ASSERT_EQ(automatic.lines.size(), 1u);
  EXPECT_EQ(automatic.software, onTheCpu) << automatic.lines[0];
  EXPECT_FALSE(automatic.throughATexture);
  if (onTheCpu) {
    EXPECT_NE(automatic.lines[0].find("which draws on the CPU"), std::string::npos);
  }
  std::printf("[ renderer ] %s\n", automatic.lines[0].c_str());
}

TEST_F(WindowLoop, ClickReachesTheGameAtItsDesignPoint) {
  const int status = run({{2,
                           [](SDL_Window* w, SDL_Renderer*) {
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 240, 160));
                             push(mouse(SDL_MOUSEMOTION, w, 300, 200));
                             push(mouse(SDL_MOUSEBUTTONUP, w, 300, 200));
                           }},
                          {5, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  const std::vector<Seen> expected{{"began", 240, 480}, {"moved", 300, 440}, {"ended", 300, 440}};
  EXPECT_EQ(app_.seen, expected);
}

TEST_F(WindowLoop, AfterAResizeTheTopRightCornerIsTheDesignCorner) {
  eng::Size frameSize;
  const int status = run({{1, [](SDL_Window* w, SDL_Renderer*) { SDL_SetWindowSize(w, 480, 320); }},
                          {8,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             frameSize = eng::SceneManager::instance().getView()->getFrameSize();
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 480, 0));
                             push(mouse(SDL_MOUSEBUTTONUP, w, 120, 240));
                           }},
                          {11, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frameSize, (eng::Size{480, 320}));
  const std::vector<Seen> expected{{"began", 960, 640}, {"ended", 240, 160}};
  EXPECT_EQ(app_.seen, expected);
}

// While the button is held SDL keeps reporting the mouse past the window's
// edges; the game's finger stops at the edge, as a finger does on a screen.
struct EdgeCase {
  const char* name;
  int width;  // window points
  int height;
  int outX;  // where the mouse goes and is let go, outside the window
  int outY;
  Seen moved;  // what the game sees, in design units
  Seen ended;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowLoopEdge : public WindowLoop, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WindowLoopEdge, ADragPastTheWindowStopsAtItsEdge) {
  const EdgeCase c = GetParam();
  std::map<int, std::function<void(SDL_Window*, SDL_Renderer*)>> script;
  script[1] = [&](SDL_Window* w, SDL_Renderer*) { SDL_SetWindowSize(w, c.width, c.height); };
  script[6] = [&](SDL_Window* w, SDL_Renderer*) {
    push(mouse(SDL_MOUSEBUTTONDOWN, w, c.width / 2, c.height / 2));
    push(mouse(SDL_MOUSEMOTION, w, c.outX, c.outY));
    push(mouse(SDL_MOUSEBUTTONUP, w, c.outX, c.outY));
  };
  script[9] = [](SDL_Window*, SDL_Renderer*) {};
  ASSERT_EQ(run(script), 0);
  const std::vector<Seen> expected{{"began", 480, 320}, c.moved, c.ended};
  EXPECT_EQ(app_.seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WindowLoopEdge,
    ::testing::Values(
        EdgeCase{"PastTheTopRight", 960, 640, 1300, -80, {"moved", 960, 640}, {"ended", 960, 640}},
        EdgeCase{"PastTheBottomLeft", 960, 640, -40, 900, {"moved", 0, 0}, {"ended", 0, 0}},
        EdgeCase{"PastTheRightOfASmallWindow",
                 480,
                 320,
                 700,
                 100,
                 {"moved", 960, 440},
                 {"ended", 960, 440}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WindowLoop, TouchAndItsMouseTwinReachTheGameOnce) {
  const int status = run({{2,
                           [](SDL_Window* w, SDL_Renderer*) {
                             // What SDL sends for one finger: the touch, then its mouse form.
                             push(finger(SDL_FINGERDOWN, w, 0.25f, 0.75f));
                             push(mouse(SDL_MOUSEMOTION, w, 240, 480, SDL_TOUCH_MOUSEID));
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 240, 480, SDL_TOUCH_MOUSEID));
                           }},
                          {4,
                           [](SDL_Window* w, SDL_Renderer*) {
                             push(finger(SDL_FINGERUP, w, 0.25f, 0.75f));
                             push(mouse(SDL_MOUSEBUTTONUP, w, 240, 480, SDL_TOUCH_MOUSEID));
                           }},
                          {6, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  const std::vector<Seen> expected{{"began", 240, 160}, {"ended", 240, 160}};
  EXPECT_EQ(app_.seen, expected);
}

// A real touch screen through SDL's queue: the first finger is the finger, a
// second one is ignored, and neither SDL's mouse twin nor the X server's
// echo of the touch (a plain mouse event right after it) arrives again.
TEST_F(WindowLoop, TheFirstFingerIsTheFingerAndEveryTwinOfItIsDropped) {
  auto second = [](Uint32 type, SDL_Window* w, float x, float y) {
    SDL_Event e = finger(type, w, x, y);
    e.tfinger.fingerId = 2;
    return e;
  };
  const int status = run({{2,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             push(finger(SDL_FINGERDOWN, w, 0.25f, 0.5f));
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 240, 320));  // the X echo
                             push(second(SDL_FINGERDOWN, w, 0.75f, 0.5f));
                             push(finger(SDL_FINGERMOTION, w, 0.5f, 0.5f));
                             push(second(SDL_FINGERMOTION, w, 0.9f, 0.1f));
                             push(mouse(SDL_MOUSEMOTION, w, 480, 320, SDL_TOUCH_MOUSEID));
                           }},
                          {4,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             push(second(SDL_FINGERUP, w, 0.9f, 0.1f));
                             push(finger(SDL_FINGERUP, w, 0.5f, 0.5f));
                             push(mouse(SDL_MOUSEBUTTONUP, w, 480, 320));
                           }},
                          {6, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  const std::vector<Seen> expected{{"began", 240, 320}, {"moved", 480, 320}, {"ended", 480, 320}};
  EXPECT_EQ(app_.seen, expected);
}

TEST_F(WindowLoop, TheMouseWorksAgainOnceTheTouchIsOver) {
  const int status = run({{2,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             push(finger(SDL_FINGERDOWN, w, 0.5f, 0.5f));
                             push(finger(SDL_FINGERUP, w, 0.5f, 0.5f));
                           }},
                          {40,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             SDL_Delay(platform::kTouchEchoMs);
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 96, 64));
                             push(mouse(SDL_MOUSEBUTTONUP, w, 96, 64));
                           }},
                          {42, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  const std::vector<Seen> expected{
      {"began", 480, 320}, {"ended", 480, 320}, {"began", 96, 576}, {"ended", 96, 576}};
  EXPECT_EQ(app_.seen, expected);
}

TEST_F(WindowLoop, OverlaysTakeInputFirstAndDrawOnTop) {
  CardOverlay card;
  WindowPixels window;
  const int status = run({{2,
                           [](SDL_Window* w, SDL_Renderer*) {
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 900, 100));  // the card's half
                             push(mouse(SDL_MOUSEBUTTONUP, w, 900, 100));
                             push(mouse(SDL_MOUSEBUTTONDOWN, w, 100, 100));  // the game's half
                             push(mouse(SDL_MOUSEBUTTONUP, w, 100, 100));
                           }},
                          {5, [&](SDL_Window*, SDL_Renderer* r) { window = readPixels(r); }}},
                         {&card});
  EXPECT_EQ(status, 0);
  const std::vector<Seen> taken{{"down", 900, 540}, {"up", 900, 540}};
  EXPECT_EQ(card.taken, taken);
  const std::vector<Seen> game{{"began", 100, 540}, {"ended", 100, 540}};
  EXPECT_EQ(app_.seen, game);
  EXPECT_GT(card.time, 0);
  ASSERT_GT(window.width, 0);
  EXPECT_EQ(window.at(850, 90), testdraw::kBlue);  // the card, over the sky
}

TEST_F(WindowLoop, EscapeIsTheBackKeyAndF11TogglesFullscreen) {
  bool fullAfterF11 = false;
  bool fullAfterSecond = true;
  int widthAfterF11 = 0;
  const int status = run(
      {{2,
        [](SDL_Window*, SDL_Renderer*) {
          push(key(SDL_KEYDOWN, SDLK_ESCAPE));
          push(key(SDL_KEYUP, SDLK_ESCAPE));
          push(key(SDL_KEYDOWN, SDLK_F11));
          push(key(SDL_KEYUP, SDLK_F11));
        }},
       {6,
        [&](SDL_Window* w, SDL_Renderer*) {
          fullAfterF11 = platform::isFullscreen(w);
          SDL_GetWindowSize(w, &widthAfterF11, nullptr);
          push(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
          push(key(SDL_KEYUP, SDLK_RETURN));  // Alt let go first
          push(key(SDL_KEYUP, SDLK_a));
        }},
       {10, [&](SDL_Window* w, SDL_Renderer*) { fullAfterSecond = platform::isFullscreen(w); }}});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fullAfterF11);
  EXPECT_EQ(widthAfterF11, 1280) << "the private X server's screen";
  EXPECT_FALSE(fullAfterSecond);
  // The fullscreen keys are the window's, not the game's.
  const std::vector<Seen> expected{{"key 6", 0, 0}, {"key " + std::to_string(SDLK_a), 0, 0}};
  EXPECT_EQ(app_.seen, expected);
}

// A kiosk: full screen on an X server with no window manager. The window
// really covers the screen (the X server says so, not only SDL), the title is
// drawn over the whole of it, and a tap where the play button is drawn starts
// the game.
TEST_F(WindowLoop, FullScreenWithoutAWindowManagerCoversTheScreenAndThePlayButtonWorks) {
  eng::Assets::setRoot(BW_ASSET_DIR);
  GameApplication game;
  options_.fullscreen = true;
  int sdlWidth = 0;
  int sdlHeight = 0;
  int realWidth = 0;
  int realHeight = 0;
  bool managed = true;
  WindowPixels shown;
  std::string sceneAfterTap;
  // The play button's centre in design units, and so in the window's pixels.
  constexpr float kPlayX = 480.84366f;
  constexpr float kPlayY = 196.2036f;
  int frames = 0;
  options_.onFrameDrawn = [&](SDL_Window* w, SDL_Renderer* r) {
    ++frames;
    if (frames == 4) {
      managed = platform::hasWindowManager(w);
      SDL_GetWindowSize(w, &sdlWidth, &sdlHeight);
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attrs;
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attrs);
        realWidth = attrs.width;
        realHeight = attrs.height;
      }
      shown = readPixels(r);
      const int x = static_cast<int>(kPlayX * static_cast<float>(sdlWidth) / 960);
      const int y = static_cast<int>((640 - kPlayY) * static_cast<float>(sdlHeight) / 640);
      push(mouse(SDL_MOUSEBUTTONDOWN, w, x, y));
      push(mouse(SDL_MOUSEBUTTONUP, w, x, y));
    }
    if (frames == 8) {
      sceneAfterTap = eng::SceneManager::instance().getRunningScene()->getName();
      eng::SceneManager::instance().end();
    }
  };
  ASSERT_EQ(platform::runWindow(options_, game, {}), 0);
  EXPECT_FALSE(managed) << "the private X server runs no window manager";
  EXPECT_EQ(sdlWidth, 1280);
  EXPECT_EQ(sdlHeight, 1024);
  EXPECT_EQ(realWidth, sdlWidth) << "the X server's own idea of the window";
  EXPECT_EQ(realHeight, sdlHeight);
  ASSERT_EQ(shown.width, 1280) << "the picture is drawn at the window's real size";
  ASSERT_EQ(shown.height, 1024);
  const eng::Color4B play = shown.at(static_cast<int>(kPlayX * 1280 / 960) - 60,
                                     static_cast<int>((640 - kPlayY) * 1024 / 640));
  EXPECT_GT(play.r, 200);
  EXPECT_GT(play.g, 110);
  EXPECT_LT(play.b, 90) << "the orange play button is drawn where the tap lands";
  const eng::Color4B corner = shown.at(1275, 5);
  EXPECT_GT(corner.b, corner.r) << "the sky reaches the screen's top right corner";
  EXPECT_EQ(sceneAfterTap, "LoadingScene");
}

// A window of many pixels draws the crisp pictures; back to its first size,
// the plain ones.
TEST_F(WindowLoop, TheWindowsPixelsPickThePictureSet) {
  int densityAtStart = 0;
  int densityLarge = 0;
  int densitySmallAgain = 0;
  const int status =
      run({{1,
            [&](SDL_Window* w, SDL_Renderer*) {
              densityAtStart = eng::Assets::density();
              SDL_SetWindowSize(w, 1500, 1000);
            }},
           {8,
            [&](SDL_Window* w, SDL_Renderer*) {
              densityLarge = eng::Assets::density();
              SDL_SetWindowSize(w, 960, 640);
            }},
           {15, [&](SDL_Window*, SDL_Renderer*) { densitySmallAgain = eng::Assets::density(); }}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(densityAtStart, 1);
  EXPECT_EQ(densityLarge, 2) << "1500 x 1000 is past 1.5 pixels a unit";
  EXPECT_EQ(densitySmallAgain, 1);
}

// The arrow keys and Space move and press a pointer whose mouse events take the
// mouse's road (overlays first), drawn as the game's glove over everything; a
// pad's B is the back key.
TEST_F(WindowLoop, TheKeyPointerTakesTheMousesRoadAndShows) {
  const std::string root = eng::Assets::root();
  eng::Assets::setRoot(BW_TEST_ASSET_DIR);
  CardOverlay card;
  WindowPixels before;
  WindowPixels after;
  eng::Vec2 tip;
  auto pad = [](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  };
  const int status = run({{2,
                           [&](SDL_Window*, SDL_Renderer* r) {
                             before = readPixels(r);
                             push(key(SDL_KEYDOWN, SDLK_SPACE));  // at the centre: the game's half
                             push(key(SDL_KEYUP, SDLK_SPACE));
                             push(key(SDL_KEYDOWN, SDLK_RIGHT));
                           }},
                          {30,
                           [&](SDL_Window*, SDL_Renderer*) {
                             push(key(SDL_KEYUP, SDLK_RIGHT));
                             push(key(SDL_KEYDOWN, SDLK_SPACE));  // now on the card's half
                             push(key(SDL_KEYUP, SDLK_SPACE));
                             push(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
                             push(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
                           }},
                          {33,
                           [&](SDL_Window*, SDL_Renderer* r) {
                             after = readPixels(r);
                             ASSERT_EQ(card.taken.size(), 2u);
                             tip = {card.taken[0].x, card.taken[0].y};
                           }}},
                         {&card});
  eng::Assets::setRoot(root);
  EXPECT_EQ(status, 0);
  const std::vector<Seen> game{{"began", 480, 320},
                               {"key " + std::to_string(SDLK_SPACE), 0, 0},
                               {"ended", 480, 320},
                               {"key " + std::to_string(SDLK_RIGHT), 0, 0},
                               {"key " + std::to_string(SDLK_SPACE), 0, 0},
                               {"key 6", 0, 0}};
  EXPECT_EQ(app_.seen, game);
  ASSERT_EQ(card.taken.size(), 2u);
  EXPECT_EQ(card.taken[0].what, "down");
  EXPECT_GT(tip.x, 520);
  EXPECT_EQ(tip.y, 320);
  EXPECT_EQ(card.taken[1], (Seen{"up", tip.x, 320}));
  // The glove's white back of the hand, below and right of the fingertip.
  ASSERT_GT(after.width, 0);
  const int px = static_cast<int>(tip.x) + 17;
  const int py = 640 - 320 + 54;
  EXPECT_EQ(after.at(px, py), testdraw::kWhite);
  EXPECT_NE(before.at(px, py), testdraw::kWhite);
}

// Plays a step of its own on every press it accepts: down at (300, 200), one
// move a frame to (340, 200), then up.
class ScriptedStep : public platform::StepPlayer {
 public:
  void sendTo(Send s) override { send = std::move(s); }
  bool press() override {
    ++presses;
    if (moves >= 0) return false;
    moves = 0;
    send(eng::TouchPhase::Began, {300, 200});
    return true;
  }
  void advance(double) override {
    ++advances;
    if (moves < 0) return;
    if (moves < 2) {
      ++moves;
      send(eng::TouchPhase::Moved, {300.0f + 20.0f * static_cast<float>(moves), 200});
    } else {
      send(eng::TouchPhase::Ended, {340, 200});
      moves = -1;
    }
  }
  Send send;
  int presses = 0;
  int advances = 0;
  int moves = -1;
};

// One-button mode: Space, Enter and a pad's A press the one button; the
// step's touches take the mouse's road to the game; Space is no finger.
TEST_F(WindowLoop, OneButtonPressesPlayTheStepThroughTheMousesRoad) {
  ScriptedStep step;
  options_.stepPlayer = &step;
  options_.oneButton = true;
  SDL_Event padA{};
  padA.type = SDL_CONTROLLERBUTTONDOWN;
  padA.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  const int status = run({{2,
                           [](SDL_Window*, SDL_Renderer*) {
                             push(key(SDL_KEYDOWN, SDLK_SPACE));
                             push(key(SDL_KEYDOWN, SDLK_RETURN));  // while it plays: refused
                           }},
                          {10,
                           [&](SDL_Window*, SDL_Renderer*) {
                             push(key(SDL_KEYUP, SDLK_SPACE));
                             push(padA);
                           }},
                          {16, [](SDL_Window*, SDL_Renderer*) {}}});
  options_.stepPlayer = nullptr;
  options_.oneButton = false;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(step.presses, 3);
  EXPECT_GT(step.advances, 10);
  EXPECT_FALSE(step.send);  // the loop let go of the player at its end
  const std::vector<Seen> once{
      {"began", 300, 200}, {"moved", 320, 200}, {"moved", 340, 200}, {"ended", 340, 200}};
  std::vector<Seen> expected = once;
  expected.push_back({"key " + std::to_string(SDLK_SPACE), 0, 0});
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(app_.seen, expected);
}

// The grown-ups' corner switches one-button mode in the running window: off,
// Space is the glove's finger and nothing is played; on, Space and Enter play
// the step; off again while a step plays, the step ends as it began and the
// next press is the glove's finger once more.
TEST_F(WindowLoop, OneButtonModeSwitchedWhileTheWindowRuns) {
  ScriptedStep step;
  options_.stepPlayer = &step;
  platform::PointerSwitches* switches = nullptr;
  int toldNull = 0;
  options_.onPointerReady = [&](platform::PointerSwitches* s) {
    switches = s;
    if (s == nullptr) ++toldNull;
  };
  const int status = run({{2,
                           [](SDL_Window*, SDL_Renderer*) {
                             push(key(SDL_KEYDOWN, SDLK_SPACE));
                             push(key(SDL_KEYUP, SDLK_SPACE));
                             push(key(SDL_KEYDOWN, SDLK_RETURN));
                           }},
                          {4,
                           [&](SDL_Window*, SDL_Renderer*) {
                             ASSERT_NE(switches, nullptr);
                             switches->setOneButton(true);
                             push(key(SDL_KEYDOWN, SDLK_SPACE));
                           }},
                          {5,
                           [&](SDL_Window*, SDL_Renderer*) {
                             switches->setOneButton(false);  // one move into the step
                             push(key(SDL_KEYUP, SDLK_SPACE));
                           }},
                          {12,
                           [](SDL_Window*, SDL_Renderer*) {
                             push(key(SDL_KEYDOWN, SDLK_RETURN));
                             push(key(SDL_KEYDOWN, SDLK_SPACE));
                             push(key(SDL_KEYUP, SDLK_SPACE));
                           }},
                          {16, [](SDL_Window*, SDL_Renderer*) {}}});
  options_.stepPlayer = nullptr;
  options_.onPointerReady = nullptr;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(step.presses, 1) << "only the press while the mode was on";
  EXPECT_EQ(switches, nullptr);
  EXPECT_EQ(toldNull, 1) << "the switches are gone with the loop";
  const std::string space = "key " + std::to_string(SDLK_SPACE);
  const std::string enter = "key " + std::to_string(SDLK_RETURN);
  const std::vector<Seen> expected{
      // off: Space is the glove's finger where the glove rests
      {"began", 480, 320},
      {space, 0, 0},
      {"ended", 480, 320},
      // on: Space plays the step; switched off halfway, it still ends
      {"began", 300, 200},
      {"moved", 320, 200},
      {space, 0, 0},
      {"moved", 340, 200},
      {"ended", 340, 200},
      // off again: Space is the finger once more, where the step left the glove
      {"began", 340, 200},
      {space, 0, 0},
      {"ended", 340, 200},
  };
  EXPECT_EQ(app_.seen, expected);
}

// The larger pointer switched on shows the glove half as big again at once,
// following the mouse, and switched off gives the system's arrow back.
TEST_F(WindowLoop, TheLargerPointerSwitchedWhileTheWindowRuns) {
  const std::string root = eng::Assets::root();
  eng::Assets::setRoot(BW_TEST_ASSET_DIR);
  platform::PointerSwitches* switches = nullptr;
  options_.onPointerReady = [&](platform::PointerSwitches* s) { switches = s; };
  WindowPixels before;
  WindowPixels larger;
  WindowPixels after;
  const int status = run({{2,
                           [&](SDL_Window* w, SDL_Renderer* r) {
                             before = readPixels(r);
                             ASSERT_NE(switches, nullptr);
                             switches->setLargerPointer(true);
                             push(mouse(SDL_MOUSEMOTION, w, 300, 300));
                           }},
                          {4,
                           [&](SDL_Window*, SDL_Renderer* r) {
                             larger = readPixels(r);
                             switches->setLargerPointer(true);  // told again: no change
                             switches->setLargerPointer(false);
                           }},
                          {6, [&](SDL_Window*, SDL_Renderer* r) { after = readPixels(r); }}});
  options_.onPointerReady = nullptr;
  eng::Assets::setRoot(root);
  EXPECT_EQ(status, 0);
  ASSERT_GT(larger.width, 0);
  // The glove's fingertip is where the mouse went (300, 300 from the top).
  // Its palm reaches this far below the tip only at the larger size.
  const int px = 300 + 30;
  const int py = 300 + 100;
  const eng::Color4B palm = larger.at(px, py);
  EXPECT_GT(palm.r, 240);
  EXPECT_GT(palm.g, 240);
  EXPECT_GT(palm.b, 240);
  EXPECT_NE(before.at(px, py), palm);
  EXPECT_EQ(after.at(px, py), before.at(px, py)) << "off: the glove is gone";
  EXPECT_EQ(after.at(300 + 17, 300 + 54), before.at(300 + 17, 300 + 54));
}

// Pushes the restore from another thread while the loop sleeps in the background.
struct RestoreLater {
  Uint32 windowId = 0;
  std::atomic<int>* frames = nullptr;
  std::atomic<int> framesWhileAway{-1};
  static Uint32 fire(Uint32, void* self) {
    auto* me = static_cast<RestoreLater*>(self);
    me->framesWhileAway = me->frames->load();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    e.window.windowID = me->windowId;
    SDL_PushEvent(&e);
    return 0;
  }
};

TEST_F(WindowLoop, BackgroundStopsFramesAndTheTimeAwayIsNotCounted) {
  RestoreLater restore;
  restore.frames = &frames_;
  int framesAtMinimise = 0;
  double elapsedBefore = 0;
  double elapsedAfter = 0;
  const Uint32 started = SDL_GetTicks();
  Uint32 awayFor = 0;
  const int status = run({{3,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             framesAtMinimise = frames_;
                             elapsedBefore = eng::SceneManager::instance().elapsedTime();
                             restore.windowId = SDL_GetWindowID(w);
                             SDL_Event e{};
                             e.type = SDL_WINDOWEVENT;
                             e.window.event = SDL_WINDOWEVENT_MINIMIZED;
                             e.window.windowID = restore.windowId;
                             push(e);
                             awayFor = SDL_GetTicks();
                             SDL_AddTimer(400, &RestoreLater::fire, &restore);
                           }},
                          {4, [&](SDL_Window*, SDL_Renderer*) {
                             awayFor = SDL_GetTicks() - awayFor;
                             elapsedAfter = eng::SceneManager::instance().elapsedTime();
                           }}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(app_.backgrounds, 1);
  EXPECT_EQ(app_.foregrounds, 1);
  EXPECT_EQ(restore.framesWhileAway, framesAtMinimise);  // no frame while away
  EXPECT_GE(awayFor, 400u);
  EXPECT_LT(elapsedAfter - elapsedBefore, 0.05);  // the 400 ms never reached the game
  EXPECT_LT(SDL_GetTicks() - started, 5000u);
}

TEST_F(WindowLoop, ClosingTheWindowEndsTheLoop) {
  int framesAtQuit = 0;
  const int status = run({{2,
                           [&](SDL_Window*, SDL_Renderer*) {
                             framesAtQuit = frames_;
                             SDL_Event e{};
                             e.type = SDL_QUIT;
                             push(e);
                           }},
                          {100, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frames_, framesAtQuit);
  EXPECT_EQ(eng::SceneManager::instance().getRunningScene(), nullptr);  // torn down
}

// The close button, as SDL reports it: the window's close, then the quit.
void pushCloseButton(SDL_Window* w) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(w);
  push(close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
}

// A classroom: the host keeps the game at the close button (it asks its gate)
// until a grown-up answers; a signal's quit still ends it.
TEST_F(WindowLoop, TheCloseButtonAsksTheHostAndASignalNeverDoes) {
  int asked = 0;
  bool mayClose = false;
  options_.mayClose = [&] {
    ++asked;
    return mayClose;
  };
  int framesAtClose = 0;
  const int status = run({{2, [](SDL_Window* w, SDL_Renderer*) { pushCloseButton(w); }},
                          {6,
                           [&](SDL_Window* w, SDL_Renderer*) {
                             mayClose = true;  // the gate's sum was right
                             framesAtClose = frames_;
                             pushCloseButton(w);
                           }},
                          {100, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(frames_, framesAtClose) << "the second close, allowed, ends the loop";

  asked = 0;
  mayClose = false;
  const int signalled = run({{2,
                              [&](SDL_Window*, SDL_Renderer*) {
                                framesAtClose = frames_;
                                SDL_Event e{};
                                e.type = SDL_QUIT;
                                push(e);
                              }},
                             {100, [](SDL_Window*, SDL_Renderer*) {}}});
  EXPECT_EQ(signalled, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(frames_, framesAtClose);
}

TEST_F(WindowLoop, AHeldFullScreenIgnoresTheKeysAndComesBack) {
  bool held = true;
  options_.fullscreen = true;
  options_.holdsFullscreen = [&] { return held; };
  bool fullAfterF11 = false, fullAfterLeaving = false, fullOnceLetGo = true;
  const int status =
      run({{2,
            [](SDL_Window*, SDL_Renderer*) {
              push(key(SDL_KEYDOWN, SDLK_F11));
              push(key(SDL_KEYUP, SDLK_F11));
            }},
           {6,
            [&](SDL_Window* w, SDL_Renderer*) {
              fullAfterF11 = platform::isFullscreen(w);
              platform::setFullscreen(w, false);  // a window manager's doing
            }},
           {10,
            [&](SDL_Window* w, SDL_Renderer*) {
              fullAfterLeaving = platform::isFullscreen(w);
              held = false;
              push(key(SDL_KEYDOWN, SDLK_F11));
              push(key(SDL_KEYUP, SDLK_F11));
            }},
           {14, [&](SDL_Window* w, SDL_Renderer*) { fullOnceLetGo = platform::isFullscreen(w); }}});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fullAfterF11);
  EXPECT_TRUE(fullAfterLeaving);
  EXPECT_FALSE(fullOnceLetGo) << "let go, F11 works again";
}

// The device goes (a headset pulled out, a sound server gone): one log line,
// then the game plays on, silently.
TEST_F(WindowLoop, ALostAudioDeviceIsNamedOnceAndTheGamePlaysOnSilently) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  options_.mute = false;
  std::vector<std::string> lines;
  const eng::LogSink previous = eng::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
  const int status = run({{2,
                           [](SDL_Window*, SDL_Renderer*) {
                             for (int i = 0; i < 2; ++i) {
                               SDL_Event e{};
                               e.type = SDL_AUDIODEVICEREMOVED;
                               e.adevice.iscapture = 0;
                               push(e);
                             }
                           }},
                          {30, [](SDL_Window*, SDL_Renderer*) {
                             eng::SceneManager::instance().audio().playEffect("sound/btnclick.wav");
                           }}});
  eng::setLogSink(previous);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frames_, 30);
  int naming = 0;
  for (const auto& l : lines) naming += l.find("audio device was lost") != std::string::npos;
  EXPECT_EQ(naming, 1);
}

TEST_F(WindowLoop, FailedLaunchReturnsAnError) {
  app_.launches = false;
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(frames_, 0);
}

// A replay watched in a window: the same run as headless, each frame shown
// once its 1/60 s has come, the script's finger reaching the game.
TEST_F(WindowLoop, AWatchedReplayShowsEveryFrameAtTheScriptsPace) {
  auto window = platform::ReplayWindow::open("Brindlewick", true);
  ASSERT_NE(window, nullptr);
  platform::HeadlessOptions options;
  options.onFrame = [&] { return window->showFrame(); };
  std::istringstream script("wait 0.5\ntap 200 500\n");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::runHeadless(options, app_, &script), 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

  // The first frame, thirty for the half second, two for the tap.
  EXPECT_EQ(window->framesShown(), 33u);
  EXPECT_GE(took.count(), 32.0 / 60.0 - 0.02);
  EXPECT_LT(took.count(), 5.0);
  EXPECT_EQ(SDL_GetWindowTitle(window->window()), std::string("Brindlewick"));
  EXPECT_EQ(app_.seen, (std::vector<Seen>{{"began", 200, 500}, {"ended", 200, 500}}));
}

// In software only what changed is drawn and sent to the X server: a picture
// gliding over turned and half-transparent ones, then still, leaves on the
// screen exactly the frame drawn whole.
TEST_F(WindowLoop, ASoftwareWindowShowsTheWholeFrameThoughOnlyChangesAreSent) {
  auto& manager = eng::SceneManager::instance();
  options_.renderer = platform::RendererChoice::Software;
  WindowPixels onScreen;
  eng::Image whole;
  int ticks = 0;
  const int status = run(
      {{1,
        [&](SDL_Window*, SDL_Renderer*) {
          eng::Scene* scene = manager.getRunningScene();
          eng::Sprite* glider = addSprite(*scene, texture(50, 50, testdraw::kGreen), {560, 250});
          glider->setOpacity(200);
          scene->schedule(
              [&, glider](float) {
                if (++ticks <= 15)
                  glider->setPosition({560 + 9.5f * static_cast<float>(ticks), 250});
              },
              1.0f / 60);
        }},
       {30, [&](SDL_Window* w, SDL_Renderer*) {
          // The frame the hook sees is not yet presented; the one before it,
          // the same picture, is on the X server.
          SDL_SysWMinfo info;
          SDL_VERSION(&info.version);
          ASSERT_TRUE(SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11);
          int width = 0;
          int height = 0;
          SDL_GetWindowSize(w, &width, &height);
          XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    AllPlanes, ZPixmap);
          ASSERT_NE(image, nullptr);
          onScreen.width = width;
          onScreen.height = height;
          onScreen.rgba.resize(static_cast<std::size_t>(width * height) * 4);
          for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
              const unsigned long p = XGetPixel(image, x, y);
              std::uint8_t* out = &onScreen.rgba[static_cast<std::size_t>(y * width + x) * 4];
              out[0] = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
              out[1] = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
              out[2] = static_cast<std::uint8_t>(p & image->blue_mask);
              out[3] = 255;
            }
          }
          XDestroyImage(image);
          platform::Offscreen target(width, height);
          target.render(manager.drawList());
          whole = target.image();
        }}});
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ticks >= 15, true);
  ASSERT_EQ(whole.rgba.size(), onScreen.rgba.size());
  EXPECT_EQ(countDifferent(onScreen, whole, 0), 0);
  // The glider is where it stopped, on the screen itself.
  const eng::Color4B glider = onScreen.at(static_cast<int>(560 + 9.5f * 15), 640 - 250);
  EXPECT_GT(glider.g, glider.r + 50) << glider;
  EXPECT_GT(glider.g, glider.b + 50) << glider;
}

// A still picture is drawn once, not sixty times a second, while the game's
// clock goes on; a change, and a finger held down, draw again.
TEST_F(WindowLoop, AStillPictureIsDrawnOnceUntilSomethingChanges) {
  auto& manager = eng::SceneManager::instance();
  options_.hookSeesEveryFrame = false;
  int drawn = 0;
  int ticks = 0;
  int drawnWhileStill = -1, drawnAfterChange = -1, drawnWhileHeld = -1;
  options_.onFrameDrawn = [&](SDL_Window* w, SDL_Renderer*) {
    if (drawn++ > 0) return;
    eng::Scene* scene = manager.getRunningScene();
    scene->schedule(
        [&, scene, w](float) {
          switch (++ticks) {
            case 30:
              drawnWhileStill = drawn;
              addSprite(*scene, texture(50, 50, testdraw::kGreen), {100, 100});
              break;
            case 60:
              drawnAfterChange = drawn;
              push(mouse(SDL_MOUSEBUTTONDOWN, w, 100, 100));
              break;
            case 90:
              drawnWhileHeld = drawn;
              push(mouse(SDL_MOUSEBUTTONUP, w, 100, 100));
              break;
            case 100:
              manager.end();
              break;
            default:
              break;
          }
        },
        1.0f / 60);
  };
  ASSERT_EQ(platform::runWindow(options_, app_, {}), 0);
  EXPECT_EQ(drawnWhileStill, 1);
  EXPECT_EQ(drawnAfterChange, 2);
  // Held, every frame is drawn: about thirty, at the least well over a few.
  EXPECT_GT(drawnWhileHeld - drawnAfterChange, 5);
}

// In software a frame whose only motion is slow is drawn every other time;
// quick motion, and every frame on the accelerated renderer, at full rate.
TEST_F(WindowLoop, SlowMotionIsDrawnAtHalfTheRateInSoftwareOnly) {
  auto& manager = eng::SceneManager::instance();
  options_.hookSeesEveryFrame = false;
  for (const auto renderer :
       {platform::RendererChoice::Software, platform::RendererChoice::Accelerated}) {
    SCOPED_TRACE(renderer == platform::RendererChoice::Software ? "software" : "accelerated");
    manager.reset();
    options_.renderer = renderer;
    int drawn = 0;
    int ticks = 0;
    int drawnAtSlowStart = 0, drawnAtFastStart = 0, drawnAtEnd = 0;
    bool software = false;
    options_.onFrameDrawn = [&](SDL_Window*, SDL_Renderer* r) {
      if (drawn++ > 0) return;
      SDL_RendererInfo info;
      SDL_GetRendererInfo(r, &info);
      software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      eng::Scene* scene = manager.getRunningScene();
      eng::Sprite* mover = addSprite(*scene, texture(50, 50, testdraw::kGreen), {100, 100});
      scene->schedule(
          [&, mover](float) {
            ++ticks;
            if (ticks == 10) drawnAtSlowStart = drawn;
            if (ticks == 70) drawnAtFastStart = drawn;
            if (ticks == 130) {
              drawnAtEnd = drawn;
              manager.end();
            }
            // Half a unit a frame (a pulse's pace), then eight (a thrown toy's).
            const float step = ticks < 70 ? 0.5f : 8.0f;
            mover->setPosition(mover->getPosition() + eng::Vec2{step, 0});
          },
          1.0f / 60);
    };
    ASSERT_EQ(platform::runWindow(options_, app_, {}), 0);
    const int slow = drawnAtFastStart - drawnAtSlowStart;
    const int fast = drawnAtEnd - drawnAtFastStart;
    if (renderer == platform::RendererChoice::Accelerated && software) {
      GTEST_SKIP() << "no accelerated renderer here";
    }
    // Sixty frames of each; the loop's pace is real time, so give it room.
    if (software) {
      EXPECT_GE(slow, 25);
      EXPECT_LE(slow, 36);
    } else {
      EXPECT_GE(slow, 50);
    }
    EXPECT_GE(fast, 50);
  }
}

// Closing the window or Escape stops watching: the run ends at once, as a
// success, and the rest of the script never plays.
TEST_F(WindowLoop, ClosingAWatchedReplayEndsItEarly) {
  const SDL_Event quit = [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
  }();
  for (const SDL_Event& stop : {quit, key(SDL_KEYUP, SDLK_ESCAPE)}) {
    SCOPED_TRACE(stop.type == SDL_QUIT ? "window closed" : "Escape");
    eng::SceneManager::instance().reset();
    app_.seen.clear();
    auto window = platform::ReplayWindow::open("Brindlewick", true);
    ASSERT_NE(window, nullptr);
    platform::HeadlessOptions options;
    options.onFrame = [&] {
      if (window->framesShown() == 10) push(stop);
      return window->showFrame();
    };
    std::istringstream script("wait 5\ntap 200 500\n");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::runHeadless(options, app_, &script), 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(window->framesShown(), 10u);
    EXPECT_LT(took.count(), 2.5);
    EXPECT_TRUE(app_.seen.empty());
  }
}

}  // namespace
