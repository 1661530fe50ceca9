#include "scenes/CowScene2.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "scenes/HorseScene.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"

namespace {
constexpr eng::Vec2 kTubHome{102, 250};
constexpr eng::Vec2 kTubAtMouth{197.36623f, 269.08374f};
constexpr eng::Vec2 kGrassHome{46.346466f, 61.42453f};  // in the trough's space
constexpr eng::Vec2 kLidHome{754.1968f, 133.307f};
constexpr eng::Vec2 kLidNudged{760.1968f, 133.307f};
constexpr eng::Vec2 kLidOnCan{861, 271};
constexpr eng::Vec2 kPailPouring{727.1885f, 440.98016f};

// Squeezes that raise the milk; the one after them fills the bucket.
constexpr int kRisingSqueezes = 14;

std::unique_ptr<eng::Sprite> hitZone(float side) {
  return eng::Sprite::createEmpty({0, 0, side, side});
}

constexpr scenes::Pulse kGentlePulse{1.2f, 2, 2};

// The hand's places: over the tub, the grass, the teats (turned) and the lid.
constexpr eng::Vec2 kHandOverTub{102, 350};
constexpr eng::Vec2 kHandOverGrass{143, 200};
constexpr eng::Vec2 kHandAtTeats{704, 160};
// On the lid's upper edge, so the hand does not hide the lid it points at.
constexpr eng::Vec2 kLidTip{760, 153};
// What the finger carries is drawn over the can (z 200) while it is held.
constexpr int kCarriedZ = 210;
}  // namespace

std::unique_ptr<eng::Scene> CowScene2::createScene() {
  return scenes::createScene<CowScene2>();
}

bool CowScene2::init() {
  if (!preamble({.banner = scenes::Banner::Hide})) return false;
  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  createNextButton(scenes::kNextButtonPosition, 0);
  sky = place(eng::Sprite::create("cow seen2/sky.png"), "sky", {479.99994f, 447.78998f}, 0);
  background = place(eng::Sprite::create("cow seen2/bg.png"), "background", centre, 0);
  cow = place(eng::Sprite::create("cow seen2/final-cow.png"), "cow", {452.15826f, 325.99f}, 0);

  frontTube = place(eng::Sprite::create("cow seen2/front-tube.png"), "frontTube",
                    {143.37044f, 117.33329f}, 1);
  backTube = place(eng::Sprite::create("cow seen2/back-tube.png"), "backTube",
                   {69.1263f, 37.46467f}, -1, frontTube);
  // The trough's front drawn again over the grass, so its stems stay inside.
  frontTubeTop = place(eng::Sprite::create("cow seen2/front-tube.png"), "frontTubeTop",
                       {143.37044f, 117.33329f}, 10);

  tub = place(eng::Sprite::create("cow seen2/tub.png"), "tub", {102.873764f, 250.11493f}, 0);
  water =
      place(eng::Sprite::create("cow seen2/water.png"), "water", {64.167076f, 59.231506f}, 0, tub);
  grass = place(eng::Sprite::create("cow seen2/grees.png"), "grass", {46.346466f, 61.42453f}, 8,
                frontTube);
  grass->setTag(1);

  milkCan = place(eng::Sprite::create("cow seen2/milk-can.png"), "milkCan",
                  {855.43884f, 172.24301f}, 200);
  bucket = place(eng::Sprite::create("cow seen2/b2.png"), "bucket", {610.62964f, 27.428642f}, 1);
  milk = place(eng::Sprite::create("cow seen2/milk.png"), "milk", {609.9272f, 107.34974f}, 8);
  milk->setScale(0);
  bucketBack = place(eng::Sprite::create("cow seen2/b1.png"), "bucketBack", {91.71747f, 93.05085f},
                     -1, bucket);
  // The bucket's front again, over the milk.
  bucketFront =
      place(eng::Sprite::create("cow seen2/b2.png"), "bucketFront", {610.62964f, 27.428642f}, 10);
  pail = place(eng::Sprite::create("cow seen2/b02.png"), "pail", {610.62964f, 44.40074f}, 2);
  pail->setRotation(-55);
  pail->setVisible(false);
  lid = place(eng::Sprite::create("cow seen2/milkcan-top.png"), "lid", kLidHome, 0);

  // Each stream hangs from its teat and grows downwards.
  milkStream1 = place(eng::Sprite::create("cow seen2/line-1.png"), "milkStream1",
                      {674.89075f, 149.28067f}, 8);
  milkStream2 =
      place(eng::Sprite::create("cow seen2/line-1.png"), "milkStream2", {612.5609f, 136.10507f}, 8);
  milkStream3 =
      place(eng::Sprite::create("cow seen2/line-1.png"), "milkStream3", {557.72156f, 154.0755f}, 8);
  for (eng::Sprite* stream : {milkStream1, milkStream2, milkStream3}) {
    stream->setAnchorPoint({0.5f, 1});
    stream->setScaleY(0);
  }
  pourStream = place(eng::Sprite::create("cow seen2/m3.png"), "pourStream", {163, 250}, 0, pail);
  pourStream->setAnchorPoint({0.5f, 1});
  pourStream->setVisible(false);

  teatZone1 = place(hitZone(50), "teatZone1", {665.71295f, 154.07556f}, 10);
  teatZone2 = place(hitZone(50), "teatZone2", {606.6552f, 146.0887f}, 1);
  teatZone3 = place(hitZone(50), "teatZone3", {545.0663f, 155.07387f}, 1);
  mouthZone = place(hitZone(100), "mouthZone", {220.24837f, 340.7685f}, 1);
  canTopZone = place(hitZone(50), "canTopZone", {860.60364f, 252.913f}, 1);
  for (eng::Sprite* zone : {teatZone1, teatZone2, teatZone3, mouthZone, canTopZone}) {
    zone->setVisible(false);
  }

  createHand(kHandOverTub, true);
  startPulse(tub, kGentlePulse);
  return true;
}

bool CowScene2::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  if (tub->getBoundingBox().containsPoint(location) && !tubPlaced) {
    // Held, each thing is shown where it goes, as every carried thing is.
    pointHandLater(mouthZone->getPosition(), &CowScene2::tubHeld);
    tubHeld = true;
    eng::log("From Began %d", tubHeld);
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

void CowScene2::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  if (tubHeld) tubMoving(location);
  if (grassHeld) grassMoving(location);
  if (pailHeld) pailMoving(location);
  if (lidHeld && !lidDone) lidMoving(location);
}

void CowScene2::tubMoving(eng::Vec2 location) {
  tub->stopAllActions();
  guideMarks.stopsPulsing(tub);
  tub->setPosition(location);
  tub->setLocalZOrder(20);
  if (tub->getBoundingBox().containsPoint(mouthZone->getPosition())) {
    tubHeld = false;
    tub->setPosition(kTubAtMouth);
    water->runAction(eng::fadeOut(2));
    tub->stopAllActions();
    // The cow drinks, then the tub goes home and the trough calls for the grass.
    tub->runAction(eng::seq(eng::callFunc([this] {
                              tubPlaced = true;
                              tub->setLocalZOrder(0);
                            }),
                            eng::delayTime(2), eng::moveTo(2, kTubHome), eng::callFunc([this] {
                              grass->setTag(2);
                              startPulse(backTube, kGentlePulse);
                              // Only now does the grass answer, so only now is it shown.
                              moveHand(kHandOverGrass, -31);
                            })));
    hand->runAction(eng::callFunc([this] {
      hand->setVisible(false);
      celebrate();
    }));
  }
}

void CowScene2::grassMoving(eng::Vec2 location) {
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
      hand->runAction(eng::callFunc([this] {
        moveHand(kHandAtTeats, 63);
        celebrate();
      }));
    }
  }
}

void CowScene2::pailMoving(eng::Vec2 location) {
  bucketFront->setVisible(false);
  bucket->setVisible(false);
  // The milk goes with the pail; left behind it would hang where the bucket stood.
  milk->setVisible(false);
  pail->setVisible(true);
  pail->setPosition(location);
  if (pail->getBoundingBox().containsPoint(milkCan->getPosition())) {
    pailHeld = false;
    pailDone = true;
    carried.putBackAll();
    // Nothing to touch while the milk pours.
    hand->setVisible(false);
    pail->runAction(eng::seq(eng::callFunc([this] {
                               pail->setPosition(kPailPouring);
                               milk->setVisible(false);
                             }),
                             eng::rotateTo(0.5, 0),
                             eng::callFunc([this] { pourStream->setVisible(true); }),
                             eng::delayTime(1), eng::callFunc([this] {
                               pourStream->setVisible(false);
                               pail->setVisible(false);
                             }),
                             eng::delayTime(1), eng::callFunc([this] {
                               bucketFront->setVisible(true);
                               bucket->setVisible(true);
                             }),
                             eng::callFunc([this] {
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

void CowScene2::lidMoving(eng::Vec2 location) {
  lid->setPosition(location);
  if (lid->getBoundingBox().containsPoint(canTopZone->getPosition())) {
    lidHeld = false;
    lid->setPosition(kLidOnCan);
    lid->stopAllActions();
    carried.putBackAll();
    lidDone = true;
    hand->setVisible(false);
    nextButton->setLocalZOrder(20);
    // The milking is done: the button calls now.
    showNextButton();
    celebrate();
  }
}

void CowScene2::onTouchEnded(const eng::Touch&) {
  // Short of its target a thing jumps straight home (the pail stays where it
  // was let go), and the hand and the pulse show it again.
  if (tubHeld) {
    tubHeld = false;
    tub->runAction(eng::moveTo(0, kTubHome));
    tub->setLocalZOrder(0);
    startPulse(tub, kGentlePulse);
    moveHand(kHandOverTub, -31);
  }
  if (grassHeld) {
    grassHeld = false;
    grass->runAction(eng::moveTo(0, kGrassHome));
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
    carried.putBackAll();
    pointHandAt(pail->getPosition());
  }
  if (lidHeld) {
    lidHeld = false;
    carried.putBackAll();
    // Placed rather than moved, so the wiggle starts from home, not from the finger.
    lid->setPosition(kLidHome);
    startLidWiggle();
    pointHandAt(kLidTip);
  }
}

void CowScene2::pointHandLater(eng::Vec2 tip, bool CowScene2::*held) {
  // Let go within the same frame, the thing is no longer carried there: the
  // hand already shows it again where it lies.
  hand->runAction(eng::callFunc([this, tip, held] {
    if (this->*held) pointHandAt(tip);
  }));
}

void CowScene2::milking(eng::Vec2 location) {
  const std::pair<eng::Sprite*, eng::Sprite*> teats[] = {
      {teatZone1, milkStream1}, {teatZone2, milkStream2}, {teatZone3, milkStream3}};
  for (const auto& [zone, stream] : teats) {
    // A stream still running means that teat is mid-squeeze.
    if (zone->getBoundingBox().containsPoint(location) && stream->getScaleY() == 0.0f) {
      stream->runAction(eng::seq(eng::scaleTo(0.5, 1, 1), eng::scaleTo(0, 1, 0)));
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
    hand->runAction(eng::callFunc([this] { pointHandAt(pail->getPosition() + eng::Vec2{0, 45}); }));
  }
}

void CowScene2::startLidWiggle() {
  lid->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(0.5, kLidNudged), eng::delayTime(0.9), eng::moveTo(0.5, kLidHome))));
}
