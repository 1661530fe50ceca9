/*
 * Keeps two sprites, a ring beneath a glove, matched to a KeyPointer and draws them over a window.
 * Both update and draw copy the pointer's state afresh, so nothing has to tell the overlay when it
 * changes.
 */
#include "platform/sdl/PointerOverlay.h"

#include <SDL.h>

#include "engine/scene/Sprite.h"

namespace platform {
namespace {

// The fingertip in the glove's picture (72 × 88), from its bottom left.
constexpr eng::Vec2 kTipAnchor{19.0f / 72.0f, 1.0f - 3.0f / 88.0f};

}  // namespace

PointerOverlay::PointerOverlay(const KeyPointer& pointer, float scale) : pointer_(pointer) {
  root_ = eng::Node::create();
  root_->setName("keyPointer");
  root_->setAnchorPoint({0, 0});
  ring_ = root_->addChild(eng::Sprite::create("pointer/press.png"), 0, "pointerPress");
  auto glove = eng::Sprite::create("pointer/hand.png");
  glove->setAnchorPoint(kTipAnchor);
  glove_ = root_->addChild(std::move(glove), 1, "pointerHand");
  setScale(scale);
  sync();
}

// The cursor setting outlives this object, so the arrow is given back if the overlay is destroyed
// while hiding it.
PointerOverlay::~PointerOverlay() {
  if (systemCursorHidden_) SDL_ShowCursor(SDL_ENABLE);
}

void PointerOverlay::setScale(float scale) {
  ring_->setScale(scale);
  glove_->setScale(scale);
}

void PointerOverlay::sync() {
  const bool shown = pointer_.isShown();
  root_->setVisible(shown);
  glove_->setPosition(pointer_.position());
  ring_->setPosition(pointer_.position());
  ring_->setVisible(pointer_.isPressed());
  // SDL is called only when the shown state flips, not on each frame.
  if (shown != systemCursorHidden_) {
    SDL_ShowCursor(shown ? SDL_DISABLE : SDL_ENABLE);
    systemCursorHidden_ = shown;
  }
}

void PointerOverlay::update(double) {
  sync();
}

// Syncs again because the pointer may have moved since update.
void PointerOverlay::draw(eng::DrawList& list) {
  sync();
  root_->visit(list, eng::Affine::identity());
}

}  // namespace platform
