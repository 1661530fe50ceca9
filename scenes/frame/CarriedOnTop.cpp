#include "scenes/frame/CarriedOnTop.h"

namespace scenes {

void CarriedOnTop::lift(eng::Node* node, int carriedZ) {
  if (node_ == node) return;
  putBack();
  if (!node->getParent()) return;
  node_ = node;
  z_ = node->getLocalZOrder();
  place_ = node->placeAmongZ();
  node->setLocalZOrder(carriedZ);
}

void CarriedOnTop::putBack() {
  if (!node_) return;
  node_->setLocalZOrderAt(z_, place_);
  node_ = nullptr;
}

}  // namespace scenes
