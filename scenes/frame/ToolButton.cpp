#include "scenes/frame/ToolButton.h"

#include "engine/actions/Actions.h"

namespace scenes {

ToolButton::ToolButton(eng::Sprite* node, ToolStage stage, GuideMarks& marks)
    : node_(node), rest_(node->getScale()), stage_(stage), marks_(&marks) {
  node_->setTag(stage.start);
}

bool ToolButton::take(eng::Vec2 location) {
  if (!node_->getBoundingBox().containsPoint(location) || node_->getTag() != stage_.armed) {
    return false;
  }
  node_->setTag(stage_.spent);
  return true;
}

void ToolButton::arm(Pulse pulse) {
  node_->setTag(stage_.armed);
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
