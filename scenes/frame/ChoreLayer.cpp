#include "scenes/frame/ChoreLayer.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

void ChoreLayer::createFlowerShine() {
  flowerShine = place(eng::ParticleSystem::create("flowerShine.plist"), "flowerShine",
                      {visibleSize.width / 2, visibleSize.height / 2}, 20);
  flowerShine->setDuration(burstSeconds(flowerShine->getDuration()));
  flowerShine->stopSystem();
}

void ChoreLayer::celebrate() {
  flowerShine->resetSystem();
  playEffect(kSparkleSound);
}

void ChoreLayer::createNextButton(eng::Vec2 position, int z) {
  nextButton = place(eng::Sprite::create("vagseen last/h3.png"), "nextButton", position, z);
  nextButton->setVisible(false);
}

void ChoreLayer::startNextButtonPulse() {
  nextButton->runAction(pulseForever({1.2f, 0.3, 0.3}));
  nextButtonPulsing_ = true;
}

void ChoreLayer::showNextButton() {
  nextButton->setVisible(true);
  if (!nextButtonPulsing_) startNextButtonPulse();
}

bool ChoreLayer::nextButtonHit(eng::Vec2 location) const {
  return nextButton->getBoundingBox().containsPoint(location);
}

void ChoreLayer::createHand(eng::Vec2 position, bool visible) {
  hand = place(eng::Sprite::create("wheet last seen/hand1.png"), "hand", position, 6);
  hand->setVisible(visible);
  const Pulse pointing = asPlayed({1.3f, 0.5, 0.5});
  hand->runAction(eng::repeatForever(eng::seq(eng::rotateTo(0.5, -31.0f),
                                              eng::scaleTo(pointing.growTime, pointing.peak),
                                              eng::scaleTo(pointing.shrinkTime, 1.0f))));
}

void ChoreLayer::moveHand(eng::Vec2 position, float angle) {
  hand->runAction(eng::rotateTo(0.5, angle));
  hand->setPosition(position);
  hand->setVisible(true);
}

}  // namespace scenes
