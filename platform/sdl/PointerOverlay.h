#pragma once
// The key pointer's glove (platform/access/GloveNodes.h) drawn over the game
// and every host window. The system's arrow hides while the glove shows, so
// there is only ever one pointer on the screen.
#include "platform/access/GloveNodes.h"
#include "platform/sdl/KeyPointer.h"
#include "platform/sdl/WindowOverlay.h"

namespace platform {

class PointerOverlay : public WindowOverlay {
 public:
  // Loads its pictures from the asset root, which must be set by now.
  PointerOverlay(const KeyPointer& pointer, float scale = 1);
  ~PointerOverlay() override;

  // The glove's and the ring's size against their art's, from the next draw.
  void setScale(float scale) { nodes_.setScale(scale); }

  bool handleEvent(const SDL_Event&, eng::Vec2) override { return false; }
  void update(double dt) override;
  void draw(eng::DrawList& list) override;

  // As the next draw will show them.
  const eng::Node& root() const { return nodes_.root(); }
  const eng::Sprite& glove() const { return nodes_.glove(); }
  const eng::Sprite& ring() const { return nodes_.ring(); }

 private:
  void sync();

  const KeyPointer& pointer_;
  GloveNodes nodes_;
  bool systemCursorHidden_ = false;
};

}  // namespace platform
