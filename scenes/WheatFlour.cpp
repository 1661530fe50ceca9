#include "scenes/WheatFlour.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/SceneFactory.h"

namespace {
constexpr eng::Vec2 kWheatBowlHome{197, 150};
constexpr eng::Vec2 kWheatBowlAway{-197, 150};
constexpr eng::Vec2 kFlourBowlHome{769, 112};
constexpr float kMillstoneTurn = 1514;
// Upright, the shared hand's finger would end between the mill's two buttons,
// on the wrong one; turned a little further it lands on the one it means.
constexpr float kHandTilt = 25;
// Where the tilted hand's fingertip lands, from its centre.
const eng::Vec2 kTipOffset = scenes::fingertip(scenes::kFarmHand, {0, 0}, kHandTilt);
constexpr eng::Vec2 kStartPoke{651, 321};
constexpr eng::Vec2 kStopPoke{642, 289};
// The fingertips of the carrying hints: a bowl held there covers the hopper,
// or the first sack.
constexpr eng::Vec2 kOverHopper{505, 380};
constexpr eng::Vec2 kOverFirstSack{850, 330};
// The flour bowl is taken by its rim, up and right of its middle.
constexpr eng::Vec2 kFlourBowlGrip{40, 37};
// Carried, a bowl or a sack is drawn over the room; the hands over everything
// they point at.
constexpr int kCarriedZ = 20;
constexpr int kHandZ = 21;
}  // namespace

// What one batch of wheat does differently from the others.
struct WheatFlour::Batch {
  bool pickUpClicks;
  eng::Vec2 tipAt;    // the bowl's place over the hopper
  float tipAngle;     // and how far it leans to pour
  double emptyTime;   // the wheat runs out of the bowl in
  double leaveAfter;  // the empty bowl jumps off the screen after
  bool longPour;      // the flour bowl is carried up and tipped over the sack
  int sack;           // the sack this batch fills
  float sackFill;     // that sack's fill height after it
};

struct WheatFlour::Sack {
  eng::Sprite* WheatFlour::*sack;
  eng::Sprite* WheatFlour::*fill;
  eng::Sprite* WheatFlour::*bag;
};

// clang-format off
const WheatFlour::Batch WheatFlour::kBatchTable[kBatches] = {
    // click  tip at        angle  empty  leave  long   sack  fill
    {true,   {574, 597},  -56,   3.0,   1.0,   true,  1,    0.7f},
    {true,   {593, 559},  -64,   0.5,   0.5,   false, 1,    1.6f},
    {false,  {593, 559},  -64,   0.5,   0.5,   false, 2,    0.7f},
    {true,   {593, 559},  -64,   0.5,   0.5,   false, 2,    1.6f},
    {true,   {593, 559},  -64,   0.5,   0.5,   false, 3,    0.7f},
    {true,   {593, 559},  -64,   0.5,   0.5,   false, 3,    1.6f},
};
const WheatFlour::Sack WheatFlour::kSackTable[kSacks] = {
    {&WheatFlour::sack1, &WheatFlour::sackFill1, &WheatFlour::bag1},
    {&WheatFlour::sack2, &WheatFlour::sackFill2, &WheatFlour::bag2},
    {&WheatFlour::sack3, &WheatFlour::sackFill3, &WheatFlour::bag3},
};
// clang-format on

const WheatFlour::Batch& WheatFlour::batch(int k) {
  return kBatchTable[k - 1];
}
eng::Sprite* WheatFlour::sack(int n) const {
  return this->*kSackTable[n - 1].sack;
}
eng::Sprite* WheatFlour::sackFill(int n) const {
  return this->*kSackTable[n - 1].fill;
}
eng::Sprite* WheatFlour::bag(int n) const {
  return this->*kSackTable[n - 1].bag;
}

std::unique_ptr<eng::Scene> WheatFlour::createScene(const eng::SceneContext& context) {
  return scenes::createScene<WheatFlour>(context);
}

eng::ActionPtr WheatFlour::animation(const char* format, int count, float delay) {
  eng::Animation frames;
  frames.delayPerUnit = delay;
  for (int i = 1; i <= count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    if (auto frame = eng::SpriteFrameCache::spriteFrameByName(name)) frames.frames.push_back(frame);
  }
  return eng::animate(std::move(frames));
}

void WheatFlour::spriteMoving(eng::Sprite* sprite, float x, float y) {
  sprite->runAction(eng::moveTo(0.6, {x, y}));
}

bool WheatFlour::init() {
  if (!preamble()) return false;
  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  const auto image = [](const char* path) { return eng::Sprite::create(path); };

  createFlowerShine();
  background = place(image("wheet last seen/bg.png"), "background", centre, 0);
  sack1 = place(image("wheet last seen/bg1-1.png"), "sack1", {875, 369}, 0);
  sackFill1 = place(image("wheet last seen/flour2.png"), "sackFill1", {84, 157}, -1, sack1);
  sack2 = place(image("wheet last seen/bg1-1.png"), "sack2", {738, 359}, 0);
  sackFill2 = place(image("wheet last seen/flour2.png"), "sackFill2", {84, 157}, -1, sack2);
  sack3 = place(image("wheet last seen/bg1-1.png"), "sack3", {800, 329}, 0);
  sackFill3 = place(image("wheet last seen/flour2.png"), "sackFill3", {84, 157}, -1, sack3);
  for (int n = 1; n <= kSacks; ++n) sackFill(n)->setScaleY(0);
  bag1 = place(image("wheet last seen/bag2.png"), "bag1", {102, 344}, 0);
  bag2 = place(image("wheet last seen/bag2.png"), "bag2", {285, 348}, 0);
  bag3 = place(image("wheet last seen/bag2.png"), "bag3", {192, 326}, 0);
  for (int n = 1; n <= kSacks; ++n) bag(n)->setVisible(false);

  machineBody = place(image("wheet last seen/machine/center.png"), "machineBody", {558, 232}, 0);
  flourFall = place(image("wheet last seen/machine/f.png"), "flourFall", {738, 206}, 0);
  flourFall->setVisible(false);
  hopper = place(image("wheet last seen/machine/top.png"), "hopper", {505, 390}, 0);
  millstone = place(image("wheet last seen/machine/rond.png"), "millstone", {510, 211}, 0);
  startButton = place(image("wheet last seen/machine/b2.png"), "startButton", {602, 284}, 0);
  stopButton = place(image("wheet last seen/machine/b1.png"), "stopButton", {604, 251}, 0);

  wheatBowl = place(image("wheet last seen/bowl.png"), "wheatBowl", {-125, 150}, 0);
  spriteMoving(wheatBowl, kWheatBowlHome.x, kWheatBowlHome.y);
  // Nothing else says what to do first: once the bowl is in, the hand shows
  // it carried to the hopper.
  wheatBowl->runAction(eng::seq(eng::delayTime(0.6), eng::callFunc([this] { wheatHinting(); })));
  wheat = place(image("wheet last seen/wheat.png"), "wheat", {95, 117}, 0, wheatBowl);
  eng::SpriteFrameCache::addSpriteFramesWithFile("vagseen last/animation.plist");
  wheatStream = place(eng::Sprite::createWithSpriteFrameName("w1.png"), "wheatStream",
                      {-31.62312f, 118.96387f}, 0, wheatBowl);
  wheatStream->setRotation(-45);
  wheatStream->setVisible(false);
  wheatStream->runAction(eng::repeatForever(animation("w%d.png", 2, 0.2f)));

  flourBowl = place(image("wheet last seen/bowl.png"), "flourBowl", kFlourBowlHome, 0);
  startHand = place(image("wheet last seen/hand1.png"), "startHand", {711, 355}, kHandZ);
  stopHand = place(image("wheet last seen/hand1.png"), "stopHand", {701, 318}, kHandZ);
  carryHand = place(image("wheet last seen/hand1.png"), "carryHand", {815, 310}, kHandZ);
  for (eng::Sprite* hint : {startHand, stopHand, carryHand}) {
    hint->setRotation(kHandTilt);
    hint->setVisible(false);
  }
  flourInBowl = place(image("wheet last seen/flour.png"), "flourInBowl", {89, 107}, 0, flourBowl);
  flourInBowl->setScale(0);
  createNextButton({877, 563}, 0);
  return true;
}

void WheatFlour::open(MillStage next, int number) {
  stage = next;
  stageNumber = number;
}

bool WheatFlour::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  const auto hit = [&location](const eng::Sprite* node) {
    return node->getBoundingBox().containsPoint(location);
  };
  // Home once it shows: from the last stop press on, with the sacks still out.
  if (nextButtonHit(location)) {
    click();
    goToNext();
  }
  // Only the thing of the open stage answers.
  if (hit(wheatBowl) && stage == MillStage::WheatWaiting) {
    if (batch(stageNumber).pickUpClicks) click();
    wheatBowlHeld = true;
    hideCarryHint();
  }
  if (hit(startButton) && stage == MillStage::StartWaiting) startPress(stageNumber);
  if (hit(stopButton) && stage == MillStage::Grinding) stopPress(stageNumber);
  if (hit(flourBowl) && stage == MillStage::FlourWaiting) {
    click();
    flourBowlHeld = true;
  }
  // Sacks are picked up without a sound.
  if (stage == MillStage::SackWaiting && hit(sack(stageNumber))) {
    sackSelected[stageNumber] = true;
    hideCarryHint();
  }
  if (nextButtonHit(location)) eng::log("Hurrah!!!!");
  return true;
}

void WheatFlour::startPress(int k) {
  click();
  flourFall->setVisible(true);
  startHand->stopAllActions();
  startHand->setVisible(false);
  millstone->runAction(eng::repeatForever(eng::rotateTo(0.9, kMillstoneTurn)));
  std::vector<eng::ActionPtr> filling;
  filling.push_back(eng::delayTime(0.3));
  filling.push_back(eng::scaleTo(0.9, 1.0f));
  filling.push_back(eng::callFunc([this, k] { stopHinting(k); }));
  flourInBowl->runAction(eng::sequence(std::move(filling)));
  open(MillStage::Grinding, k);
}

void WheatFlour::stopHinting(int k) {
  // A child quicker than the hint has pressed stop already: nothing to show.
  if (!at(MillStage::Grinding, k)) return;
  stopHand->setVisible(true);
  stopHand->runAction(
      eng::repeatForever(eng::seq(eng::moveTo(0.6, {700, 325}), eng::moveTo(0.3, kStopPoke))));
  markHandRest(stopHand, scenes::kFarmHand, kStopPoke, kHandTilt);
}

void WheatFlour::stopPress(int k) {
  click();
  flourFall->setVisible(false);
  millstone->stopAllActions();
  open(MillStage::FlourWaiting, k);
  stopHand->stopAllActions();
  stopHand->setVisible(false);
  // From the flour bowl up to where it pours over the first sack.
  carryHint(flourBowl->getPosition() + kFlourBowlGrip, kOverFirstSack, 0.9, 0.3);
  // Shown, but it only starts to pulse once the sacks are in their bags.
  if (k == kBatches) nextButton->setVisible(true);
}

void WheatFlour::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  // A bowl is held only while its batch's stage is open.
  if (wheatBowlHeld) wheatBowlMoving(stageNumber, location);
  if (flourBowlHeld) flourBowlMoving(stageNumber, location);
  for (int n = 1; n <= kSacks; ++n) {
    if (sackSelected[n]) sackMoving(n, location);
  }
}

void WheatFlour::wheatBowlMoving(int k, eng::Vec2 location) {
  wheatBowl->setPosition(location);
  wheatBowl->setLocalZOrder(kCarriedZ);
  if (wheatBowl->getBoundingBox().containsPoint(hopper->getPosition())) wheatTipping(k);
}

void WheatFlour::wheatTipping(int k) {
  const Batch& b = batch(k);
  wheatBowlHeld = false;
  open(MillStage::Tipping, k);
  wheatBowl->setLocalZOrder(kCarriedZ);
  wheatBowl->runAction(eng::seq(eng::moveTo(0.9, b.tipAt), eng::rotateTo(0.5, b.tipAngle),
                                eng::callFunc([this, k] { wheatPouring(k); })));
}

void WheatFlour::wheatPouring(int k) {
  const Batch& b = batch(k);
  wheat->runAction(eng::seq(eng::scaleTo(b.emptyTime, 0.0f),
                            eng::callFunc([this, k] { startHinting(k); }), eng::delayTime(1),
                            eng::scaleTo(0, 1.0f)));
  // The stream runs for as long as the tipped bowl is on screen.
  wheatStream->setVisible(true);
  wheatBowl->runAction(eng::seq(eng::delayTime(b.leaveAfter), eng::moveTo(0, kWheatBowlAway),
                                eng::rotateTo(0, 0.0f),
                                eng::callFunc([this] { wheatStream->setVisible(false); })));
}

void WheatFlour::startHinting(int k) {
  startHand->setVisible(true);
  open(MillStage::StartWaiting, k);
  std::vector<eng::ActionPtr> hint;
  hint.push_back(eng::moveTo(0.6, {711, 355}));
  if (k == 1) hint.push_back(eng::rotateTo(0.5, kHandTilt));
  hint.push_back(eng::moveTo(0.3, kStartPoke));
  startHand->runAction(eng::repeatForever(eng::sequence(std::move(hint))));
  markHandRest(startHand, scenes::kFarmHand, kStartPoke, kHandTilt);
}

void WheatFlour::flourBowlMoving(int k, eng::Vec2 location) {
  flourBowl->setPosition(location);
  flourBowl->setLocalZOrder(kCarriedZ);
  hideCarryHint();
  // Every batch is poured over the first sack, whichever sack it fills.
  if (!flourBowl->getBoundingBox().containsPoint(sack1->getPosition())) return;
  flourBowlHeld = false;
  open(MillStage::Pouring, k);
  // Carried before it was full: it must not go on filling once poured out.
  flourInBowl->stopAllActions();
  if (batch(k).longPour) {
    longPour(k);
  } else {
    shortPour(k);
  }
}

void WheatFlour::longPour(int k) {
  const auto pouring = [this, k] {
    sackFilling(k);
    flourInBowl->runAction(eng::seq(eng::delayTime(0.9), eng::scaleTo(0.5, 0.0f)));
  };
  flourBowl->runAction(eng::seq(eng::moveTo(0.6, {997, 496}), eng::rotateTo(0.3, -61.0f),
                                eng::callFunc(pouring), eng::delayTime(3), eng::rotateTo(0.5, 0.0f),
                                eng::delayTime(0.5), eng::moveTo(0.5, kFlourBowlHome),
                                eng::callFunc([this, k] { batchDone(k); })));
  wheatBowl->runAction(eng::seq(eng::delayTime(0.9), eng::moveTo(0.9, kWheatBowlHome)));
}

void WheatFlour::shortPour(int k) {
  sackFilling(k);
  flourInBowl->runAction(
      eng::seq(eng::scaleTo(0.5, 0.0f), eng::callFunc([this, k] { bowlsReturning(k); })));
}

void WheatFlour::bowlsReturning(int k) {
  spriteMoving(flourBowl, kFlourBowlHome.x, kFlourBowlHome.y);
  // After the last batch the wheat bowl stays away.
  const eng::Vec2 to = k == kBatches ? kWheatBowlAway : kWheatBowlHome;
  wheatBowl->runAction(eng::seq(eng::moveTo(0.9, to), eng::callFunc([this, k] { batchDone(k); })));
}

void WheatFlour::sackFilling(int k) {
  const Batch& b = batch(k);
  eng::ActionPtr fill = eng::scaleTo(0.5, 1.0f, b.sackFill);
  // The long pour's flour reaches the sack only once the bowl is over it.
  if (b.longPour) fill = eng::seq(eng::delayTime(0.9), std::move(fill));
  sackFill(b.sack)->runAction(std::move(fill));
}

void WheatFlour::batchDone(int k) {
  if (k < kBatches) {
    open(MillStage::WheatWaiting, k + 1);
    wheatHinting();
    return;
  }
  // The sacks' turn, only now that every batch is ground and poured. A sack
  // already in its bag stays there: the next one still outside is the one to
  // carry.
  int next = 1;
  while (next <= kSacks && bag(next)->isVisible()) ++next;
  if (next > kSacks) {
    open(MillStage::Bagged);
    return;
  }
  open(MillStage::SackWaiting, next);
  bagHinting();
}

void WheatFlour::sackMoving(int n, eng::Vec2 location) {
  eng::Sprite* carried = sack(n);
  carried->setPosition(location);
  carried->setLocalZOrder(kCarriedZ);
  if (!carried->getBoundingBox().intersectsRect(bag(n)->getBoundingBox())) return;
  carried->setVisible(false);
  bag(n)->setVisible(true);
  sackSelected[n] = false;
  if (n < kSacks) {
    open(MillStage::SackWaiting, n + 1);
    bagHinting();
  } else {
    open(MillStage::Bagged);
    showNextButton();
  }
}

void WheatFlour::bagHinting() {
  if (stage != MillStage::SackWaiting) return;
  const int n = stageNumber;
  // From the sack to be carried to its bag.
  carryHint(sack(n)->getPosition(), bag(n)->getPosition(), 0.9, 0.9);
}

void WheatFlour::wheatHinting() {
  carryHint(wheatBowl->getPosition(), kOverHopper, 0.9, 0.3);
}

void WheatFlour::carryHint(eng::Vec2 fromTip, eng::Vec2 toTip, double goTime, double backTime) {
  glideHint(carryHand, scenes::kFarmHand, fromTip - kTipOffset, toTip - kTipOffset, goTime,
            backTime);
}

void WheatFlour::hideCarryHint() {
  carryHand->stopAllActions();
  carryHand->setVisible(false);
}

void WheatFlour::onTouchEnded(const eng::Touch&) {
  // Whatever was carried and let go short is no longer held, lies within a
  // finger's reach, and the hand shows it again where it lies.
  const eng::Rect picture{0, 0, visibleSize.width, visibleSize.height};
  if (wheatBowlHeld) {
    wheatBowlHeld = false;
    scenes::keepWithinReach(wheatBowl, picture);
    wheatHinting();
  }
  if (flourBowlHeld) {
    flourBowlHeld = false;
    scenes::keepWithinReach(flourBowl, picture, scenes::kReachMargin, kFlourBowlGrip);
    carryHint(flourBowl->getPosition() + kFlourBowlGrip, kOverFirstSack, 0.9, 0.3);
  }
  for (int n = 1; n <= kSacks; ++n) {
    if (!sackSelected[n]) continue;
    sackSelected[n] = false;
    scenes::keepWithinReach(sack(n), picture);
    bagHinting();
  }
}
