#include "scenes/frame/WashStep.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

bool pickUpTool(const eng::Sprite* tool, eng::Vec2 location) {
  if (!tool->getBoundingBox().containsPoint(location) || !tool->isVisible()) return false;
  playEffect(kClickSound);
  return true;
}

bool washWith(eng::Sprite* tool, eng::Vec2 location, const WashFade& fade, ToolButton& button) {
  tool->setPosition(location);
  if (!tool->getBoundingBox().containsPoint(fade.away->getPosition()) ||
      !fade.away->isVisible()) {
    return false;
  }
  fade.away->runAction(eng::fadeOut(fade.awayTime));
  if (fade.next) fade.next->runAction(eng::fadeIn(fade.nextTime));
  button.stop();
  return true;
}

}  // namespace scenes
