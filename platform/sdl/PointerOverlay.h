#pragma once
// The key pointer drawn over the game and every host window: the game's own
// glove, its fingertip where the pointer touches, a warm ring under it while
// the finger is held. The system's arrow hides while the glove shows, so
// there is only ever one pointer on the screen.
#include <memory>

#include "platform/sdl/KeyPointer.h"
#include "platform/sdl/WindowOverlay.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace platform {

// The glove's size for the larger pointer, against its art's.
inline constexpr float kLargerPointerScale = 1.5f;

class PointerOverlay : public WindowOverlay {
 public:
  // Loads its pictures from the asset root, which must be set by now.
  PointerOverlay(const KeyPointer& pointer, float scale = 1);
  ~PointerOverlay() override;

  // The glove's and the ring's size against their art's, from the next draw.
  void setScale(float scale);

  bool handleEvent(const SDL_Event&, eng::Vec2) override { return false; }
  void update(double dt) override;
  void draw(eng::DrawList& list) override;

  // As the next draw will show them.
  const eng::Node& root() const { return *root_; }
  const eng::Sprite& glove() const { return *glove_; }
  const eng::Sprite& ring() const { return *ring_; }

 private:
  void sync();

  const KeyPointer& pointer_;
  std::unique_ptr<eng::Node> root_;
  eng::Sprite* glove_ = nullptr;
  eng::Sprite* ring_ = nullptr;
  bool systemCursorHidden_ = false;
};

}  // namespace platform
