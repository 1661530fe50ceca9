/*
 * Routes SDL events to the overlay and returns true for each one the overlay takes. A button event
 * first records its window, which the full-screen callback set up in the constructor acts on.
 * Keys, text and the wheel are taken only while the overlay is modal, whereas for pointer events
 * the overlay itself decides.
 */
#include "platform/sdl/DesktopHostOverlay.h"

#include "engine/core/Log.h"
#include "platform/sdl/Fullscreen.h"

namespace platform {
namespace {

HostKey hostKeyOf(SDL_Keycode key, int& digit) {
  digit = -1;
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return HostKey::Back;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return HostKey::Enter;
  if (key >= SDLK_0 && key <= SDLK_9) {
    digit = static_cast<int>(key - SDLK_0);
  } else if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    // Keypad codes run from 1 to 9 with 0 after them, so 0 has its own branch: SDLK_KP_7 is 6 past
    // SDLK_KP_1 and gives 7.
    digit = static_cast<int>(key - SDLK_KP_1) + 1;
  } else if (key == SDLK_KP_0) {
    digit = 0;
  }
  return digit >= 0 ? HostKey::Digit : HostKey::Other;
}

}  // namespace

void openInSystemBrowser(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0) {
    eng::log("openURL: the system browser did not open %s: %s", address.c_str(), SDL_GetError());
  }
}

DesktopHostOverlay::DesktopHostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores)
    : windows_(host, std::move(chores)) {
  host.setOpenAddress(&openInSystemBrowser);
  windows_.setFullscreenSwitch([this](bool on) {
    // With no window recorded from a button event, the switch does nothing.
    if (window_ != nullptr) {
      setFullscreen(window_, on);
    }
  });
}

bool DesktopHostOverlay::handleEvent(const SDL_Event& event, eng::Vec2 designPoint) {
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    window_ = event.button.windowID != 0 ? SDL_GetWindowFromID(event.button.windowID) : nullptr;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      return windows_.isModal();
    case SDL_KEYUP: {
      // Checked before the key is passed on, so the key is still consumed even if it ends the
      // modal state.
      if (!windows_.isModal()) return false;
      int digit = -1;
      const HostKey key = hostKeyOf(event.key.keysym.sym, digit);
      windows_.keyReleased(key, digit);
      return true;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEWHEEL:
      return windows_.isModal();
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return windows_.takesOtherButtons();
      return windows_.pointerDown(designPoint);
    case SDL_MOUSEMOTION:
      return windows_.pointerMove();
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return windows_.takesOtherButtons();
      return windows_.pointerUp(designPoint);
    default:
      return false;
  }
}

}  // namespace platform
