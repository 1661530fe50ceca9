#pragma once
// The glove as the child sees it, drawn over the game and every host window:
// its fingertip where the glove touches, a warm ring under it while the
// finger is held. The window and the page draw these nodes alike.
#include <memory>

#include "engine/render/DrawList.h"
#include "platform/access/Glove.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace platform {

// The glove's size for the larger pointer, against its art's.
inline constexpr float kLargerPointerScale = 1.5f;

class GloveNodes {
 public:
  // Loads its pictures from the asset root, which must be set by now.
  explicit GloveNodes(const Glove& glove, float scale = 1);
  ~GloveNodes();

  // The glove's and the ring's size against their art's, from the next draw.
  void setScale(float scale);
  // Follows the glove: shown or not, where, the ring while it holds.
  void sync();
  void draw(eng::DrawList& list);

  // As the next draw will show them.
  const eng::Node& root() const { return *root_; }
  const eng::Sprite& glove() const { return *glove_; }
  const eng::Sprite& ring() const { return *ring_; }

 private:
  const Glove& source_;
  std::unique_ptr<eng::Node> root_;
  eng::Sprite* glove_ = nullptr;
  eng::Sprite* ring_ = nullptr;
};

}  // namespace platform
