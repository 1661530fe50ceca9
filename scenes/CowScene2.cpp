#include "scenes/CowScene2.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"

namespace {
constexpr eng::Vec2 kTubHome{102, 250};
constexpr eng::Vec2 kTubAtMouth{197.36623f, 269.08374f};
constexpr eng::Vec2 kGrassInTrough{46.346466f, 61.42453f};  // in the trough's space
constexpr eng::Vec2 kLidHome{754.1968f, 133.307f};
constexpr eng::Vec2 kLidNudged{760.1968f, 133.307f};
constexpr eng::Vec2 kLidOnCan{861, 271};
constexpr eng::Vec2 kPailPouring{727.1885f, 440.98016f};

// Squeezes that raise the milk; the one after them fills the bucket.
constexpr int kRisingSqueezes = 14;
// One bite of the grass; nine finish it.
constexpr float kBiteTime = 0.15f;

std::unique_ptr<eng::Sprite> hitZone(float side) {
  return eng::Sprite::createEmpty({0, 0, side, side});
}

constexpr scenes::Pulse kGentlePulse{1.2f, 2, 2};

// The lid lands once its centre is over the can's mouth, within a finger's
// width and more of the point the hand shows, up or down.
constexpr float kCanTopReach = 80;
// Where the hand's drag starts on the lid: the middle of its wiggle, a
// little above the lid's centre so the hand hides less of it, and still a
// finger's width inside its top edge.
constexpr eng::Vec2 kLidTaken{757.1968f, 138};
// Each drag shown: to the target, then back to the thing.
constexpr double kGlideThere = 0.9;
constexpr double kGlideBack = 0.3;
// Over the milk can (z 200), so the hand showing the can is not hidden
// behind it; below what the finger carries.
constexpr int kHandZ = 205;
// What the finger carries is drawn over the can and the hand while it is held.
constexpr int kCarriedZ = 210;
}  // namespace

std::unique_ptr<eng::Scene> CowScene2::createScene(const eng::SceneContext& context) {
  return scenes::createScene<CowScene2>(context);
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
  // In the trough, drawn right after it; a child of the yard, not of the
  // trough, so that let go anywhere it can be drawn above what it lies on.
  grassHome = frontTube->convertToWorldSpace(kGrassInTrough);
  grass = place(eng::Sprite::create("cow seen2/grees.png"), "grass", grassHome, 1);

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
  canTopZone = place(hitZone(kCanTopReach), "canTopZone", {860.60364f, 252.913f}, 1);
  for (eng::Sprite* zone : {teatZone1, teatZone2, teatZone3, mouthZone, canTopZone}) {
    zone->setVisible(false);
  }

  createHand(tub->getPosition());
  hand->setLocalZOrder(kHandZ);
  showCarry(tub->getPosition(), mouthZone->getPosition());
  startPulse(tub, kGentlePulse);
  schedule([this](float elapsed) { chewing(elapsed); }, 1.0f / 60);
  return true;
}

bool CowScene2::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  if (tub->getBoundingBox().containsPoint(location) && step == CowStep::Watering) {
    // Held, each thing is shown where it goes, as every carried thing is.
    pointHandLater(mouthZone->getPosition(), Held::Tub);
    carried.lift(tub, kCarriedZ);
    held = Held::Tub;
    eng::log("From Began %d", held == Held::Tub);
  }
  // The grass waits for the tub to come back from the mouth.
  if (grassReach().containsPoint(location) && step == CowStep::Feeding) {
    click();
    held = Held::Grass;
    carried.lift(grass, kCarriedZ);
    pointHandLater(mouthZone->getPosition(), Held::Grass);
  }
  // The squeeze that fills the bucket shows the pail; that touch, on a teat,
  // does not take it too.
  const bool pailShown = step == CowStep::Pouring;
  // Once the grass is eaten the teats answer, to the end.
  if (step >= CowStep::Milking) milking(location);
  if (pail->getBoundingBox().containsPoint(location) && pailShown) {
    click();
    held = Held::Pail;
    carried.lift(pail, kCarriedZ);
    pointHandLater(milkCan->getPosition(), Held::Pail);
  }
  // The lid goes on once the milk is in the can, not before, nor while it pours.
  if (lid->getBoundingBox().containsPoint(location) && step == CowStep::Closing) {
    pointHandLater(canTopZone->getPosition(), Held::Lid);
    carried.lift(lid, kCarriedZ);
    // The wiggle would pull the lid back from the finger on every frame.
    lid->stopAllActions();
    held = Held::Lid;
  }
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goToNext();
  }
  return true;
}

void CowScene2::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  if (held == Held::Tub) tubMoving(location);
  if (held == Held::Grass) grassMoving(location);
  if (held == Held::Pail) pailMoving(location);
  if (held == Held::Lid) lidMoving(location);
}

void CowScene2::reach(CowStep next) {
  if (step < next) step = next;
}

void CowScene2::tubMoving(eng::Vec2 location) {
  tub->stopAllActions();
  guideMarks.stopsPulsing(tub);
  tub->setPosition(location);
  if (tub->getBoundingBox().containsPoint(mouthZone->getPosition())) {
    held = Held::Nothing;
    tub->setPosition(kTubAtMouth);
    carried.putBack(tub);
    water->runAction(eng::fadeOut(2));
    tub->stopAllActions();
    // Drinking from this moment: a finger landing on the tub again before the
    // next frame must not take it from the cow.
    reach(CowStep::Drinking);
    // The cow drinks, then the tub goes home and the trough calls for the grass.
    tub->runAction(eng::seq(eng::delayTime(2), eng::moveTo(2, kTubHome), eng::callFunc([this] {
                              reach(CowStep::Feeding);
                              startPulse(backTube, kGentlePulse);
                              // Only now does the grass answer, so only now is it shown.
                              showGrassCarry();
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
  grass->setPosition(location);
  frontTubeTop->setVisible(false);
  // The hand keeps out of the way while the cow eats, and shows the mouth
  // again when the grass is taken away from it.
  if (grassAtMouth()) {
    hand->setVisible(false);
  } else if (!hand->isVisible()) {
    pointHandAt(mouthZone->getPosition());
  }
}

void CowScene2::chewing(float elapsed) {
  if (step != CowStep::Feeding || !grassAtMouth()) {
    // The first bite comes as soon as the grass reaches the mouth.
    chewed = kBiteTime;
    return;
  }
  chewed += elapsed;
  if (chewed < kBiteTime) return;
  chewed -= kBiteTime;
  if (grass->getScale() > 0.1f) grass->setScale(static_cast<float>(grass->getScale() - 0.1));
  if (grass->getScale() <= 0.1f) grassEatenUp();
}

void CowScene2::grassEatenUp() {
  grass->setVisible(false);
  reach(CowStep::Milking);
  // Nothing is left to hold: further moves over the mouth must not celebrate again.
  if (held == Held::Grass) held = Held::Nothing;
  carried.putBack(grass);
  hand->runAction(eng::callFunc([this] {
    // The farm hand's pointing turns it back to hang straight, so it hangs
    // straight from the start, its fingertip on the teat.
    pointHandAt(teatZone2->getPosition());
    celebrate();
  }));
}

eng::Rect CowScene2::grassReach() const {
  const eng::Size size = grass->getContentSize();
  const eng::Vec2 at = grass->getPosition();
  return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

bool CowScene2::grassAtMouth() const {
  return grass->isVisible() && grassReach().containsPoint(mouthZone->getPosition());
}

void CowScene2::pailMoving(eng::Vec2 location) {
  bucketFront->setVisible(false);
  bucket->setVisible(false);
  // The milk goes with the pail; left behind it would hang where the bucket stood.
  milk->setVisible(false);
  pail->setVisible(true);
  pail->setPosition(location);
  if (pail->getBoundingBox().containsPoint(milkCan->getPosition())) {
    held = Held::Nothing;
    reach(CowStep::Emptying);
    carried.putBack(pail);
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
                               reach(CowStep::Closing);
                               showCarry(kLidTaken, canTopZone->getPosition());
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
  if (canTopZone->getBoundingBox().containsPoint(lid->getPosition())) {
    held = Held::Nothing;
    lid->setPosition(kLidOnCan);
    lid->stopAllActions();
    carried.putBack(lid);
    reach(CowStep::Done);
    hand->setVisible(false);
    nextButton->setLocalZOrder(20);
    // The milking is done: the button calls now.
    showNextButton();
    celebrate();
  }
}

void CowScene2::onTouchEnded(const eng::Touch&) {
  const eng::Rect picture{0, 0, visibleSize.width, visibleSize.height};
  // Short of its target the tub and the lid jump straight home; the grass and
  // the pail stay where they were let go, in sight. The hand shows the drag
  // again from where the thing lies.
  if (held == Held::Tub) {
    held = Held::Nothing;
    tub->runAction(eng::moveTo(0, kTubHome));
    carried.putBack(tub);
    startPulse(tub, kGentlePulse);
    showCarry(kTubHome, mouthZone->getPosition());
  }
  if (held == Held::Grass) {
    held = Held::Nothing;
    frontTubeTop->setVisible(true);
    if (grassAtMouth()) {
      // Let go at the mouth: the cow eats it there.
    } else if (frontTube->getBoundingBox().containsPoint(grass->getPosition())) {
      // Back in the trough: where it was at the start, behind its front board.
      grass->setPosition(grassHome);
      carried.putBack(grass);
      startPulse(backTube, kGentlePulse);
      showGrassCarry();
    } else {
      carried.letGoShort(grass, picture);
      showGrassCarry();
    }
  }
  if (held == Held::Pail) {
    held = Held::Nothing;
    carried.letGoShort(pail, picture);
    showCarry(pail->getPosition(), milkCan->getPosition());
  }
  if (held == Held::Lid) {
    held = Held::Nothing;
    carried.putBack(lid);
    // Placed rather than moved, so the wiggle starts from home, not from the finger.
    lid->setPosition(kLidHome);
    startLidWiggle();
    showCarry(kLidTaken, canTopZone->getPosition());
  }
}

void CowScene2::showCarry(eng::Vec2 fromTip, eng::Vec2 toTip) {
  // Hanging straight, as the farm hand points.
  constexpr float kStraight = -31;
  const eng::Vec2 tipOffset = scenes::fingertip(handArt, {0, 0}, kStraight);
  hand->setRotation(kStraight);
  glideHand(fromTip - tipOffset, toTip - tipOffset, kGlideThere, kGlideBack);
}

void CowScene2::showGrassCarry() {
  showCarry(grass->getPosition(), mouthZone->getPosition());
}

void CowScene2::pointHandLater(eng::Vec2 tip, Held thing) {
  // Let go within the same frame, the thing is no longer carried there: the
  // hand already shows it again where it lies.
  // Nor does it come over the grass the cow is eating, taken there at once.
  hand->runAction(eng::callFunc([this, tip, thing] {
    if (held == thing && !grassAtMouth()) pointHandAt(tip);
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
  } else if (step < CowStep::Pouring) {
    reach(CowStep::Pouring);
    // The full pail first; the lid waits for the milk to be in the can.
    pail->setVisible(true);
    hand->runAction(
        eng::callFunc([this] { showCarry(pail->getPosition(), milkCan->getPosition()); }));
  }
}

void CowScene2::startLidWiggle() {
  lid->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(0.5, kLidNudged), eng::delayTime(0.9), eng::moveTo(0.5, kLidHome))));
}
