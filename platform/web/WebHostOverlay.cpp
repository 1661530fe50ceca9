/*
 * Passes the page's pointer and key events on to the host's windows and tells the caller whether
 * they were taken, so that what they leave can go to the game. It also gives those windows a
 * full-screen switch that acts on the browser page, and reports the host's state as JSON.
 */
#include "platform/web/WebHostOverlay.h"

#include <emscripten.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/input/Touch.h"

namespace platform {
namespace {
// Inside the touch or click that pressed the switch, so the browser allows it.
// clang-format off
EM_JS(void, bw_page_fullscreen, (int on), {
  if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    // The browser may refuse; the empty handler keeps that from surfacing as an unhandled
    // rejection, and the page stays as it was.
    document.documentElement.requestFullscreen().catch(function() {});
  } else if (!on && document.fullscreenElement) {
    document.exitFullscreen().catch(function() {});
  }
});
// clang-format on
}  // namespace

WebHostOverlay::WebHostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores)
    : host_(host), windows_(host, std::move(chores)) {
  windows_.setFullscreenSwitch([](bool on) { bw_page_fullscreen(on ? 1 : 0); });
}

bool WebHostOverlay::pointer(PointerPhase phase, eng::Vec2 designPoint) {
  switch (phase) {
    case PointerPhase::Down:
      return windows_.pointerDown(designPoint);
    case PointerPhase::Move:
      return windows_.pointerMove();
    case PointerPhase::Up:
      return windows_.pointerUp(designPoint);
    case PointerPhase::Cancel:
      return windows_.pointerCancel();
  }
  return false;
}

// While a window is modal every key counts as taken, even one it has no use for, so none reaches
// the game behind it. The character '7' arrives as Digit with the value 7.
bool WebHostOverlay::keyReleased(int key) {
  if (!windows_.isModal()) return false;
  if (key == eng::kKeyBack) {
    windows_.keyReleased(HostKey::Back);
  } else if (key == '\r') {
    windows_.keyReleased(HostKey::Enter);
  } else if (key >= '0' && key <= '9') {
    windows_.keyReleased(HostKey::Digit, key - '0');
  } else {
    windows_.keyReleased(HostKey::Other);
  }
  return true;
}

std::string WebHostOverlay::describe() {
  using Modal = bridge::DesktopHost::Modal;
  const Modal modal = host_.modal();
  std::string out = "{\"modal\":\"";
  // No matching window leaves the name empty.
  out += modal == Modal::ExitDialog     ? "exitDialog"
         : modal == Modal::Gate         ? "gate"
         : modal == Modal::Interstitial ? "interstitial"
         : modal == Modal::Corner       ? "corner"
         : modal == Modal::About        ? "about"
         : modal == Modal::Diary        ? "diary"
         : modal == Modal::Help         ? "help"
                                        : "";
  // The words the pictures are in, and how many of them are not yet in.
  out += "\",\"language\":\"" + eng::Assets::language();
  out += "\",\"missingWordPictures\":" + std::to_string(windows_.wordPicturesMissing());
  out += ",\"banner\":";
  out += host_.bannerShown() ? "true" : "false";
  // The two numbers appear only while the host has a gate; otherwise the "sum" key is absent.
  if (const bridge::ParentalGate* gate = host_.gate()) {
    out += ",\"sum\":[" + std::to_string(gate->left()) + "," + std::to_string(gate->right()) + "]";
  }
  return out + "}";
}

}  // namespace platform
