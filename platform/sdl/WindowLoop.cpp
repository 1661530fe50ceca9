#include "platform/sdl/WindowLoop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Preloader.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "platform/sdl/Fullscreen.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/KeyPointer.h"
#include "platform/sdl/PointerOverlay.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/ShownFrame.h"
#include "platform/sdl/SoundSwitches.h"

namespace platform {

namespace {

// While the game is in the background the loop sleeps in SDL_WaitEventTimeout;
// the timeout only bounds how late an end request is noticed.
constexpr int kBackgroundWaitMs = 250;
// Slow motion, a frame's step from the one on screen: a corner moves at most
// this many design units (90 a second at 60 Hz), a colour this much.
constexpr float kSlowStep = 1.5f;
constexpr int kSlowColourStep = 4;
// Sleeping shorter than this costs more in scheduler jitter than it saves.
constexpr double kMinSleepSeconds = 0.002;

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_F11 ||
         (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

double secondsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

class Loop final : public PointerSwitches {
 public:
  Loop(const WindowOptions& options, eng::Application& app, std::vector<WindowOverlay*> overlays,
       SDL_Window* window, SDL_Renderer* renderer)
      : options_(options),
        app_(app),
        overlays_(std::move(overlays)),
        window_(window),
        sdl_(renderer),
        renderer_(renderer),
        pointerOverlay_(pointer_) {
    pointer_.setFollowsMouse(false);
    setLargerPointer(options.largerPointer);
    setOneButton(options.oneButton);
    if (options.stepPlayer) {
      options.stepPlayer->sendTo(
          [this](eng::TouchPhase phase, eng::Vec2 at) { route(pointer_.touchAt(phase, at)); });
    }
    syncPointerFrame();
  }

  ~Loop() {
    if (options_.stepPlayer) options_.stepPlayer->sendTo(nullptr);
  }

  void setOneButton(bool on) override {
    oneButton_ = on && options_.stepPlayer != nullptr;
    // Space and A are the one button then, no longer a finger of their own.
    pointer_.setFingerButtons(!oneButton_);
  }

  void setLargerPointer(bool on) override {
    if (on == largerPointer_) return;  // told again with every setting
    largerPointer_ = on;
    pointer_.setFollowsMouse(on);
    pointerOverlay_.setScale(on ? kLargerPointerScale : 1.0f);
  }

  void run() {
    auto& manager = eng::SceneManager::instance();
    syncPointerFrame();  // the game has set its design size by now
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_ && !manager.isEndRequested()) {
      if (!manager.isAnimating()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handle(event);
        continue;
      }
      const Uint64 frameStart = SDL_GetPerformanceCounter();
      SDL_Event event;
      while (SDL_PollEvent(&event)) handle(event);
      if (quit_ || manager.isEndRequested() || !manager.isAnimating()) continue;
      keepFullscreenWhileHeld();

      // Back from the background: the time away never reaches the game.
      if (manager.takeClockRestart()) last = frameStart;
      const double dt = std::min(static_cast<double>(frameStart - last) /
                                     static_cast<double>(SDL_GetPerformanceFrequency()),
                                 kMaxFrameSeconds);
      last = frameStart;

      made_.clear();
      pointer_.update(dt, made_);
      for (const SDL_Event& moved : made_) route(moved);
      // Also after the mode went off: a step already playing ends as it should.
      if (options_.stepPlayer) options_.stepPlayer->advance(dt);
      manager.frame(dt);
      for (WindowOverlay* overlay : overlays_) overlay->update(dt);
      pointerOverlay_.update(dt);
      if (const eng::Preloader* preloader = manager.preloader()) {
        renderer_.uploadAhead(preloader->ready());
      }
      presentIfChanged();

      // Vsync usually paces the loop; this covers drivers without it.
      const double spare = manager.getAnimationInterval() - secondsSince(frameStart);
      if (spare > kMinSleepSeconds) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
  }

 private:
  // Nothing moved and no finger is down: the window already shows this
  // frame, and drawing it again would only burn a core while the game waits.
  // In software, a frame whose only motion is slow (a pulse, the title's
  // rocking, a drifting hand) is drawn every other time: at half the rate
  // such motion steps at most twice as far, which a child cannot tell.
  void presentIfChanged() {
    auto& manager = eng::SceneManager::instance();
    drawOverlays();
    const bool watched = options_.onFrameDrawn && options_.hookSeesEveryFrame;
    if (!watched && !input_.isHeld()) {
      if (shown_.matches(manager.drawList(), overlayList_)) return;
      if (renderer_.isSoftware() && !skippedSlowFrame_ &&
          shown_.changesOnlySlowly(manager.drawList(), overlayList_, kSlowStep, kSlowColourStep)) {
        skippedSlowFrame_ = true;
        return;
      }
    }
    skippedSlowFrame_ = false;
    show();
    shown_.remember(manager.drawList(), overlayList_);
  }

  void present() {
    drawOverlays();
    show();
  }

  void drawOverlays() {
    overlayList_.clear();
    for (WindowOverlay* overlay : overlays_) overlay->draw(overlayList_);
    pointerOverlay_.draw(overlayList_);
  }

  void show() {
    auto& manager = eng::SceneManager::instance();
    const eng::Size design =
        manager.getView() ? manager.getView()->getDesignResolutionSize() : eng::kDesignSize;
    // In software only what changed is drawn and sent to the screen.
    renderer_.renderChanged({&manager.drawList(), &overlayList_}, design);
    if (options_.onFrameDrawn) options_.onFrameDrawn(window_, sdl_);
    renderer_.present();
    if (eng::Preloader* preloader = manager.preloader()) preloader->firstPictureShown();
  }

  // The window's pixels are gone: the next frame is drawn, and drawn whole.
  void forgetShownFrame() {
    shown_.forget();
    renderer_.forgetDrawnFrame();
  }

  void syncViewSize() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pickPictureSet(sdl_);
    if (eng::View* view = eng::SceneManager::instance().getView()) {
      view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }
    syncPointerFrame();
  }

  void syncPointerFrame() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const eng::View* view = eng::SceneManager::instance().getView();
    pointer_.setFrame({SDL_GetWindowID(window_),
                       {static_cast<float>(w), static_cast<float>(h)},
                       view ? view->getDesignResolutionSize() : eng::kDesignSize});
  }

  void enterBackground() {
    if (background_) return;
    background_ = true;
    input_.cancelHeld(eng::SceneManager::instance().eventDispatcher());
    app_.applicationDidEnterBackground();
  }

  void enterForeground() {
    if (!background_) return;
    background_ = false;
    forgetShownFrame();
    app_.applicationWillEnterForeground();
  }

  void handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        syncViewSize();
        forgetShownFrame();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        enterForeground();
        break;
      case SDL_WINDOWEVENT_CLOSE:
        closeRefused_ = options_.mayClose && !options_.mayClose();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        forgetShownFrame();
        // Frames are stopped, so nothing else would repaint the window.
        if (!eng::SceneManager::instance().isAnimating()) present();
        break;
      default:
        break;
    }
  }

  // SDL does not move an open stream to another device: the game plays on
  // without sound rather than into a device that is gone.
  void audioLost() {
    auto* switches = dynamic_cast<SoundSwitches*>(&eng::SceneManager::instance().audio());
    if (switches && switches->dropDevice())
      eng::log("audio: the audio device was lost; the game plays on without sound");
  }

  bool fullscreenHeld() const { return options_.holdsFullscreen && options_.holdsFullscreen(); }

  void keepFullscreenWhileHeld() {
    if (fullscreenHeld() && !isFullscreen(window_)) {
      setFullscreen(window_, true);
      syncViewSize();
    }
  }

  void toggleFullscreen() {
    setFullscreen(window_, !isFullscreen(window_));
    syncViewSize();
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        // The close button's quit follows its window event; a signal's comes alone.
        if (!closeRefused_) quit_ = true;
        closeRefused_ = false;
        return;
      case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        return;
      case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        return;
      case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        return;
      case SDL_AUDIODEVICEREMOVED:
        if (!event.adevice.iscapture) audioLost();
        return;
      default:
        break;
    }
    const std::optional<SDL_Event> pointer = input_.pointerEvent(event);
    if (!pointer) return;  // a twin of a touch, or a second finger
    handleInput(*pointer);
  }

  void handleInput(const SDL_Event& event) {
    // The fullscreen keys are the window's; their releases (Alt may be let go
    // first) are kept from the game and the overlays too.
    if (event.type == SDL_KEYDOWN && isFullscreenKey(event.key)) {
      if (event.key.repeat == 0 && !fullscreenHeld()) toggleFullscreen();
      swallowReleaseOf_ = event.key.keysym.sym;
      return;
    }
    if (event.type == SDL_KEYUP && event.key.keysym.sym == swallowReleaseOf_) {
      swallowReleaseOf_ = SDLK_UNKNOWN;
      return;
    }
    // The pads' and the pointer's own events follow the one that made them.
    std::vector<SDL_Event> made;
    pads_.observe(event, made);
    pointer_.observe(event, made);
    route(event);
    for (const SDL_Event& e : made) route(e);
    if (oneButton_ && isOneButtonPress(event)) options_.stepPlayer->press();
  }

  // Overlays first, then the game.
  void route(const SDL_Event& event) {
    auto& manager = eng::SceneManager::instance();
    const auto at = InputTranslator::location(event);
    const eng::Vec2 designPoint = at ? manager.convertToGL(*at) : eng::Vec2{};
    for (WindowOverlay* overlay : overlays_) {
      if (overlay->handleEvent(event, designPoint)) return;
    }
    input_.translate(event, designPoint, manager.eventDispatcher());
  }

  const WindowOptions& options_;
  eng::Application& app_;
  std::vector<WindowOverlay*> overlays_;
  SDL_Window* window_;
  SDL_Renderer* sdl_;
  SdlRenderer renderer_;
  InputTranslator input_;
  GameControllers pads_;
  KeyPointer pointer_;
  PointerOverlay pointerOverlay_;
  std::vector<SDL_Event> made_;  // the pointer's motion of this frame
  eng::DrawList overlayList_;
  ShownFrame shown_;
  SDL_Keycode swallowReleaseOf_ = SDLK_UNKNOWN;
  bool oneButton_ = false;
  bool largerPointer_ = false;
  bool quit_ = false;
  bool closeRefused_ = false;  // the close button was pressed and the host kept the game
  bool background_ = false;
  bool skippedSlowFrame_ = false;
};

}  // namespace

void pickPictureSet(SDL_Renderer* renderer) {
  int pw = 0;
  int ph = 0;
  if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) return;
  const float scale = std::min(static_cast<float>(pw) / eng::kDesignSize.width,
                               static_cast<float>(ph) / eng::kDesignSize.height);
  eng::Assets::setDensity(scale >= kCrispFromScale ? 2 : 1);
}

namespace {
// When the display goes away (the X server ends), Xlib ends the process from
// inside a call; the exit handler then says what happened, in the game's words.
std::atomic<bool> windowOpen{false};
void sayWhyTheWindowWent() {
  if (windowOpen) std::fputs("window: the display closed; the game ends\n", stderr);
}
}  // namespace

int runWindow(const WindowOptions& options, eng::Application& app,
              std::vector<WindowOverlay*> overlays) {
  // A child's first tap on an unfocused window should count.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  app.initGLContextAttrs();
  const auto shown = GameWindow::open({options.title, options.icon, options.width, options.height,
                                       options.fullscreen, options.renderer, true});
  if (!shown) return 1;
  SDL_Window* window = shown->window();
  SDL_Renderer* renderer = shown->renderer();
  SDL_StopTextInput();  // no input method popping up over the game
  pickPictureSet(renderer);

  auto& manager = eng::SceneManager::instance();
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  manager.setView(std::make_unique<eng::View>(
      options.title, eng::Size{static_cast<float>(w), static_cast<float>(h)}));
  auto switches = std::make_unique<SoundSwitches>(makeAudioPlayer(options.mute));
  if (options.onSoundReady) options.onSoundReady(*switches);
  manager.setAudio(std::move(switches));

  static const bool exitHook = std::atexit(sayWhyTheWindowWent) == 0;
  (void)exitHook;
  windowOpen = true;
  int status = 0;
  {
    Loop loop(options, app, std::move(overlays), window, renderer);
    if (options.onPointerReady) options.onPointerReady(&loop);
    if (app.applicationDidFinishLaunching()) {
      loop.run();
    } else {
      eng::log("window: the application did not launch");
      status = 1;
    }
    if (options.onPointerReady) options.onPointerReady(nullptr);
    // The scene goes before the devices its sounds and textures use.
    manager.reset();
    manager.setAudio(std::make_unique<eng::SilentAudio>());
  }
  windowOpen = false;
  return status;
}

}  // namespace platform
