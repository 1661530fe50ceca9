#pragma once
// The scene graph's element. A node owns its children; scenes keep raw,
// non-owning pointers to the nodes they add, valid until the scene is replaced.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/Geometry.h"

namespace eng {

class Action;
class DrawList;
class EventDispatcher;
class Scheduler;

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

  // --- identity
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }  // -1 when none was set

  // --- transform
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 getAnchorPoint() const { return anchor_; }
  void setContentSize(Size s) { contentSize_ = s; }
  Size getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }

  // translate(position) · rotate(rotation) · scale · translate(−anchor · contentSize)
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  // Axis-aligned box of the content rectangle in the parent's space.
  Rect getBoundingBox() const;
  // The same box through every ancestor: in the space of the graph's root
  // (the scene), where touches, hints and the trace meet.
  Rect getWorldBoundingBox() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;

  // --- appearance
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // 0..255; the node's own, not passed to children.
  void setOpacity(int opacity);
  int getOpacity() const { return opacity_; }

  // --- tree
  // Takes ownership; the raw pointer returned stays valid while this node lives.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    addChildNode(std::unique_ptr<Node>(std::move(child)), z);
    return raw;
  }
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z, std::string name) {
    child->setName(std::move(name));
    return addChild(std::move(child), z);
  }
  void addChildNode(std::unique_ptr<Node> child, int z);
  Node* getParent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
  // Children in draw order (z, then arrival).
  const std::vector<Node*>& sortedChildren() const;
  // Depth first, in child order (arrival); null when absent.
  Node* findByName(const std::string& name);
  int getLocalZOrder() const { return z_; }
  // Re-sorts among siblings: the node becomes the last of its new z.
  void setLocalZOrder(int z);
  // Gives the node z `z` and puts it at `place` among the siblings of that z
  // in drawing order (0 first; past the end, last), whether or not its z
  // changes; those siblings keep their order around it.
  void setLocalZOrderAt(int z, std::size_t place);
  // Where the node is drawn among its siblings of its own z (0 first).
  std::size_t placeAmongZ() const;

  // --- actions
  // Starts at once: a "to" action reads its start value now; progress waits for
  // the next action pass.
  void runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  std::size_t getNumberOfRunningActions() const;
  // The scene manager calls this on every node before an action pass: the
  // actions started so far take part in the pass; those a call step starts
  // during it wait for the next one, whichever node they run on.
  void admitStartedActions();
  // Steps the admitted actions; called by the scene manager once a frame.
  void updateActions(double dt);
  // Bumped by stopAllActions; an action started before the bump is stopped.
  std::uint64_t stopSerial() const { return stopSerial_; }
  // Per-frame work of special nodes (particles), in the action pass.
  virtual void updateNode(double dt);

  // --- ticks (kept by the scene manager's scheduler; they die with the node)
  // The callback runs once for every whole interval that has passed, carrying
  // the remainder, so a 0.01 s tick runs 100 times a second at any frame rate.
  void schedule(std::function<void(float)> tick, float interval);
  void unscheduleAllCallbacks();

  // --- drawing
  // Appends this subtree to the list under the parent's transform.
  void visit(DrawList& list, const Affine& parentToWorld) const;

 protected:
  virtual void draw(DrawList& list, const Affine& nodeToWorld) const;

 private:
  // They note here where this node's ticks and listeners are kept, so that its
  // death removes them there (and a node that registered nothing asks no one).
  friend class Scheduler;
  friend class EventDispatcher;

  void sortChildrenIfNeeded() const;

  std::string name_;
  int tag_ = -1;
  Vec2 position_;
  Vec2 anchor_{0.5f, 0.5f};
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  int opacity_ = 255;

  Node* parent_ = nullptr;
  int z_ = 0;
  // Stamped by the parent, from its own count: only siblings are compared.
  std::uint64_t arrival_ = 0;
  std::uint64_t arrivalsHandedOut_ = 0;
  std::vector<std::unique_ptr<Node>> children_;
  mutable std::vector<Node*> sorted_;
  mutable bool sortDirty_ = false;

  // Actions stepping right now may stop or start actions on this node: stopped
  // ones are only marked, and swept once the step is over, never under the
  // runner's feet.
  std::vector<std::unique_ptr<Action>> actions_;
  // The first admitted_ actions take part in the running pass; later ones
  // were started during it.
  std::size_t admitted_ = 0;
  std::uint64_t stopSerial_ = 0;
  bool steppingActions_ = false;

  Scheduler* ticksIn_ = nullptr;
  EventDispatcher* listenersIn_ = nullptr;
};

}  // namespace eng
