#include "scenes/frame/CarriedOnTop.h"

#include <algorithm>

namespace scenes {

bool CarriedOnTop::lifted(const eng::Node* node) const {
  return std::any_of(lifted_.begin(), lifted_.end(),
                     [node](const Lifted& l) { return l.node == node; });
}

void CarriedOnTop::lift(eng::Node* node, int carriedZ) {
  if (lifted(node) || !node->getParent()) return;
  lifted_.push_back({node, node->getLocalZOrder(), node->placeAmongZ()});
  node->setLocalZOrder(carriedZ);
}

void CarriedOnTop::putBack(eng::Node* node) {
  auto it = std::find_if(lifted_.begin(), lifted_.end(),
                         [node](const Lifted& l) { return l.node == node; });
  if (it == lifted_.end()) return;
  const Lifted back = *it;
  lifted_.erase(it);
  back.node->setLocalZOrderAt(back.z, back.place);
}

void CarriedOnTop::putBackAll() {
  // Latest first, so each goes back among siblings as they were when it rose.
  while (!lifted_.empty()) putBack(lifted_.back().node);
}

void keepWithinReach(eng::Node* node, eng::Rect picture, float margin) {
  const eng::Node* parent = node->getParent();
  if (!parent) return;
  const eng::Vec2 at = parent->convertToWorldSpace(node->getPosition());
  const eng::Vec2 inside{
      std::clamp(at.x, picture.origin.x + margin, picture.origin.x + picture.size.width - margin),
      std::clamp(at.y, picture.origin.y + margin, picture.origin.y + picture.size.height - margin)};
  if (inside.x != at.x || inside.y != at.y) node->setPosition(parent->convertToNodeSpace(inside));
}

}  // namespace scenes
