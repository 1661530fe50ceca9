#include "scenes/frame/CarriedOnTop.h"

#include <algorithm>

namespace scenes {

void CarriedOnTop::lift(eng::Node* node, int carriedZ) {
  if (node_ == node) return;
  putBack();
  const eng::Node* parent = node->getParent();
  if (!parent) return;
  node_ = node;
  z_ = node->getLocalZOrder();
  after_.clear();
  const auto& drawn = parent->sortedChildren();
  auto at = std::find(drawn.begin(), drawn.end(), node);
  for (auto it = at == drawn.end() ? at : at + 1; it != drawn.end(); ++it) {
    if ((*it)->getLocalZOrder() == z_) after_.push_back(*it);
  }
  node->setLocalZOrder(carriedZ);
}

void CarriedOnTop::putBack() {
  if (!node_) return;
  node_->setLocalZOrder(z_);
  // A node gets a fresh place only when its z changes: each one that came
  // after steps off its z and back, and so comes after again, in its order.
  for (eng::Node* sibling : after_) {
    if (sibling->getLocalZOrder() != z_) continue;
    sibling->setLocalZOrder(z_ + 1);
    sibling->setLocalZOrder(z_);
  }
  node_ = nullptr;
  after_.clear();
}

}  // namespace scenes
