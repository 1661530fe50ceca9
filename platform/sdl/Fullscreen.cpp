/*
 * Switches a window in and out of full screen by one of two routes. With a window manager, SDL's
 * desktop full screen does the work. Without one, the old rectangle is stored on the window under
 * a key, and that pointer is both the way back and the mark isFullscreen() looks for.
 */
#include "platform/sdl/Fullscreen.h"

#include <SDL_syswm.h>

#ifdef BW_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {
namespace {

// Where the window was before it covered its display without a window
// manager; the key marks a window that does.
constexpr const char* kWindowedKey = "brindlewick.windowed";

struct Windowed {
  SDL_Rect rect;
};

}  // namespace

bool hasWindowManager(SDL_Window* window) {
#ifdef BW_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running EWMH window manager names its check window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  // A missing property also returns Success, with type None and no items, so the type and the
  // count decide.
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

bool isFullscreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
         SDL_GetWindowData(window, kWindowedKey) != nullptr;
}

void setFullscreen(SDL_Window* window, bool on) {
  // A repeated switch stops here: a second record would replace the first and lose the windowed
  // size.
  if (on == isFullscreen(window)) return;
  auto* windowed = static_cast<Windowed*>(SDL_GetWindowData(window, kWindowedKey));
  if (!on) {
    if (windowed == nullptr) {
      SDL_SetWindowFullscreen(window, 0);
      return;
    }
    // The key is cleared before the record is freed, so isFullscreen() cannot find a dangling
    // pointer.
    SDL_SetWindowData(window, kWindowedKey, nullptr);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed->rect.w, windowed->rect.h);
    SDL_SetWindowPosition(window, windowed->rect.x, windowed->rect.y);
    delete windowed;
    return;
  }
  if (hasWindowManager(window)) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect display;
  // Asked before anything is allocated or changed, so a failure leaves the window as it was.
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
  windowed = new Windowed{};
  // Read before the window changes: one of 960 by 640 at (100, 80) is later put back to exactly
  // that.
  SDL_GetWindowPosition(window, &windowed->rect.x, &windowed->rect.y);
  SDL_GetWindowSize(window, &windowed->rect.w, &windowed->rect.h);
  // Freed when full screen ends, or with the window (see GameWindow).
  SDL_SetWindowData(window, kWindowedKey, windowed);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, display.x, display.y);
  SDL_SetWindowSize(window, display.w, display.h);
  SDL_RaiseWindow(window);
}

}  // namespace platform
