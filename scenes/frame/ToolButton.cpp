/*
 * Moves a button from locked to armed to spent, and keeps its pulse and its guide mark in step.
 */
#include "scenes/frame/ToolButton.h"

#include "engine/actions/Actions.h"

namespace scenes {

ToolButton::ToolButton(eng::Sprite* node, State start, GuideMarks& marks)
    : node_(node), rest_(node->getScale()), state_(start), marks_(&marks) {}

bool ToolButton::take(eng::Vec2 location) {
  if (!node_->getBoundingBox().containsPoint(location) || state_ != State::Armed) return false;
  // The pulse runs on after the tap; stop() ends it, as washAway() does once the tool has worked.
  state_ = State::Spent;
  return true;
}

void ToolButton::arm(Pulse pulse) {
  state_ = State::Armed;
  this->pulse(pulse);
}

void ToolButton::pulse(Pulse pulse) {
  if (pulsing_) return;
  node_->runAction(pulseForever(pulse));
  if (marks_) marks_->pulses(node_);
  pulsing_ = true;
}

void ToolButton::stop() {
  node_->stopAllActions();
  node_->setScale(rest_);
  if (marks_) marks_->stopsPulsing(node_);
  pulsing_ = false;
}

}  // namespace scenes
