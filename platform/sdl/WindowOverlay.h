#pragma once
// Something the desktop window draws over the game and that may take input
// first (the desktop host's banner, interstitial, exit dialog, parental gate).
#include <SDL.h>

#include "engine/render/DrawList.h"

namespace platform {

class WindowOverlay {
 public:
  virtual ~WindowOverlay() = default;
  // designPoint is the event's position in design units when it has one.
  // Returns true when the overlay consumed the event (a modal one takes all
  // pointer input); the game then never sees it.
  virtual bool handleEvent(const SDL_Event& event, eng::Vec2 designPoint) = 0;
  virtual void update(double dt) = 0;
  // Appends on top of the game's frame, in design units.
  virtual void draw(eng::DrawList& list) = 0;
};

}  // namespace platform
