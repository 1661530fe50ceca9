/*
 * Lifting records a node's z and sibling place before raising it, and putting it back restores
 * both and drops the record. The records hold plain node pointers, so a node must outlive its
 * record. Keeping within reach only moves a node, never its z.
 */
#include "scenes/frame/CarriedOnTop.h"

#include <algorithm>

namespace scenes {

bool CarriedOnTop::lifted(const eng::Node* node) const {
  return std::any_of(lifted_.begin(), lifted_.end(),
                     [node](const Lifted& l) { return l.node == node; });
}

void CarriedOnTop::lift(eng::Node* node, int carriedZ) {
  if (lifted(node) || !node->getParent()) return;
  // Read before the z changes below, which would lose the old order.
  lifted_.push_back({node, node->getLocalZOrder(), node->placeAmongZ()});
  node->setLocalZOrder(carriedZ);
}

void CarriedOnTop::putBack(eng::Node* node) {
  auto it = std::find_if(lifted_.begin(), lifted_.end(),
                         [node](const Lifted& l) { return l.node == node; });
  if (it == lifted_.end()) return;
  // Copied because the erase invalidates the iterator.
  const Lifted back = *it;
  lifted_.erase(it);
  back.node->setLocalZOrderAt(back.z, back.place);
}

void CarriedOnTop::putBackAll() {
  // Latest first, so each goes back among siblings as they were when it rose.
  while (!lifted_.empty()) putBack(lifted_.back().node);
}

void keepWithinReach(eng::Node* node, eng::Rect picture, float margin, eng::Vec2 grip) {
  const eng::Node* parent = node->getParent();
  if (!parent) return;
  const eng::Vec2 at = parent->convertToWorldSpace(node->getPosition());
  // Both the position and the grip inside the picture by the margin.
  auto within = [margin](float v, float lo, float hi, float by) {
    // With margin 24, low edge 0 and grip -39, the lowest position is 63, putting the grip at 24.
    // The picture must span both margins plus the grip, as clamp needs ordered bounds.
    return std::clamp(v, lo + margin + std::max(0.0f, -by), hi - margin - std::max(0.0f, by));
  };
  const eng::Vec2 inside{within(at.x, picture.minX(), picture.maxX(), grip.x),
                         within(at.y, picture.minY(), picture.maxY(), grip.y)};
  if (inside.x != at.x || inside.y != at.y) node->setPosition(parent->convertToNodeSpace(inside));
}

}  // namespace scenes
