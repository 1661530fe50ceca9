/*
 * Places, orders, animates and draws one element of the tree, reaching the rest by recursion or
 * parent links. Adding a child or changing z only stamps an arrival number and marks the parent's
 * order dirty; the sorted list is rebuilt when drawing or a placement query next needs it. Actions
 * run in a two-step pass: admitStartedActions() fixes how many may step, then updateActions()
 * steps them and sweeps out the finished and stopped ones.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"

namespace eng {

Node::Node() = default;

Node::~Node() {
  // Children go first so that their listeners and ticks are gone before ours.
  children_.clear();
  if (ticksIn_) ticksIn_->unscheduleAll(this);
  if (listenersIn_) listenersIn_->removeListenersOf(this);
}

void Node::setOpacity(int opacity) {
  opacity_ = std::clamp(opacity, 0, 255);
}

Affine Node::nodeToParentTransform() const {
  const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  // The rightmost factor acts first: the anchor moves to the origin, so scaling and rotation pivot
  // on it. With anchor (0.5, 0.5), size 100 x 40, position (200, 100) and no scaling or rotation,
  // the content's corner (0, 0) lands at (150, 80).
  return Affine::translation(position_) * Affine::rotation(rotation_) *
         Affine::scaling(scaleX_, scaleY_) *
         Affine::translation({-anchorInPoints.x, -anchorInPoints.y});
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so the nearest parent's transform applies before those
  // further up.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
  return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

void Node::addChildNode(std::unique_ptr<Node> child, int z) {
  if (!child) return;
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = ++arrivalsHandedOut_;
  children_.push_back(std::move(child));
  sortDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  if (z == z_) return;
  z_ = z;
  if (parent_) {
    // A new stamp makes the node the latest arrival, hence last among equals at its new z. Without
    // a parent there is no order to update, and addChildNode() will stamp it anyway.
    arrival_ = ++parent_->arrivalsHandedOut_;
    parent_->sortDirty_ = true;
  }
}

void Node::setLocalZOrderAt(int z, std::size_t place) {
  if (!parent_) {
    setLocalZOrder(z);
    return;
  }
  std::vector<Node*> sameZ;
  for (Node* sibling : parent_->sortedChildren()) {
    if (sibling != this && sibling->z_ == z) sameZ.push_back(sibling);
  }
  place = std::min(place, sameZ.size());
  sameZ.insert(sameZ.begin() + static_cast<std::ptrdiff_t>(place), this);
  z_ = z;
  // Fresh arrivals are later than every sibling's: restamping this node and
  // the ones after it, in order, puts them after those before `place`.
  for (std::size_t i = place; i < sameZ.size(); ++i) {
    // Say A, B and C share z with arrivals 1, 2, 3, this node has 4 and `place` is 1. The list
    // becomes A, this, B, C; A keeps 1 and the others get 5, 6, 7.
    sameZ[i]->arrival_ = ++parent_->arrivalsHandedOut_;
  }
  parent_->sortDirty_ = true;
}

// Counts the siblings of equal z drawn before this node, which is the index setLocalZOrderAt()
// expects, so the pair can save and restore a position.
std::size_t Node::placeAmongZ() const {
  if (!parent_) return 0;
  std::size_t place = 0;
  for (const Node* sibling : parent_->sortedChildren()) {
    if (sibling == this) break;
    if (sibling->z_ == z_) ++place;
  }
  return place;
}

void Node::sortChildrenIfNeeded() const {
  if (!sortDirty_ && sorted_.size() == children_.size()) return;
  sorted_.clear();
  for (const auto& c : children_) sorted_.push_back(c.get());
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  sortDirty_ = false;
}

// The reference is to the cached list, which a later sort rewrites in place; don't add or reorder
// children while iterating over it.
const std::vector<Node*>& Node::sortedChildren() const {
  sortChildrenIfNeeded();
  return sorted_;
}

Node* Node::findByName(const std::string& name) {
  if (name_ == name) return this;
  for (const auto& c : children_) {
    if (Node* n = c->findByName(name)) return n;
  }
  return nullptr;
}

void Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return;
  action->start(*this);
  actions_.push_back(std::move(action));
}

void Node::stopAllActions() {
  ++stopSerial_;
  if (steppingActions_) {
    // The runner that called us is still on the stack: mark, sweep later.
    for (auto& a : actions_) a->markStopped();
  } else {
    actions_.clear();
    // Another node's step may stop this node's actions and start a new one before this node's
    // turn. With a stale count of 2, that new action would step in the same pass; 0 makes it wait.
    admitted_ = 0;
  }
}

std::size_t Node::getNumberOfRunningActions() const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(),
                    [](const auto& a) { return !a->isDone() && !a->isStopped(); }));
}

void Node::admitStartedActions() {
  admitted_ = actions_.size();
}

void Node::updateActions(double dt) {
  if (actions_.empty()) return;
  steppingActions_ = true;
  // By index: a call step may append to the vector while we are in it, and
  // what it appends lies beyond the admitted ones.
  for (std::size_t i = 0; i < admitted_ && i < actions_.size(); ++i) {
    // The action itself stays put when an append reallocates the vector, so this pointer outlasts
    // a step that starts more actions.
    Action* a = actions_[i].get();
    if (a->isDone() || a->isStopped()) continue;
    a->step(dt);
  }
  steppingActions_ = false;
  admitted_ = 0;
  std::erase_if(actions_, [](const auto& a) { return a->isDone() || a->isStopped(); });
}

void Node::updateNode(double) {}

void Node::schedule(std::function<void(float)> tick, float interval) {
  SceneManager::instance().scheduler().schedule(this, std::move(tick), interval);
}

void Node::unscheduleAllCallbacks() {
  if (ticksIn_) ticksIn_->unscheduleAll(this);
}

void Node::visit(DrawList& list, const Affine& parentToWorld) const {
  if (!visible_) return;
  const Affine world = parentToWorld * nodeToParentTransform();
  const auto& kids = sortedChildren();
  std::size_t i = 0;
  // Children with negative z go behind the node's own drawing, the rest in front: z values -1, 0,
  // 2 give -1, the node, 0, 2. The early return above hides the whole subtree, not just this node.
  for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(list, world);
  draw(list, world);
  for (; i < kids.size(); ++i) kids[i]->visit(list, world);
}

void Node::draw(DrawList&, const Affine&) const {}

}  // namespace eng
