/*
 * Gives a washing chore its soap and shower, the tests for a tool being over its target, and the
 * fades that follow. The tests are closures that read the nodes' boxes afresh on each call through
 * raw pointers, so the nodes must outlive them. ToolTravel decides separately whether such a hit
 * counts yet.
 */
#include "scenes/frame/WashStep.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"

namespace scenes {

void washAway(const WashFade& fade, ToolButton& button) {
  fade.away->runAction(eng::fadeOut(fade.awayTime));
  if (fade.next) fade.next->runAction(eng::fadeIn(fade.nextTime));
  button.stop();
}

SoapAndShower placeSoapAndShower(eng::Node& layer, eng::Vec2 at, int z) {
  using eng::Sprite;
  SoapAndShower tools{};
  tools.soap = layer.addChild(Sprite::create("cow seen1/Sope.png"), z, "soap");
  tools.shower = layer.addChild(Sprite::create("cow seen1/shower.png"), z, "shower");
  for (Sprite* tool : {tools.soap, tools.shower}) {
    tool->setPosition(at);
    tool->setVisible(false);
  }
  tools.shower->setAnchorPoint({0.8f, 0.8f});
  tools.showerSpray = tools.shower->addChild(eng::ParticleSystem::create("shower_particle.plist"),
                                             0, "showerSpray");
  tools.showerSpray->setPosition({187.17352f, 166.74226f});
  tools.showerSpray->setRotation(-120);
  tools.showerSpray->setDuration(1000);
  tools.showerSpray->stopSystem();
  return tools;
}

bool pickUpTool(const eng::Sprite* tool, eng::Vec2 location) {
  return tool->getBoundingBox().containsPoint(location) && tool->isVisible();
}

OverTarget coversMiddle(const eng::Sprite* tool, const eng::Node* target, float reach) {
  return [tool, target, reach] {
    const eng::Rect box = tool->getBoundingBox();
    // With a reach of 10, a box 100 wide from x 200 becomes 120 wide from x 190, so its centre
    // stays put.
    const eng::Rect reached{box.minX() - reach, box.minY() - reach, box.size.width + 2 * reach,
                            box.size.height + 2 * reach};
    return target->isVisible() && reached.containsPoint(target->getPosition());
  };
}

OverTarget liesOn(const eng::Sprite* tool, const eng::Node* area) {
  return [tool, area] {
    return area->isVisible() && area->getBoundingBox().containsPoint(tool->getPosition());
  };
}

OverTarget meets(const eng::Sprite* tool, const eng::Node* target) {
  return [tool, target] {
    return target->isVisible() && tool->getBoundingBox().intersectsRect(target->getBoundingBox());
  };
}

void ToolTravel::cameOut(bool overItsTarget) {
  // Starts from nothing for each tool handed out, since one ToolTravel can serve several tools in
  // turn.
  travelled_ = 0;
  cameOutOver_ = overItsTarget;
}

void ToolTravel::moved(eng::Vec2 from, eng::Vec2 to) {
  // Capped because counts() asks only whether kRealMove was reached: after carries of 20 and 15 it
  // holds 30, not 35.
  travelled_ = std::min(kRealMove, travelled_ + std::hypot(to.x - from.x, to.y - from.y));
}

bool ToolTravel::counts() const {
  return !cameOutOver_ || travelled_ >= kRealMove;
}

}  // namespace scenes
