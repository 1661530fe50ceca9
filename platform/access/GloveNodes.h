#pragma once
// The glove as the child sees it, drawn over the game and every host window:
// its fingertip where the glove touches, a warm ring under it while the
// finger is held. The window and the page draw these nodes alike. Its
// pictures are loaded when it first shows (or is looked at), so a launch
// that never shows it never decodes them before its first frame.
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
  // Its pictures come from the asset root set when it first shows.
  explicit GloveNodes(const Glove& glove, float scale = 1);
  ~GloveNodes();

  // The glove's and the ring's size against their art's, from the next draw.
  void setScale(float scale);
  // Follows the glove: shown or not, where, the ring while it holds.
  void sync();
  void draw(eng::DrawList& list);

  // As the next draw will show them.
  const eng::Node& root() const;
  const eng::Sprite& glove() const;
  const eng::Sprite& ring() const;

 private:
  // The nodes, made on first need, and set as the glove is.
  void make() const;
  void follow() const;

  const Glove& source_;
  float scale_;
  mutable std::unique_ptr<eng::Node> root_;
  mutable eng::Sprite* glove_ = nullptr;
  mutable eng::Sprite* ring_ = nullptr;
};

}  // namespace platform
