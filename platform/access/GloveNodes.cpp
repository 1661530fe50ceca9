/*
 * Keeps a small tree of two sprites, hand above ring, in step with a glove it only reads. The tree
 * is built once, in make, at the first moment it is needed: by sync or draw once the glove is
 * shown, or at once by an accessor.
 */
#include "platform/access/GloveNodes.h"

#include "engine/scene/Sprite.h"

namespace platform {
namespace {

// The fingertip in the glove's picture (72 × 88), from its bottom left.
constexpr eng::Vec2 kTipAnchor{19.0f / 72.0f, 1.0f - 3.0f / 88.0f};

}  // namespace

GloveNodes::GloveNodes(const Glove& glove, float scale) : source_(glove), scale_(scale) {}

GloveNodes::~GloveNodes() = default;

// Const because the accessors build too; the second call returns at the guard.
void GloveNodes::make() const {
  if (root_) return;
  root_ = eng::Node::create();
  root_->setName("keyPointer");
  root_->setAnchorPoint({0, 0});
  ring_ = root_->addChild(eng::Sprite::create("pointer/press.png"), 0, "pointerPress");
  auto hand = eng::Sprite::create("pointer/hand.png");
  hand->setAnchorPoint(kTipAnchor);
  glove_ = root_->addChild(std::move(hand), 1, "pointerHand");
  ring_->setScale(scale_);
  glove_->setScale(scale_);
  follow();
}

void GloveNodes::follow() const {
  root_->setVisible(source_.isShown());
  glove_->setPosition(source_.position());
  ring_->setPosition(source_.position());
  ring_->setVisible(source_.isPressed());
}

const eng::Node& GloveNodes::root() const {
  make();
  return *root_;
}

const eng::Sprite& GloveNodes::glove() const {
  make();
  return *glove_;
}

const eng::Sprite& GloveNodes::ring() const {
  make();
  return *ring_;
}

void GloveNodes::setScale(float scale) {
  scale_ = scale;
  // Before the tree exists only the number is kept, and make applies it.
  if (!root_) return;
  ring_->setScale(scale);
  glove_->setScale(scale);
}

void GloveNodes::sync() {
  // A glove never shown has nothing to follow yet.
  if (!root_ && !source_.isShown()) return;
  make();
  follow();
}

void GloveNodes::draw(eng::DrawList& list) {
  sync();
  // sync builds nothing for a glove not yet shown, so there may be no tree here.
  if (!root_) return;
  root_->visit(list, eng::Affine::identity());
}

}  // namespace platform
