#include "scenes/frame/WashingLayer.h"

namespace scenes {
namespace {

// Carried or let go short, a tool is drawn over the hand and every button.
constexpr int kCarriedZ = 10;
// The farm hand hangs straight at this turn, its fingertip 75 below its centre.
constexpr float kHandTurn = -31.0f;
constexpr eng::Vec2 kTipToHand{0, 75};

}  // namespace

std::function<void()> WashingLayer::washing(WashFade fade, ToolButton& button) {
  return [fade, &button] { washAway(fade, button); };
}

void WashingLayer::setToolSteps(const std::array<ToolStep, kSteps>& steps) {
  steps_ = steps;
  showButton(steps_.front());
}

void WashingLayer::showButton(const ToolStep& step) {
  pointHandAt(step.button->middle());
}

bool WashingLayer::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  // Each button answers only while armed. At most one tool shows at a
  // time: the next one comes out only once this one is done and gone.
  for (const ToolStep& step : steps_) {
    if (!step.button->take(location)) continue;
    click();
    handOut(step);
  }
  for (std::size_t i = 0; i < kSteps; ++i) {
    const ToolStep& step = steps_[i];
    if (!pickUpTool(step.tool, location)) continue;
    click();
    // Only a waiting tool shows: one put away is hidden, and a carried one
    // has its finger still down.
    states_[i] = ToolState::Carried;
    carried_.lift(step.tool, kCarriedZ);
    if (step.spray) step.spray->resetSystem();
  }
  if (nextButtonHit(location)) {
    click();
    goToNext();
  }
  return true;
}

void WashingLayer::handOut(const ToolStep& step) {
  step.tool->setVisible(true);
  travel_.cameOut(step.over());
  showCarry(step);
}

void WashingLayer::showCarry(const ToolStep& step) {
  // Set straight at once: a button taken quickly must not leave the hand
  // gliding at the turn it had reached.
  hand->setRotation(kHandTurn);
  glideHand(step.tool->getPosition() + kTipToHand, step.target + kTipToHand);
}

void WashingLayer::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  for (std::size_t i = 0; i < kSteps; ++i) {
    const ToolStep& step = steps_[i];
    if (!inHand(states_[i])) continue;
    travel_.moved(step.tool->getPosition(), location);
    step.tool->setPosition(location);
    if (travel_.counts() && step.over()) {
      step.work();
      states_[i] = ToolState::Working;
    }
  }
  // Once shown, the button keeps its one pulse however long the drag goes on.
  const ToolState last = states_.back();
  if (last == ToolState::Working || last == ToolState::PutAway) showNextButton();
}

void WashingLayer::onTouchEnded(const eng::Touch&) {
  for (std::size_t i = 0; i < kSteps; ++i) {
    const ToolStep& step = steps_[i];
    if (!inHand(states_[i])) continue;
    if (step.spray) step.spray->stopSystem();
    // A tool let go short stays where it was let go, in sight and in reach;
    // the hand shows its carry again from there.
    if (states_[i] == ToolState::Carried) {
      states_[i] = ToolState::Waiting;
      carried_.letGoShort(step.tool, {0, 0, visibleSize.width, visibleSize.height});
      showCarry(step);
      continue;
    }
    states_[i] = ToolState::PutAway;
    celebrate();
    carried_.putBack(step.tool);
    step.tool->setVisible(false);
    hand->setVisible(false);
    if (i + 1 < kSteps) {
      steps_[i + 1].button->arm();
      showButton(steps_[i + 1]);
    }
  }
}

}  // namespace scenes
