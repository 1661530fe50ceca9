#include "scenes/CowScene2.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "scenes/HorseScene.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/Sounds.h"

using namespace eng;

namespace {
constexpr Vec2 kTubHome{102, 250};
constexpr Vec2 kTubAtMouth{197.36623f, 269.08374f};
constexpr Vec2 kGrassHome{46.346466f, 61.42453f};  // in the trough's space
constexpr Vec2 kLidHome{754.1968f, 133.307f};
constexpr Vec2 kLidNudged{760.1968f, 133.307f};
constexpr Vec2 kLidOnCan{861, 271};
constexpr Vec2 kPailPouring{727.1885f, 440.98016f};

// Squeezes that raise the milk; the one after them fills the bucket.
constexpr int kRisingSqueezes = 14;

std::unique_ptr<Sprite> hitZone(float side) {
  return Sprite::createEmpty({0, 0, side, side});
}

constexpr scenes::Pulse kGentlePulse{1.2f, 2, 2};

// The hand's places: over the tub, the grass, the teats (turned) and the lid.
constexpr Vec2 kHandOverTub{102, 350};
constexpr Vec2 kHandOverGrass{143, 200};
constexpr Vec2 kHandAtTeats{704, 160};
// On the lid's upper edge, so the hand does not hide the lid it points at.
constexpr Vec2 kLidTip{760, 153};
// What the finger carries is drawn over the can (z 200) while it is held.
constexpr int kCarriedZ = 210;
}  // namespace

bool CowScene2::init() {
  if (!preamble(Banner::Hide)) return false;
  const Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  createNextButton(scenes::kNextButtonPosition, 0);
  sky = place(Sprite::create("cow seen2/sky.png"), "sky", {479.99994f, 447.78998f}, 0);
  background = place(Sprite::create("cow seen2/bg.png"), "background", centre, 0);
  cow = place(Sprite::create("cow seen2/final-cow.png"), "cow", {452.15826f, 325.99f}, 0);

  frontTube =
      place(Sprite::create("cow seen2/front-tube.png"), "frontTube", {143.37044f, 117.33329f}, 1);
  backTube = place(Sprite::create("cow seen2/back-tube.png"), "backTube", {69.1263f, 37.46467f}, -1,
                   frontTube);
  // The trough's front drawn again over the grass, so its stems stay inside.
  frontTubeTop = place(Sprite::create("cow seen2/front-tube.png"), "frontTubeTop",
                       {143.37044f, 117.33329f}, 10);

  tub = place(Sprite::create("cow seen2/tub.png"), "tub", {102.873764f, 250.11493f}, 0);
  water = place(Sprite::create("cow seen2/water.png"), "water", {64.167076f, 59.231506f}, 0, tub);
  grass =
      place(Sprite::create("cow seen2/grees.png"), "grass", {46.346466f, 61.42453f}, 8, frontTube);
  grass->setTag(1);

  milkCan =
      place(Sprite::create("cow seen2/milk-can.png"), "milkCan", {855.43884f, 172.24301f}, 200);
  bucket = place(Sprite::create("cow seen2/b2.png"), "bucket", {610.62964f, 27.428642f}, 1);
  milk = place(Sprite::create("cow seen2/milk.png"), "milk", {609.9272f, 107.34974f}, 8);
  milk->setScale(0);
  bucketBack =
      place(Sprite::create("cow seen2/b1.png"), "bucketBack", {91.71747f, 93.05085f}, -1, bucket);
  // The bucket's front again, over the milk.
  bucketFront =
      place(Sprite::create("cow seen2/b2.png"), "bucketFront", {610.62964f, 27.428642f}, 10);
  pail = place(Sprite::create("cow seen2/b02.png"), "pail", {610.62964f, 44.40074f}, 2);
  pail->setRotation(-55);
  pail->setVisible(false);
  lid = place(Sprite::create("cow seen2/milkcan-top.png"), "lid", kLidHome, 0);

  // Each stream hangs from its teat and grows downwards.
  milkStream1 =
      place(Sprite::create("cow seen2/line-1.png"), "milkStream1", {674.89075f, 149.28067f}, 8);
  milkStream2 =
      place(Sprite::create("cow seen2/line-1.png"), "milkStream2", {612.5609f, 136.10507f}, 8);
  milkStream3 =
      place(Sprite::create("cow seen2/line-1.png"), "milkStream3", {557.72156f, 154.0755f}, 8);
  for (Sprite* stream : {milkStream1, milkStream2, milkStream3}) {
    stream->setAnchorPoint({0.5f, 1});
    stream->setScaleY(0);
  }
  pourStream = place(Sprite::create("cow seen2/m3.png"), "pourStream", {163, 250}, 0, pail);
  pourStream->setAnchorPoint({0.5f, 1});
  pourStream->setVisible(false);

  teatZone1 = place(hitZone(50), "teatZone1", {665.71295f, 154.07556f}, 10);
  teatZone2 = place(hitZone(50), "teatZone2", {606.6552f, 146.0887f}, 1);
  teatZone3 = place(hitZone(50), "teatZone3", {545.0663f, 155.07387f}, 1);
  mouthZone = place(hitZone(100), "mouthZone", {220.24837f, 340.7685f}, 1);
  canTopZone = place(hitZone(50), "canTopZone", {860.60364f, 252.913f}, 1);
  for (Sprite* zone : {teatZone1, teatZone2, teatZone3, mouthZone, canTopZone}) {
    zone->setVisible(false);
  }

  createHand(kHandOverTub, true);
  startPulse(tub, kGentlePulse);
  return true;
}

bool CowScene2::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  if (tub->getBoundingBox().containsPoint(location) && !tubPlaced) {
    // Held, each thing is shown where it goes, as every carried thing is.
    pointHandLater(mouthZone->getPosition(), &CowScene2::tubHeld);
    tubHeld = true;
    log("From Began %d", tubHeld);
  }
  // The grass waits for the tub to come back from the mouth (tag 2).
  if (grass->getBoundingBox().containsPoint(frontTube->convertToNodeSpace(location)) &&
      !grassEaten && tubPlaced && grass->getTag() == 2) {
    click();
    grassHeld = true;
    pointHandLater(mouthZone->getPosition(), &CowScene2::grassHeld);
  }
  if (grassEaten) milkingOn = true;
  if (milkingOn) milking(location);
  if (pail->getBoundingBox().containsPoint(location) && milkReady && !pailDone) {
    click();
    pailHeld = true;
    carried.lift(pail, kCarriedZ);
    pointHandLater(milkCan->getPosition(), &CowScene2::pailHeld);
  }
  // The lid goes on once the milk is in the can, not before.
  if (lid->getBoundingBox().containsPoint(location) && pailDone && !lidDone) {
    pointHandLater(canTopZone->getPosition(), &CowScene2::lidHeld);
    carried.lift(lid, kCarriedZ);
    // The wiggle would pull the lid back from the finger on every frame.
    lid->stopAllActions();
    lidHeld = true;
  }
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goTo<HorseScene>();
  }
  return true;
}

void CowScene2::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  if (tubHeld) {
    tub->stopAllActions();
    guideMarks.stopsPulsing(tub);
    tub->setPosition(location);
    tub->setLocalZOrder(20);
    if (tub->getBoundingBox().containsPoint(mouthZone->getPosition())) {
      tubHeld = false;
      tub->setPosition(kTubAtMouth);
      water->runAction(fadeOut(2));
      tub->stopAllActions();
      // The cow drinks, then the tub goes home and the trough calls for the grass.
      tub->runAction(seq(callFunc([this] {
                           tubPlaced = true;
                           tub->setLocalZOrder(0);
                         }),
                         delayTime(2), moveTo(2, kTubHome), callFunc([this] {
                           grass->setTag(2);
                           startPulse(backTube, kGentlePulse);
                           // Only now does the grass answer, so only now is it shown.
                           moveHand(kHandOverGrass, -31);
                         })));
      hand->runAction(callFunc([this] {
        hand->setVisible(false);
        celebrate();
      }));
    }
  }
  if (grassHeld) {
    backTube->stopAllActions();
    guideMarks.stopsPulsing(backTube);
    grass->setPosition(frontTube->convertToNodeSpace(location));
    grass->setLocalZOrder(25);
    frontTubeTop->setVisible(false);
    if (grass->getBoundingBox().containsPoint(
            frontTube->convertToNodeSpace(mouthZone->getPosition()))) {
      if (grass->getScale() > 0.1f) grass->setScale(static_cast<float>(grass->getScale() - 0.1));
      if (grass->getScale() <= 0.1f) {
        grass->setVisible(false);
        grassEaten = true;
        // Nothing is left to hold: further moves over the mouth must not celebrate again.
        grassHeld = false;
        hand->runAction(callFunc([this] {
          moveHand(kHandAtTeats, 63);
          celebrate();
        }));
      }
    }
  }
  if (pailHeld) {
    bucketFront->setVisible(false);
    bucket->setVisible(false);
    // The milk goes with the pail; left behind it would hang where the bucket stood.
    milk->setVisible(false);
    pail->setVisible(true);
    pail->setPosition(location);
    if (pail->getBoundingBox().containsPoint(milkCan->getPosition())) {
      pailHeld = false;
      pailDone = true;
      carried.putBack();
      // Nothing to touch while the milk pours.
      hand->setVisible(false);
      pail->runAction(seq(callFunc([this] {
                            pail->setPosition(kPailPouring);
                            milk->setVisible(false);
                          }),
                          rotateTo(0.5, 0), callFunc([this] { pourStream->setVisible(true); }),
                          delayTime(1), callFunc([this] {
                            pourStream->setVisible(false);
                            pail->setVisible(false);
                          }),
                          delayTime(1), callFunc([this] {
                            bucketFront->setVisible(true);
                            bucket->setVisible(true);
                          }),
                          callFunc([this] {
                            // The milk is in: the lid's turn.
                            pointHandAt(kLidTip);
                            startLidWiggle();
                            celebrate();
                          })));
      // No pulse yet: the button just stands ready in front of everything.
      nextButton->setLocalZOrder(20);
      nextButton->setVisible(true);
    }
  }
  if (lidHeld && !lidDone) {
    lid->setPosition(location);
    if (lid->getBoundingBox().containsPoint(canTopZone->getPosition())) {
      lidHeld = false;
      lid->setPosition(kLidOnCan);
      lid->stopAllActions();
      carried.putBack();
      lidDone = true;
      hand->setVisible(false);
      nextButton->setLocalZOrder(20);
      // The milking is done: the button calls now.
      showNextButton();
      celebrate();
    }
  }
}

void CowScene2::onTouchEnded(const Touch&) {
  // Short of its target a thing jumps straight home (the pail stays where it
  // was let go), and the hand and the pulse show it again.
  if (tubHeld) {
    tubHeld = false;
    tub->runAction(moveTo(0, kTubHome));
    tub->setLocalZOrder(0);
    startPulse(tub, kGentlePulse);
    moveHand(kHandOverTub, -31);
  }
  if (grassHeld) {
    grassHeld = false;
    grass->runAction(moveTo(0, kGrassHome));
    // Back inside the trough, behind its front board again.
    grass->setLocalZOrder(8);
    frontTubeTop->setVisible(true);
    startPulse(backTube, kGentlePulse);
    // Nibbled small at the mouth, the grass may no longer reach the hand's
    // usual point: the hand then points at the grass itself.
    eng::Rect atHome = grass->getBoundingBox();
    atHome.origin = atHome.origin + (kGrassHome - grass->getPosition());
    const eng::Vec2 usualTip = scenes::fingertip(handArt, kHandOverGrass, -31);
    if (atHome.containsPoint(frontTube->convertToNodeSpace(usualTip))) {
      moveHand(kHandOverGrass, -31);
    } else {
      pointHandAt(frontTube->convertToWorldSpace(kGrassHome));
    }
  }
  if (pailHeld) {
    pailHeld = false;
    carried.putBack();
    pointHandAt(pail->getPosition());
  }
  if (lidHeld) {
    lidHeld = false;
    carried.putBack();
    // Placed rather than moved, so the wiggle starts from home, not from the finger.
    lid->setPosition(kLidHome);
    startLidWiggle();
    pointHandAt(kLidTip);
  }
}

void CowScene2::pointHandLater(Vec2 tip, bool CowScene2::*held) {
  // Let go within the same frame, the thing is no longer carried there: the
  // hand already shows it again where it lies.
  hand->runAction(callFunc([this, tip, held] {
    if (this->*held) pointHandAt(tip);
  }));
}

void CowScene2::milking(Vec2 location) {
  const std::pair<Sprite*, Sprite*> teats[] = {
      {teatZone1, milkStream1}, {teatZone2, milkStream2}, {teatZone3, milkStream3}};
  for (const auto& [zone, stream] : teats) {
    // A stream still running means that teat is mid-squeeze.
    if (zone->getBoundingBox().containsPoint(location) && stream->getScaleY() == 0.0f) {
      stream->runAction(seq(scaleTo(0.5, 1, 1), scaleTo(0, 1, 0)));
      squeezeCount += 1;
      milkSetting();
      return;
    }
  }
}

void CowScene2::milkSetting() {
  if (squeezeCount <= kRisingSqueezes) {
    milk->setScale(static_cast<float>(milk->getScale() + 0.1));
  } else if (!milkReady) {
    milkReady = true;
    // The full pail first; the lid waits for the milk to be in the can.
    pail->setVisible(true);
    hand->runAction(callFunc([this] { pointHandAt(pail->getPosition() + Vec2{0, 45}); }));
  }
}

void CowScene2::startLidWiggle() {
  lid->runAction(
      repeatForever(seq(moveTo(0.5, kLidNudged), delayTime(0.9), moveTo(0.5, kLidHome))));
}
