#pragma once
// Full screen that works with and without a window manager. With one, SDL
// asks it for a full-screen window. Without one (a kiosk, a bare X server)
// nobody would honour that request, yet SDL would report the screen's size
// while the window stayed small, so the picture would be cropped and taps
// would miss: there the window itself is made borderless and moved and sized
// over its display, so its reported size is always its real size.
#include <SDL.h>

namespace platform {

// True when an X11 window manager runs (or the window is not on X11, where
// the compositor is the window manager).
bool hasWindowManager(SDL_Window* window);
void setFullscreen(SDL_Window* window, bool on);
bool isFullscreen(SDL_Window* window);

}  // namespace platform
