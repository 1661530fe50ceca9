#pragma once
// What the finger carries is drawn above everything it passes, and goes back
// to its own place in the drawing order when it is let go: the same z, and
// the same place among the siblings of that z (the engine puts a node whose
// z changes last among its new z, so the ones that came after it are put
// back after it again). A node whose own actions step its z is not for this.
#include <vector>

#include "engine/scene/Node.h"

namespace scenes {

class CarriedOnTop {
 public:
  // Lifts `node` to `carriedZ` among its siblings; a node lifted already
  // stays as it is.
  void lift(eng::Node* node, int carriedZ);
  // Puts the lifted node back where it was drawn; nothing when none is.
  void putBack();
  bool carrying(const eng::Node* node) const { return node_ == node; }

 private:
  eng::Node* node_ = nullptr;
  int z_ = 0;
  std::vector<eng::Node*> after_;  // siblings of the same z drawn after it
};

}  // namespace scenes
