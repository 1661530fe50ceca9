#include "scenes/VegWash.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "scenes/frame/SceneFactory.h"

namespace {
// Where the hint's fingertip takes a bag or a vegetable, from its centre: on
// the part of it that shows (each front bag covers the left of the one behind
// it; a bag let go short lies on top, its whole top showing).
constexpr eng::Vec2 kBag1Grip{25, 35};
constexpr eng::Vec2 kBag2Grip{32, 32};
constexpr eng::Vec2 kBag3Grip{0, 30};
constexpr eng::Vec2 kLyingBagGrip{0, 30};
constexpr eng::Vec2 kVegGrip{0, 5};
// The can by its body (its box's upper part is clear), the cloth by its middle.
constexpr eng::Vec2 kBottleGrip{-10, -45};
constexpr eng::Vec2 kClothGrip{0, 0};
// Where the finger lets go: a held bag covers the drop area with the finger
// just above it; the can held here pours over the middle of the belt.
constexpr eng::Vec2 kBagDropTip{788, 280};
constexpr eng::Vec2 kShowerTip{592, 184};

// The hand hangs straight at its tilt, its fingertip 75 below its centre.
constexpr float kHandTilt = -31.0f;
constexpr eng::Vec2 handOver(eng::Vec2 tip) {
  return {tip.x, tip.y + 75};
}
// Each glide takes the hand to the target and back, over and over.
constexpr double kGlideThere = 0.9;
constexpr double kGlideBack = 0.3;

// Carried, a bag or vegetable is drawn over the can, the cloth and the hand;
// let go short, it lies over the scenery but under the hand that shows it.
constexpr int kCarriedZ = 10;
constexpr int kLyingZ = 5;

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

std::unique_ptr<eng::Scene> VegWash::createScene(const eng::SceneContext& context) {
  return scenes::createScene<VegWash>(context);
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
  hintNext();
  return true;
}

void VegWash::vegMoving(eng::Sprite* sprite, float duration, float x, float y) {
  sprite->runAction(eng::seq(eng::moveTo(duration, {x, y})));
}

bool VegWash::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  auto hit = [&](const eng::Sprite* s) { return s->getBoundingBox().containsPoint(location); };

  // Taken, a thing keeps the hint it had: the hand goes on showing where it goes.
  if (hit(bag1) && !bag1Done) {
    click();
    bag1Selected = true;
  }
  if (hit(bag2) && bag1Done && !bag2Done) {
    click();
    bag2Selected = true;
  }
  if (hit(bag3) && bag2Done && !bag3Done) {
    click();
    bag3Selected = true;
  }
  if (hit(bottle) && bag3Done && !washed) {
    click();
    bottleSelected = true;
    showerHead->runAction(eng::seq(eng::moveTo(0, kShowerHeadPressed), eng::callFunc([this] {
                                     showerWater->setVisible(true);
                                     showerOn = true;
                                   })));
  }
  if (hit(cloth) && washed && !wiped) {
    click();
    clothSelected = true;
  }
  if (hit(veg1) && wiped && !veg1Done) {
    click();
    veg1Selected = true;
  }
  if (hit(veg2) && veg1Done && !veg2Done) {
    click();
    veg2Selected = true;
  }
  if (hit(veg3) && veg2Done && !veg3Done) {
    click();
    veg3Selected = true;
  }
  if (nextButtonHit(location) && veg3Done) goToNext();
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
  const eng::Vec2 location = touch.location;
  for (const auto& [selected, item] : carriables()) {
    if (!*selected) continue;
    carried.lift(item, kCarriedZ);
    // Taken again where it lay, it rises over the hand once more.
    item->setLocalZOrder(kCarriedZ);
  }
  bagsMoving(location);
  if (bottleSelected) bottleMoving(location);
  if (clothSelected) clothMoving(location);
  vegetablesMoving(location);
}

void VegWash::landed(eng::Sprite* item, eng::Vec2 at) {
  // Back into its own place in the drawing order: a vegetable sits in its bag.
  carried.putBack(item);
  item->setPosition(at);
}

void VegWash::bagsMoving(eng::Vec2 location) {
  const eng::Vec2 dropPoint = bagDropArea->getPosition();
  if (bag1Selected && dragTo(bag1, location, dropPoint)) {
    landed(bag1, {882, 273});
    bag1Selected = false;
    bag1Done = true;
    hintNext();
    celebrate();
  }
  if (bag2Selected && dragTo(bag2, location, dropPoint)) {
    landed(bag2, {746, 273});
    bag2Selected = false;
    bag2Done = true;
    hintNext();
    celebrate();
  }
  if (bag3Selected && dragTo(bag3, location, dropPoint)) {
    landed(bag3, {589, 273});
    bag3Selected = false;
    bag3Done = true;
    hintNext();
    celebrate();
  }
}

bool VegWash::sprayOverBelt() const {
  // The streams fall: held high over the drops, the water still reaches them.
  // Its middle must be over them, so the can twitched where it stands, its
  // spray's left end over the tomato, waters nothing.
  const eng::Rect spray = showerWater->getWorldBoundingBox();
  const eng::Vec2 top = convertToNodeSpace({spray.midX(), spray.maxY()});
  const eng::Rect wet = wetArea();
  return wet.minX() <= top.x && top.x <= wet.maxX() && top.y >= wet.midY();
}

void VegWash::bottleMoving(eng::Vec2 location) {
  bottle->setPosition(location);
  bottle->setLocalZOrder(5);
  if (sprayOverBelt()) {
    beltWetting = true;
    waterDrop1->runAction(eng::fadeIn(0.3));
    waterDrop2->runAction(eng::fadeIn(0.6));
    waterDrop3->runAction(eng::seq(eng::fadeIn(0.9), eng::callFunc([this] {
                                     if (washed) return;
                                     washed = true;
                                     // Let go early, the can still goes home once the belt is wet.
                                     if (!bottleSelected) putBottleAway();
                                   })));
  }
}

eng::Rect VegWash::wetArea() const {
  eng::Rect area = waterDrop1->getBoundingBox();
  for (const eng::Sprite* drop : {waterDrop2, waterDrop3}) {
    const eng::Rect box = drop->getBoundingBox();
    const float minX = std::min(area.minX(), box.minX());
    const float minY = std::min(area.minY(), box.minY());
    area = {minX, minY, std::max(area.maxX(), box.maxX()) - minX,
            std::max(area.maxY(), box.maxY()) - minY};
  }
  return area;
}

void VegWash::clothMoving(eng::Vec2 location) {
  cloth->setPosition(location);
  cloth->setLocalZOrder(5);
  if (cloth->getBoundingBox().intersectsRect(wetArea())) {
    dropsDrying = true;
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
    landed(veg1, {886, 272});
    veg1Selected = false;
    veg1Done = true;
    hintNext();
    celebrate();
  }
  if (veg2Selected && dragTo(veg2, location, bag2->getPosition())) {
    landed(veg2, {745, 279});
    veg2Selected = false;
    veg2Done = true;
    hintNext();
    celebrate();
  }
  if (veg3Selected && dragTo(veg3, location, bag3->getPosition())) {
    landed(veg3, {587, 261});
    veg3Selected = false;
    veg3Done = true;
    hintNext();
    showNextButton();
    celebrate();
  }
}

void VegWash::onTouchEnded(const eng::Touch&) {
  if (showerOn) {
    showerHead->runAction(eng::seq(eng::moveTo(0, kShowerHeadUp)));
    showerWater->setVisible(false);
  }
  // Whatever is let go short stays where it fell, in sight and in reach, no
  // longer held; the hand shows it being taken from there.
  bool letGoShort = false;
  if (bottleSelected) {
    bottleSelected = false;
    if (washed) {
      putBottleAway();
    } else {
      lieInReach(bottle);
      letGoShort = true;
    }
  }
  if (clothSelected) {
    clothSelected = false;
    if (wiped) {
      cloth->runAction(eng::moveTo(0.3, kClothHome));
    } else {
      lieInReach(cloth);
      letGoShort = true;
    }
  }
  for (const auto& [selected, item] : carriables()) {
    if (!*selected) continue;
    *selected = false;
    lieInReach(item);
    if (carried.lifted(item)) item->setLocalZOrder(kLyingZ);
    letGoShort = true;
  }
  if (letGoShort) hintNext();
}

eng::Vec2 VegWash::grip(const eng::Sprite* item) const {
  if (item == bottle) return kBottleGrip;
  if (item == cloth) return kClothGrip;
  if (item == veg1 || item == veg2 || item == veg3) return kVegGrip;
  if (carried.lifted(item)) return kLyingBagGrip;
  return item == bag1 ? kBag1Grip : item == bag2 ? kBag2Grip : kBag3Grip;
}

void VegWash::lieInReach(eng::Sprite* item) {
  // Its middle inside the picture, and the point the hand takes it by too.
  scenes::keepWithinReach(item, {0, 0, visibleSize.width, visibleSize.height}, scenes::kReachMargin,
                          grip(item));
}

void VegWash::showDrag(eng::Vec2 fromTip, eng::Vec2 toTip) {
  // Gliding, the hand keeps the tilt it points with.
  hand->setRotation(kHandTilt);
  glideHand(handOver(fromTip), handOver(toTip), kGlideThere, kGlideBack);
}

void VegWash::hintNext() {
  auto take = [this](const eng::Sprite* item, eng::Vec2 to) {
    showDrag(item->getPosition() + grip(item), to);
  };
  if (!bag1Done) {
    take(bag1, kBagDropTip);
  } else if (!bag2Done) {
    take(bag2, kBagDropTip);
  } else if (!bag3Done) {
    take(bag3, kBagDropTip);
  } else if (!washed) {
    if (beltWetting && !bottleSelected) {
      hand->setVisible(false);  // the drops are filling in
    } else {
      take(bottle, kShowerTip);
    }
  } else if (!wiped) {
    if (dropsDrying && !clothSelected) {
      hand->setVisible(false);  // the last drop is going
    } else {
      take(cloth, washArea->getPosition());
    }
  } else if (!veg1Done) {
    take(veg1, bag1->getPosition());
  } else if (!veg2Done) {
    take(veg2, bag2->getPosition());
  } else if (!veg3Done) {
    take(veg3, bag3->getPosition());
  } else {
    // Done: the next button's pulse shows the way on.
    hand->stopAllActions();
    hand->setVisible(false);
  }
}

void VegWash::putBottleAway() {
  bottle->runAction(eng::seq(eng::moveTo(0.3, kBottleHome)));
  hintNext();
}

void VegWash::wipedClean() {
  if (wiped) return;
  wiped = true;
  // However slow the wipe, no drop is left on the belt once it is done.
  for (eng::Sprite* drop : {waterDrop1, waterDrop2}) {
    if (drop->isVisible()) drop->runAction(eng::fadeOut(0.3));
  }
  if (!clothSelected) cloth->runAction(eng::moveTo(0.3, kClothHome));
  hintNext();
}
