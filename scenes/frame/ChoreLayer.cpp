/*
 * Supplies what the chores share: a particle burst, a next button and a pointing hand. Each create
 * method must run before the methods that use its sprite. The hand either points in place or
 * glides between two spots, and handGliding_ remembers which, so that moveHand can restore the
 * pointing loop; every hand placement is also reported to guideMarks as fingertip positions.
 */
#include "scenes/frame/ChoreLayer.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

void ChoreLayer::createFlowerShine() {
  flowerShine = place(eng::ParticleSystem::create("flowerShine.plist"), "flowerShine",
                      {visibleSize.width / 2, visibleSize.height / 2}, 20);
  flowerShine->setDuration(burstSeconds(flowerShine->getDuration()));
  // Kept silent until celebrate() resets it.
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
  startPulse(nextButton, {1.2f, 0.3, 0.3});
  nextButtonPulsing_ = true;
}

void ChoreLayer::showNextButton() {
  nextButton->setVisible(true);
  // The flag decides, not visibility, since a scene may show the button earlier without a pulse;
  // repeated calls never stack a second one.
  if (!nextButtonPulsing_) startNextButtonPulse();
}

bool ChoreLayer::nextButtonHit(eng::Vec2 location) const {
  // Hidden, its corner is ordinary ground: a double tap on one chore's button,
  // a tool let go there or a cloud passing must not skip the next chore.
  return nextButton->isVisible() && nextButton->getBoundingBox().containsPoint(location);
}

void ChoreLayer::createHand(eng::Vec2 position, bool visible) {
  hand = place(eng::Sprite::create("wheet last seen/hand1.png"), "hand", position, 6);
  hand->setVisible(visible);
  startPointing();
  markHandRest(hand, handArt, position, -31.0f);
}

void ChoreLayer::startPointing() {
  const Pulse pointing = asPlayed({1.3f, 0.5, 0.5});
  hand->runAction(eng::repeatForever(eng::seq(eng::rotateTo(0.5, -31.0f),
                                              eng::scaleTo(pointing.growTime, pointing.peak),
                                              eng::scaleTo(pointing.shrinkTime, 1.0f))));
}

void ChoreLayer::moveHand(eng::Vec2 position, float angle) {
  // The glide's endless moves would drag the hand off its new position, and starting them had
  // ended the pointing loop.
  if (handGliding_) {
    // Back from a glide: the pointing starts again where it was left off.
    hand->stopAllActions();
    hand->setScale(1.0f);
    startPointing();
    handGliding_ = false;
  }
  hand->runAction(eng::rotateTo(0.5, angle));
  hand->setPosition(position);
  hand->setVisible(true);
  // Marks the angle the hand is turning to, as the turn still has 0.5 s to run.
  markHandRest(hand, handArt, position, angle);
}

void ChoreLayer::pointHandAt(eng::Vec2 tip) {
  // At its −31° tilt the farm hand's fingertip is 75 straight below its centre.
  moveHand({tip.x, tip.y + 75});
}

void ChoreLayer::glideHand(eng::Vec2 from, eng::Vec2 to, double goTime, double backTime) {
  glideHint(hand, handArt, from, to, goTime, backTime);
  handGliding_ = true;
}

void ChoreLayer::glideHint(eng::Sprite* hint, const HandArt& art, eng::Vec2 from, eng::Vec2 to,
                           double goTime, double backTime) {
  hint->stopAllActions();
  // A pulse stopped midway would leave the hand enlarged.
  hint->setScale(1.0f);
  hint->setPosition(from);
  hint->setVisible(true);
  hint->runAction(
      eng::repeatForever(eng::seq(eng::moveTo(goTime, to), eng::moveTo(backTime, from))));
  // Gliding never turns the hint, so its present rotation holds for both ends.
  markHandGlide(hint, art, from, to, hint->getRotation());
}

void ChoreLayer::markHandRest(const eng::Sprite* hint, const HandArt& art, eng::Vec2 at,
                              float angle) {
  guideMarks.handTaps(hint, fingertip(art, at, angle));
}

void ChoreLayer::markHandGlide(const eng::Sprite* hint, const HandArt& art, eng::Vec2 from,
                               eng::Vec2 to, float angle) {
  guideMarks.handDrags(hint, fingertip(art, from, angle), fingertip(art, to, angle));
}

}  // namespace scenes
