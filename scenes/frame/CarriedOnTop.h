#pragma once
// What the finger carries is drawn above everything it passes, and stays above
// the scenery it lies on when it is let go short, until it reaches its place:
// only then does it go back to its own place in the drawing order (the same z,
// and the same place among the siblings of that z). A thing let go short is
// also never left outside the picture, where no finger could take it again.
// A node whose own actions step its z is not for this.
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace scenes {

// How far inside the picture's edge a thing let go short lies at least: a
// finger's width, so a child can still take it.
inline constexpr float kReachMargin = 24.0f;

// Pulls the node's position inside `picture` (scene space) by `margin`, and
// with it the point the hand shows it taken by: `grip` from its position, in
// scene units. So the hint never starts where no finger can go.
void keepWithinReach(eng::Node* node, eng::Rect picture, float margin = kReachMargin,
                     eng::Vec2 grip = {});

class CarriedOnTop {
 public:
  // Lifts `node` to `carriedZ` among its siblings; a node lifted already
  // (carried, or lying where it was let go short) stays as it is.
  void lift(eng::Node* node, int carriedZ);
  // The node reached its place: back where it was drawn. Nothing when it is
  // not lifted.
  void putBack(eng::Node* node);
  // Every lifted node back where it was drawn (the scene is done with them).
  void putBackAll();
  // The finger let go of `node` short of its place: it stays lifted, and is
  // kept within reach of the picture (`picture`, scene space), taken by `grip`.
  void letGoShort(eng::Node* node, eng::Rect picture, eng::Vec2 grip = {}) {
    keepWithinReach(node, picture, kReachMargin, grip);
  }
  bool lifted(const eng::Node* node) const;

 private:
  struct Lifted {
    eng::Node* node = nullptr;
    int z = 0;
    std::size_t place = 0;  // where it was drawn among the siblings of z
  };
  std::vector<Lifted> lifted_;
};

}  // namespace scenes
