/*
 * Creates the soap and shower hidden, lets a touch pick up a visible one, and turns carrying it
 * into a wash. washWith() is meant for each move of a held tool and needs the point where the
 * finger took it. Hiding the tool again is left to the caller.
 */
#include "scenes/frame/WashStep.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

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
  if (!tool->getBoundingBox().containsPoint(location) || !tool->isVisible()) return false;
  playEffect(kClickSound);
  return true;
}

bool carriedFar(eng::Vec2 takenAt, eng::Vec2 location) {
  // Measured straight from the start, not along the path: (18, 24) away is exactly 30 and counts,
  // but a drag that comes back near the start does not.
  return std::hypot(location.x - takenAt.x, location.y - takenAt.y) >= kRealMove;
}

bool washWith(eng::Sprite* tool, eng::Vec2 location, eng::Vec2 takenAt, const WashFade& fade,
              ToolButton& button) {
  tool->setPosition(location);
  if (!carriedFar(takenAt, location)) return false;
  // The tool's box, already at its new place, is tested against a position in the other sprite's
  // parent space, so both need the same parent.
  if (!tool->getBoundingBox().containsPoint(fade.away->getPosition()) || !fade.away->isVisible()) {
    return false;
  }
  fade.away->runAction(eng::fadeOut(fade.awayTime));
  if (fade.next) fade.next->runAction(eng::fadeIn(fade.nextTime));
  button.stop();
  return true;
}

}  // namespace scenes
