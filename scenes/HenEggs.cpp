#include "scenes/HenEggs.h"

#include "engine/actions/Actions.h"
#include "scenes/HenEggs2.h"
#include "scenes/frame/SceneFactory.h"

using namespace eng;

std::unique_ptr<Scene> HenEggs::createScene() {
  return scenes::createScene<HenEggs>();
}

bool HenEggs::init() {
  if (!preamble(Banner::Show)) return false;

  createFlowerShine();
  createFarmyard();
  createBasket();
  createNestEggs();

  // The feeding corner waits hidden until a hen is chosen.
  grid = place(Sprite::create("Henseen1/grid.png"), "grid", {480.0556f, 237.60924f}, 2);
  grid->setVisible(false);
  frontBowl =
      place(Sprite::create("Henseen1/frontbowl.png"), "frontBowl", {407.49887f, 214.64699f}, 2);
  frontBowl->setVisible(false);
  // Behind the front rim, so the rim covers the bowl's back and the grain's foot.
  bowl = place(Sprite::create("Henseen1/bowl.png"), "bowl", {89.430435f, 38.93594f}, -2, frontBowl);
  foodInBowl = place(Sprite::create("Henseen1/food-in-bowl.png"), "foodInBowl",
                     {87.74315f, 58.903076f}, -1, frontBowl);
  eatingHen = place(Sprite::create("Henseen1/hen2.png"), "eatingHen", {585.51654f, 181.70087f}, 2);
  eatingHen->setAnchorPoint({0.5f, 0});
  eatingHen->setVisible(false);

  createNextButton();
  createHens();
  // Nothing else shows a small child what to do here: first a hen, then the
  // hen at the bowl.
  createHand({0, 0});
  pointHandAt(hens[0]->getPosition() + Vec2{0, 10});
  return true;
}

void HenEggs::henDeScaling(Sprite* hen) {
  hen->setVisible(false);
}

bool HenEggs::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);

  // Only one hen is ever fed; the first in the list wins where two overlap.
  for (Sprite* hen : hens) {
    if (!hen->getBoundingBox().containsPoint(location) || chosenHenCount > 0) continue;
    click();
    grid->setVisible(true);
    hen->stopAllActions();
    henDeScaling(hen);
    frontBowl->setVisible(true);
    eatingHen->setVisible(true);
    pointHandAt(eatingHen->getPosition() + Vec2{0, 70});
    ++chosenHenCount;
    break;
  }

  // The hen's box answers even while it is hidden, before any hen is chosen.
  if (eatingHen->getBoundingBox().containsPoint(location) && !isPecking) {
    click();
    isPecking = true;
    eatingHen->runAction(seq(rotateTo(0, -20), delayTime(1), callFunc([this] { halveFood(); }),
                             callFunc([this] { raiseHead(); })));
    // Every peck asks for the button; the frame keeps it to one pulse.
    showNextButton();
    hand->setVisible(false);
  }

  if (nextButtonHit(location)) {
    click();
    goTo<HenEggs2>();
  }
  return true;
}

void HenEggs::halveFood() {
  foodInBowl->runAction(scaleBy(0.1, 0.5f));
}

void HenEggs::raiseHead() {
  eatingHen->runAction(seq(rotateTo(2, 10), callFunc([this] { isPecking = false; })));
}
