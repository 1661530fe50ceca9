/*
 * Keeps the glove's nodes and the system cursor in step with the key pointer, through a sync() on
 * construction, on each update and again before drawing.
 */
#include "platform/sdl/PointerOverlay.h"

#include <SDL.h>

namespace platform {

PointerOverlay::PointerOverlay(const KeyPointer& pointer, float scale)
    : pointer_(pointer), nodes_(pointer.glove(), scale) {
  sync();
}

PointerOverlay::~PointerOverlay() {
  // The cursor's visibility is SDL's global state and would otherwise stay hidden after the
  // overlay is gone.
  if (systemCursorHidden_) SDL_ShowCursor(SDL_ENABLE);
}

void PointerOverlay::sync() {
  nodes_.sync();
  const bool shown = pointer_.isShown();
  // SDL is called only when the state changes, not every frame.
  if (shown != systemCursorHidden_) {
    SDL_ShowCursor(shown ? SDL_DISABLE : SDL_ENABLE);
    systemCursorHidden_ = shown;
  }
}

void PointerOverlay::update(double) {
  sync();
}

void PointerOverlay::draw(eng::DrawList& list) {
  sync();
  nodes_.draw(list);
}

}  // namespace platform
