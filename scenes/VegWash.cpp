#include "scenes/VegWash.h"

#include <string>

#include "engine/actions/Actions.h"
#include "scenes/CowScence1.h"
#include "scenes/frame/SceneFactory.h"

namespace {
// Where the hint stands: at the can's handle, over the belt, at the cloth.
constexpr eng::Vec2 kHandToBottle{814, 262};
constexpr eng::Vec2 kHandToBelt{592, 259};
constexpr eng::Vec2 kHandToCloth{902, 202};

// Where the hint's fingertip touches a bag or a vegetable, from its centre:
// on the part of it that shows (each front bag covers the left of the one
// behind it).
constexpr eng::Vec2 kBag1Grip{25, 35};
constexpr eng::Vec2 kBag2Grip{32, 32};
constexpr eng::Vec2 kBag3Grip{0, 30};
constexpr eng::Vec2 kVegGrip{0, 5};
// A held bag lands once it covers the drop area: the finger just above it.
constexpr eng::Vec2 kBagDropTip{788, 280};

// The hand hangs straight at its tilt, its fingertip 75 below its centre.
constexpr eng::Vec2 handOver(eng::Vec2 tip) {
  return {tip.x, tip.y + 75};
}

// Carried, a bag or vegetable is drawn over the can, the cloth and the hand.
constexpr int kCarriedZ = 10;

constexpr eng::Vec2 kVegStart{-60, 114};
constexpr eng::Vec2 kBottleHome{793, 163};
constexpr eng::Vec2 kClothHome{898, 154};
constexpr eng::Vec2 kShowerHeadUp{36, 140};
constexpr eng::Vec2 kShowerHeadPressed{36, 128};

// A dragged thing follows the finger; true once its box holds the target.
bool dragTo(eng::Sprite* item, eng::Vec2 location, eng::Vec2 target) {
  item->setPosition(location);
  return item->getBoundingBox().containsPoint(target);
}
}  // namespace

std::unique_ptr<eng::Scene> VegWash::createScene() {
  return scenes::createScene<VegWash>();
}

bool VegWash::init() {
  if (!preamble()) return false;
  createFlowerShine();

  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  background = place(eng::Sprite::create("vagseen last/bg.png"), "background", centre, 0);
  bag1 = place(eng::Sprite::create("vagseen last/bage.png"), "bag1", {271, 265}, 1);
  bag2 = place(eng::Sprite::create("vagseen last/bage.png"), "bag2", {180, 268}, 2);
  bag3 = place(eng::Sprite::create("vagseen last/bage.png"), "bag3", {122, 273}, 3);
  createHand(handOver(eng::Vec2{271, 265} + kBag1Grip));
  bottle = place(eng::Sprite::create("vagseen last/botal/b1.png"), "bottle", kBottleHome, 1);
  cloth = place(eng::Sprite::create("vagseen last/cloth.png"), "cloth", kClothHome, 1);
  belt = place(eng::Sprite::create("vagseen last/belt.png"), "belt", {483, 114}, 0);
  bottleTop =
      place(eng::Sprite::create("vagseen last/botal/top.png"), "bottleTop", {39, 123}, 0, bottle);
  showerHead = place(eng::Sprite::create("vagseen last/botal/showertop.png"), "showerHead",
                     kShowerHeadUp, 0, bottle);
  showerWater = place(eng::Sprite::create("vagseen last/botal/shower-water.png"), "showerWater",
                      {-68, -17}, 0, showerHead);
  showerWater->setVisible(false);

  veg1 = place(eng::Sprite::create("vagseen last/b3.png"), "veg1", kVegStart, 0);
  veg2 = place(eng::Sprite::create("vagseen last/b2.png"), "veg2", kVegStart, 0);
  veg3 = place(eng::Sprite::create("vagseen last/b1.png"), "veg3", kVegStart, 0);
  // The rest of the load, waiting off screen behind the left edge.
  constexpr const char* kWaiting[] = {"b1", "b2", "b3", "b1", "b2", "b3"};
  for (std::size_t i = 0; i < waitingVegetables.size(); ++i) {
    waitingVegetables[i] =
        place(eng::Sprite::create(std::string("vagseen last/") + kWaiting[i] + ".png"),
              "waitingVegetables[" + std::to_string(i) + "]", kVegStart, 0);
  }

  waterDrop1 =
      place(eng::Sprite::create("vagseen last/water-drop.png"), "waterDrop1", {589, 126}, 0);
  waterDrop2 =
      place(eng::Sprite::create("vagseen last/water-drop.png"), "waterDrop2", {506, 136}, 0);
  waterDrop3 =
      place(eng::Sprite::create("vagseen last/water-drop.png"), "waterDrop3", {410, 130}, 0);
  for (eng::Sprite* drop : {waterDrop1, waterDrop2, waterDrop3}) drop->runAction(eng::fadeOut(0));

  createNextButton();

  vegMoving(veg1, 2, 611, 130);
  vegMoving(veg2, 2.5, 507, 150);
  vegMoving(veg3, 3, 395, 130);

  bagDropArea = place(eng::Sprite::createEmpty({0, 0, 50, 50}), "bagDropArea", {788, 260}, 0);
  bagDropArea->setVisible(false);
  washArea = place(eng::Sprite::createEmpty({0, 0, 100, 100}), "washArea", {504, 138}, 0);
  washArea->setVisible(false);
  return true;
}

void VegWash::vegMoving(eng::Sprite* sprite, float duration, float x, float y) {
  sprite->runAction(eng::seq(eng::moveTo(duration, {x, y})));
}

void VegWash::pointHand(eng::Vec2 at) {
  hand->runAction(eng::callFunc([this, at] { moveHand(at); }));
}

bool VegWash::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  auto hit = [&](const eng::Sprite* s) { return s->getBoundingBox().containsPoint(location); };

  if (hit(bag1) && !bag1Done) {
    click();
    bag1Selected = true;
    pointHand(handOver(kBagDropTip));
  }
  if (hit(bag2) && bag1Done && !bag2Done) {
    click();
    bag2Selected = true;
    pointHand(handOver(kBagDropTip));
  }
  if (hit(bag3) && bag2Done && !bag3Done) {
    click();
    bag3Selected = true;
    pointHand(handOver(kBagDropTip));
  }
  if (hit(bottle) && bag3Done && !washed) {
    click();
    // Held, the can is shown where its water goes, as every carried thing is.
    pointHand(kHandToBelt);
    bottleSelected = true;
    showerHead->runAction(eng::seq(eng::moveTo(0, kShowerHeadPressed), eng::callFunc([this] {
                                     showerWater->setVisible(true);
                                     showerOn = true;
                                   })));
  }
  if (hit(cloth) && washed && !wiped) {
    click();
    pointHand(handOver(washArea->getPosition()));
    clothSelected = true;
  }
  if (hit(veg1) && wiped && !veg1Done) {
    click();
    pointHand(handOver(bag1->getPosition()));
    veg1Selected = true;
  }
  if (hit(veg2) && veg1Done && !veg2Done) {
    click();
    pointHand(handOver(bag2->getPosition()));
    veg2Selected = true;
  }
  if (hit(veg3) && veg2Done && !veg3Done) {
    click();
    pointHand(handOver(bag3->getPosition()));
    veg3Selected = true;
  }
  if (nextButtonHit(location) && veg3Done) goTo<CowScence1>();
  return true;
}

std::array<std::pair<bool*, eng::Sprite*>, 6> VegWash::carriables() {
  return {{{&bag1Selected, bag1},
           {&bag2Selected, bag2},
           {&bag3Selected, bag3},
           {&veg1Selected, veg1},
           {&veg2Selected, veg2},
           {&veg3Selected, veg3}}};
}

void VegWash::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touchLocation(touch);
  for (const auto& [selected, item] : carriables()) {
    if (*selected) carried.lift(item, kCarriedZ);
  }
  bagsMoving(location);
  if (bottleSelected) bottleMoving(location);
  if (clothSelected) clothMoving(location);
  vegetablesMoving(location);
  // Landed: back into its own place in the drawing order (a vegetable sits in its bag).
  bool stillCarried = false;
  for (const auto& [selected, item] : carriables()) stillCarried |= *selected;
  if (!stillCarried) carried.putBackAll();
}

void VegWash::bagsMoving(eng::Vec2 location) {
  const eng::Vec2 dropPoint = bagDropArea->getPosition();
  if (bag1Selected && dragTo(bag1, location, dropPoint)) {
    bag1->setPosition(882, 273);
    pointHand(handOver(bag2->getPosition() + kBag2Grip));
    bag1Selected = false;
    bag1Done = true;
    celebrate();
  }
  if (bag2Selected && dragTo(bag2, location, dropPoint)) {
    bag2->setPosition(746, 273);
    pointHand(handOver(bag3->getPosition() + kBag3Grip));
    bag2Selected = false;
    bag2Done = true;
    celebrate();
  }
  if (bag3Selected && dragTo(bag3, location, dropPoint)) {
    pointHand(kHandToBottle);
    bag3->setPosition(589, 273);
    bag3Selected = false;
    bag3Done = true;
    celebrate();
  }
}

void VegWash::bottleMoving(eng::Vec2 location) {
  pointHand(kHandToBelt);
  bottle->setPosition(location);
  bottle->setLocalZOrder(5);
  const eng::Vec2 washPoint = showerHead->convertToNodeSpace(washArea->getPosition());
  if (showerWater->getBoundingBox().containsPoint(washPoint)) {
    waterDrop1->runAction(eng::fadeIn(0.3));
    waterDrop2->runAction(eng::fadeIn(0.6));
    waterDrop3->runAction(eng::seq(eng::fadeIn(0.9), eng::callFunc([this] {
                                     washed = true;
                                     // Let go early, the can still goes home once the belt is wet.
                                     if (!bottleSelected) putBottleAway();
                                   })));
  }
}

void VegWash::clothMoving(eng::Vec2 location) {
  cloth->setPosition(location);
  cloth->setLocalZOrder(5);
  if (cloth->getBoundingBox().containsPoint(washArea->getPosition())) {
    // The first two drops go by rubbing, a little with every move.
    for (eng::Sprite* drop : {waterDrop1, waterDrop2}) {
      if (drop->getOpacity() > 5) {
        drop->setOpacity(drop->getOpacity() - 10);
        if (drop->getOpacity() <= 5) drop->setVisible(false);
      }
    }
    waterDrop3->runAction(eng::seq(eng::fadeOut(0.9), eng::callFunc([this] { wipedClean(); })));
  }
}

void VegWash::vegetablesMoving(eng::Vec2 location) {
  if (veg1Selected && dragTo(veg1, location, bag1->getPosition())) {
    pointHand(handOver(veg2->getPosition() + kVegGrip));
    celebrate();
    veg1Selected = false;
    veg1->setPosition(886, 272);
    veg1Done = true;
  }
  if (veg2Selected && dragTo(veg2, location, bag2->getPosition())) {
    pointHand(handOver(veg3->getPosition() + kVegGrip));
    veg2Selected = false;
    veg2->setPosition(745, 279);
    veg2Done = true;
    celebrate();
  }
  if (veg3Selected && dragTo(veg3, location, bag3->getPosition())) {
    hand->setVisible(false);
    veg3Selected = false;
    veg3->setPosition(587, 261);
    veg3Done = true;
    showNextButton();
    celebrate();
  }
}

void VegWash::onTouchEnded(const eng::Touch&) {
  if (showerOn) {
    showerHead->runAction(eng::seq(eng::moveTo(0, kShowerHeadUp)));
    showerWater->setVisible(false);
  }
  if (bottleSelected) {
    bottleSelected = false;
    if (washed) putBottleAway();
  }
  if (clothSelected) {
    clothSelected = false;
    if (wiped) cloth->runAction(eng::moveTo(0.3, kClothHome));
  }
  // A bag or vegetable let go short stays where it fell, no longer held, and
  // the hand shows it there again.
  carried.putBackAll();
  for (const auto& [selected, item] : carriables()) {
    if (!*selected) continue;
    *selected = false;
    const bool isBag = item == bag1 || item == bag2 || item == bag3;
    pointHand(handOver(item->getPosition() + (isBag ? eng::Vec2{0, 30} : kVegGrip)));
  }
}

void VegWash::putBottleAway() {
  bottle->runAction(eng::seq(eng::moveTo(0.3, kBottleHome)));
  pointHand(kHandToCloth);
}

void VegWash::wipedClean() {
  wiped = true;
  // However slow the wipe, no drop is left on the belt once it is done.
  for (eng::Sprite* drop : {waterDrop1, waterDrop2}) {
    if (drop->isVisible()) drop->runAction(eng::fadeOut(0.3));
  }
  if (!clothSelected) cloth->runAction(eng::moveTo(0.3, kClothHome));
  pointHand(handOver(veg1->getPosition() + kVegGrip));
}
