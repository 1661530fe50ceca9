#include "platform/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/assets/Preloader.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "platform/web/PageAccess.h"
#include "platform/web/PointerInput.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebGlRenderer.h"

namespace platform {
namespace {

// As the desktop: a stall (a tab switched back, a debugger) must not fling
// every action to its end.
constexpr double kMaxFrameSeconds = 0.1;
constexpr const char* kCanvas = "#canvas";

// clang-format off
EM_JS(void, bw_page_first_frame, (), {
  if (Module.bwFirstFrame) Module.bwFirstFrame();
});
EM_JS(void, bw_page_game_left, (), {
  if (Module.bwGameLeft) Module.bwGameLeft();
});
// The game takes the touches on the picture and the bars, and on the page
// around them (a touch that begins beyond the window lands there): no
// scrolling, no zoom, no emulated mouse, and no swipe that goes back in the
// history. Only a touch the browser still lets go of is held back, since it
// complains about every other (a touchcancel, a move once it scrolls); the
// page's own buttons keep their touches.
EM_JS(void, bw_page_hold_touches, (), {
  document.documentElement.style.overscrollBehavior = "none";
  document.body.style.overscrollBehavior = "none";
  const canvas = Module.canvas || document.getElementById("canvas");
  const hold = function (e) {
    const t = e.target;
    if (e.cancelable && (t === canvas || t === document.documentElement || t === document.body)) {
      e.preventDefault();
    }
  };
  ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
    window.addEventListener(type, hold, { passive: false });
  });
});
// A page control with the focus (the page's own buttons) takes Space and Enter.
EM_JS(int, bw_page_control_focused, (), {
  const at = document.activeElement;
  return at && (at.tagName === "BUTTON" || at.tagName === "INPUT" || at.tagName === "A") ? 1 : 0;
});
EM_JS(void, bw_page_frame, (const char* scene, double workMs), {
  if (Module.bwFrame) Module.bwFrame(UTF8ToString(scene), workMs);
});
// clang-format on

class Page {
 public:
  // The application and the overlay are borrowed and must outlive the page; the overlay may be
  // null.
  Page(const WebOptions& options, eng::Application& app, WebOverlay* overlay)
      : options_(options), app_(app), overlay_(overlay) {}

  bool start() {
    if (!makeWebGlContextCurrent()) return false;
    renderer_ = std::make_unique<WebGlRenderer>();
    auto& manager = eng::SceneManager::instance();
    manager.setView(std::make_unique<eng::View>("Brindlewick"));
    if (options_.mute) {
      manager.setAudio(std::make_unique<eng::SilentAudio>());
    } else {
      manager.setAudio(std::make_unique<WebAudio>());
    }
    access_ = std::make_unique<PageAccess>(
        options_.stepPlayer,
        [this](eng::TouchPhase phase, eng::Vec2 inPicture) { gloveTouch(phase, inPicture); },
        [this] { keyReleased(eng::kKeyBack); });
    if (options_.onPointerReady) options_.onPointerReady(access_.get());
    layout();
    listen();
    app_.initGLContextAttrs();
    if (!app_.applicationDidFinishLaunching()) {
      eng::log("web: the application did not launch");
      return false;
    }
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden) {
      enterBackground();
    }
    last_ = emscripten_get_now();
    emscripten_set_main_loop_arg(&Page::tick, this, 0, EM_FALSE);
    return true;
  }

  // A released key: the host's windows first, then the game.
  void keyReleased(int key) {
    // A key the overlay takes is not queued; without an overlay every key goes to the game.
    if (overlay_ && overlay_->keyReleased(key)) return;
    eng::SceneManager::instance().eventDispatcher().queueKeyRelease(key);
  }

  const PointerInput& input() const { return input_; }
  const PageAccess& access() const { return *access_; }
  WebOverlay* overlay() const { return overlay_; }
  // Presses the game was given since the start (the browser tests count them).
  std::uint64_t gamePresses() const { return gamePresses_; }

 private:
  // The canvas fills the window; the picture keeps its shape in the middle.
  void layout() {
    double cssW = 0;
    double cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW <= 0 || cssH <= 0) return;
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int surfaceW = static_cast<int>(std::lround(cssW * ratio));
    const int surfaceH = static_cast<int>(std::lround(cssH * ratio));
    // A canvas given its size again would drop its picture for nothing (the
    // page sizes it before the game starts).
    int shownW = 0;
    int shownH = 0;
    emscripten_get_canvas_element_size(kCanvas, &shownW, &shownH);
    if (shownW != surfaceW || shownH != surfaceH) {
      emscripten_set_canvas_element_size(kCanvas, surfaceW, surfaceH);
    }
    const double scale = std::min(cssW / eng::kDesignSize.width, cssH / eng::kDesignSize.height);
    const double w = eng::kDesignSize.width * scale;
    const double h = eng::kDesignSize.height * scale;
    const double x = (cssW - w) / 2;
    const double y = (cssH - h) / 2;
    input_.setPicture({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h)});
    if (access_) access_->setPicture({static_cast<float>(w), static_cast<float>(h)});
    if (eng::View* view = eng::SceneManager::instance().getView()) {
      view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }
    // GL counts rows from the bottom.
    renderer_->setOutput(surfaceW, surfaceH, static_cast<int>(std::lround(x * ratio)),
                         static_cast<int>(std::lround((cssH - y - h) * ratio)),
                         static_cast<int>(std::lround(w * ratio)),
                         static_cast<int>(std::lround(h * ratio)));
    if (!eng::SceneManager::instance().isAnimating()) draw();
  }

  void listen() {
    bw_page_hold_touches();
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &Page::onMouse);
    // A drag goes on when the mouse leaves the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                      &Page::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Page::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &Page::onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Page::onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &Page::onResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &Page::onVisibility);
  }

  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    const double now = emscripten_get_now();
    page.lastTouchMs_ = now;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const eng::Vec2 at{static_cast<float>(t.clientX), static_cast<float>(t.clientY)};
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        page.access_->pointerAt(page.inPicture(at), true);
      }
      std::optional<FingerEvent> finger;
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          finger = page.input_.press(PointerKind::Touch, t.identifier, at, now);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          finger = page.input_.move(PointerKind::Touch, t.identifier, at, now);
          break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
          finger = page.input_.release(PointerKind::Touch, t.identifier, at, now);
          break;
        default:
          finger = page.input_.cancel(PointerKind::Touch, t.identifier, now);
          break;
      }
      if (finger) page.deliver(*finger);
    }
    // Held back by the page's own listener, where the browser lets it.
    return EM_FALSE;
  }

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    const double now = emscripten_get_now();
    const eng::Vec2 at{static_cast<float>(e->clientX), static_cast<float>(e->clientY)};
    const bool emulated = now - page.lastTouchMs_ < PointerInput::kEmulatedMouseMs;
    if (type != EMSCRIPTEN_EVENT_MOUSEUP && !emulated) {
      page.access_->pointerAt(page.inPicture(at), false);
    }
    std::optional<FingerEvent> finger;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      if (e->button == 0) finger = page.input_.press(PointerKind::Mouse, 0, at, now);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      finger = page.input_.move(PointerKind::Mouse, 0, at, now);
    } else if (e->button == 0) {
      finger = page.input_.release(PointerKind::Mouse, 0, at, now);
    }
    if (!finger) return EM_FALSE;
    page.deliver(*finger);
    return EM_TRUE;
  }

  // Space and Enter press a page control that has the focus (the page's own
  // buttons), not the game.
  static bool isControlsKey(AccessKey key) {
    return (key == AccessKey::Space || key == AccessKey::Enter) && bw_page_control_focused();
  }

  // The glove's keys and the one button.
  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    const AccessKey key = accessKeyOfPage(e->key);
    if (isControlsKey(key)) return EM_FALSE;
    auto& page = *static_cast<Page*>(self);
    return page.access_->key(key, true, e->repeat) ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    const AccessKey accessKey = accessKeyOfPage(e->key);
    if (isControlsKey(accessKey)) return EM_FALSE;
    static_cast<Page*>(self)->access_->key(accessKey, false, false);
    const bool back = std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
                      std::strcmp(e->key, "BrowserBack") == 0;
    int key = static_cast<int>(e->keyCode);
    if (back) {
      key = eng::kKeyBack;
    } else if (std::strcmp(e->key, "Enter") == 0) {
      key = '\r';
    } else if (e->key[0] >= '0' && e->key[0] <= '9' && e->key[1] == '\0') {
      key = e->key[0];
    }
    static_cast<Page*>(self)->keyReleased(key);
    return back ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<Page*>(self)->layout();
    return EM_FALSE;
  }

  static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    if (e->hidden) {
      page.enterBackground();
    } else {
      page.enterForeground();
    }
    return EM_FALSE;
  }

  // The host's windows see the finger first; a press they take is theirs to
  // its end, and a press the game took stays the game's.
  void deliver(const FingerEvent& finger) {
    auto& manager = eng::SceneManager::instance();
    const eng::Vec2 design = manager.convertToGL(finger.at);
    const PointerPhase phase = finger.phase == eng::TouchPhase::Began   ? PointerPhase::Down
                               : finger.phase == eng::TouchPhase::Moved ? PointerPhase::Move
                               : finger.phase == eng::TouchPhase::Ended ? PointerPhase::Up
                                                                        : PointerPhase::Cancel;
    if (overlay_ && overlay_->pointer(phase, design)) return;
    eng::Touch touch;
    touch.id = 0;
    touch.location = design;
    manager.eventDispatcher().queueTouch(finger.phase, touch);
    if (finger.phase == eng::TouchPhase::Began) ++gamePresses_;
  }

  // A point of the page in the picture (page pixels from its top left),
  // held to its edges.
  eng::Vec2 inPicture(eng::Vec2 at) const {
    const eng::Rect r = input_.picture();
    return {std::clamp(at.x - r.origin.x, 0.0f, r.size.width),
            std::clamp(at.y - r.origin.y, 0.0f, r.size.height)};
  }

  // The glove's touches take the finger's road: one finger at a time.
  void gloveTouch(eng::TouchPhase phase, eng::Vec2 inPicture) {
    const eng::Rect r = input_.picture();
    const eng::Vec2 at{r.origin.x + inPicture.x, r.origin.y + inPicture.y};
    const double now = emscripten_get_now();
    std::optional<FingerEvent> finger;
    switch (phase) {
      case eng::TouchPhase::Began:
        finger = input_.press(PointerKind::Glove, 0, at, now);
        break;
      case eng::TouchPhase::Moved:
        finger = input_.move(PointerKind::Glove, 0, at, now);
        break;
      case eng::TouchPhase::Ended:
        finger = input_.release(PointerKind::Glove, 0, at, now);
        break;
      case eng::TouchPhase::Cancelled:
        finger = input_.cancel(PointerKind::Glove, 0, now);
        break;
    }
    if (finger) deliver(*finger);
  }

  void enterBackground() {
    // Start and the visibility callback can both report a hidden page; the flag makes the
    // application hear each change once.
    if (background_) return;
    background_ = true;
    // The release may never arrive while the page is hidden, so a held finger is cancelled first,
    // before the application is told.
    if (auto cancel = input_.cancelHeld()) deliver(*cancel);
    app_.applicationDidEnterBackground();
    WebAudio::setAudible(false);
  }

  void enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
    WebAudio::setAudible(true);
  }

  void draw() {
    auto& manager = eng::SceneManager::instance();
    const eng::Size design = eng::kDesignSize;
    renderer_->render(manager.drawList(), design);
    overlayList_.clear();
    if (overlay_) overlay_->draw(overlayList_);
    access_->draw(overlayList_);
    renderer_->renderOver(overlayList_, design);
  }

  static void tick(void* self) { static_cast<Page*>(self)->frame(); }

  void frame() {
    auto& manager = eng::SceneManager::instance();
    if (manager.isEndRequested()) {
      emscripten_cancel_main_loop();
      WebAudio::setAudible(false);
      bw_page_game_left();
      return;
    }
    const double now = emscripten_get_now();
    if (!manager.isAnimating()) {
      last_ = now;
      return;
    }
    // Back from the background: the time away never reaches the game.
    if (manager.takeClockRestart()) last_ = now;
    const double dt = std::min((now - last_) / 1000.0, kMaxFrameSeconds);
    last_ = now;
    access_->frame(dt);
    manager.frame(dt);
    if (overlay_) overlay_->update(dt);
    draw();
    const double workMs = emscripten_get_now() - now;
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      bw_page_first_frame();
      if (eng::Preloader* preloader = manager.preloader()) preloader->firstPictureShown();
    }
    const eng::Scene* scene = manager.getRunningScene();
    bw_page_frame(scene ? scene->getName().c_str() : "", workMs);
  }

  WebOptions options_;
  eng::Application& app_;
  WebOverlay* overlay_;
  std::unique_ptr<WebGlRenderer> renderer_;
  std::unique_ptr<PageAccess> access_;
  PointerInput input_;
  eng::DrawList overlayList_;
  double last_ = 0;
  double lastTouchMs_ = -1e18;  // the browser copies a touch as a mouse
  std::uint64_t gamePresses_ = 0;
  bool background_ = false;
  bool firstFrameShown_ = false;
};

Page* g_page = nullptr;  // the page's callbacks and the exported hooks reach it here

}  // namespace

// The page is static because the browser's callbacks and the main loop hold its bare address long
// after this function has returned.
bool startWebGame(const WebOptions& options, eng::Application& app, WebOverlay* overlay) {
  static std::unique_ptr<Page> page;
  page = std::make_unique<Page>(options, app, overlay);
  g_page = page.get();
  return page->start();
}

}  // namespace platform

// The page's own controls and the browser tests call these.
extern "C" {

// The browser's Back button (the page catches it through its history).
EMSCRIPTEN_KEEPALIVE void bw_web_back() {
  // Takes the same road as the Escape key, overlay first; before the game is started it does
  // nothing.
  if (platform::g_page) platform::g_page->keyReleased(eng::kKeyBack);
}

// The running scene, whether frames run, the presses the game was given, and
// one named node of the running scene, as JSON. The string lives until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* bw_web_query(const char* nodeName) {
  static std::string out;
  auto& manager = eng::SceneManager::instance();
  eng::Scene* scene = manager.getRunningScene();
  out = "{\"scene\":\"" + (scene ? scene->getName() : std::string()) + "\"";
  out += ",\"animating\":" + std::string(manager.isAnimating() ? "true" : "false");
  if (platform::g_page) {
    const eng::Rect r = platform::g_page->input().picture();
    out += ",\"picture\":[" + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," +
           std::to_string(r.size.width) + "," + std::to_string(r.size.height) + "]";
  }
  out += ",\"presses\":" + std::to_string(platform::g_page ? platform::g_page->gamePresses() : 0);
  if (platform::g_page) {
    const platform::Glove& glove = platform::g_page->access().glove();
    out += ",\"glove\":{\"at\":[" + std::to_string(glove.position().x) + "," +
           std::to_string(glove.position().y) +
           "],\"shown\":" + (glove.isShown() ? "true" : "false") +
           ",\"pressed\":" + (glove.isPressed() ? "true" : "false") + "}";
  }
  platform::WebOverlay* overlay = platform::g_page ? platform::g_page->overlay() : nullptr;
  if (overlay) {
    out += ",\"host\":" + overlay->describe();
    if (const auto at = nodeName ? overlay->buttonCentre(nodeName) : std::nullopt) {
      out += ",\"button\":[" + std::to_string(at->x) + "," + std::to_string(at->y) + "]";
    }
  }
  if (eng::Node* node = scene && nodeName ? scene->findByName(nodeName) : nullptr) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    out += ",\"node\":{\"x\":" + std::to_string(node->getPosition().x) + ",\"centre\":[" +
           std::to_string(centre.x) + "," + std::to_string(centre.y) + "]" +
           ",\"y\":" + std::to_string(node->getPosition().y) +
           ",\"scaleX\":" + std::to_string(node->getScaleX()) +
           ",\"visible\":" + (node->isVisible() ? "true" : "false") + "}";
  }
  out += "}";
  return out.c_str();
}
}
