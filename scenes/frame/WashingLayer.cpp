#include "scenes/frame/WashingLayer.h"

namespace scenes {

std::function<bool(eng::Vec2)> WashingLayer::washing(eng::Sprite* tool, WashFade fade,
                                                     ToolButton& button) {
  return [this, tool, fade, &button](eng::Vec2 location) {
    return washWith(tool, location, takenAt, fade, button);
  };
}

bool WashingLayer::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  // Each button takes only its own armed tag. At most one tool shows at a
  // time: the next one comes out only once this one is done and gone.
  for (const ToolStep& step : steps_) {
    if (step.button->take(location)) handOut(step.tool);
  }
  for (const ToolStep& step : steps_) {
    if (!pickUpTool(step.tool, location)) continue;
    takenAt = location;
    *step.selected = true;
    if (step.spray) step.spray->resetSystem();
    pointHandAt(step.target);
  }
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goToNextScene();
  }
  return true;
}

void WashingLayer::handOut(eng::Sprite* tool) {
  tool->setVisible(true);
  pointHandAt(tool->getPosition());
}

void WashingLayer::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  for (const ToolStep& step : steps_) {
    if (*step.selected && step.carry(location)) *step.done = true;
  }
  // Once shown, the button keeps its one pulse however long the drag goes on.
  if (*steps_.back().done) showNextButton();
}

void WashingLayer::onTouchEnded(const eng::Touch&) {
  for (std::size_t i = 0; i < kSteps; ++i) {
    const ToolStep& step = steps_[i];
    if (!*step.selected) continue;
    *step.selected = false;
    if (step.spray) step.spray->stopSystem();
    // A tool let go short stays where it was let go; the hand shows it again.
    if (!*step.done) {
      pointHandAt(step.tool->getPosition());
      continue;
    }
    celebrate();
    step.tool->setVisible(false);
    hand->setVisible(false);
    if (i + 1 < kSteps) steps_[i + 1].button->arm();
  }
}

}  // namespace scenes
