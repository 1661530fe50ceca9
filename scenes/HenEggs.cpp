#include "scenes/HenEggs.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/SceneFactory.h"

std::unique_ptr<eng::Scene> HenEggs::createScene(const eng::SceneContext& context) {
  return scenes::createScene<HenEggs>(context);
}

bool HenEggs::init() {
  if (!preamble()) return false;

  createFlowerShine();
  createFarmyard();
  createBasket();
  createNestEggs();

  // The feeding corner waits hidden until a hen is chosen.
  grid = place(eng::Sprite::create("Henseen1/grid.png"), "grid", {480.0556f, 237.60924f}, 2);
  grid->setVisible(false);
  frontBowl = place(eng::Sprite::create("Henseen1/frontbowl.png"), "frontBowl",
                    {407.49887f, 214.64699f}, 2);
  frontBowl->setVisible(false);
  // Behind the front rim, so the rim covers the bowl's back and the grain's foot.
  bowl = place(eng::Sprite::create("Henseen1/bowl.png"), "bowl", {89.430435f, 38.93594f}, -2,
               frontBowl);
  foodInBowl = place(eng::Sprite::create("Henseen1/food-in-bowl.png"), "foodInBowl",
                     {87.74315f, 58.903076f}, -1, frontBowl);
  eatingHen =
      place(eng::Sprite::create("Henseen1/hen2.png"), "eatingHen", {585.51654f, 181.70087f}, 2);
  eatingHen->setAnchorPoint({0.5f, 0});
  eatingHen->setVisible(false);

  createNextButton();
  createHens();
  // Nothing else shows a small child what to do here: first a hen, then the
  // hen at the bowl.
  createHand({0, 0});
  pointHandAt(hens[0]->getPosition() + eng::Vec2{0, 10});
  return true;
}

void HenEggs::henDeScaling(eng::Sprite* hen) {
  hen->setVisible(false);
}

bool HenEggs::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  // Only a hen already standing at the bowl pecks: its box lies over the
  // third nest, and a touch there before (or while choosing) a hen would
  // otherwise feed nobody and bring up the button.
  const bool henAtBowl = eatingHen->isVisible();

  // Only one hen is ever fed; the first in the list wins where two overlap.
  for (eng::Sprite* hen : hens) {
    if (!hen->getBoundingBox().containsPoint(location) || chosenHenCount > 0) continue;
    click();
    grid->setVisible(true);
    hen->stopAllActions();
    henDeScaling(hen);
    frontBowl->setVisible(true);
    eatingHen->setVisible(true);
    pointHandAt(eatingHen->getPosition() + eng::Vec2{0, 70});
    ++chosenHenCount;
    break;
  }

  if (henAtBowl && eatingHen->getBoundingBox().containsPoint(location) && !isPecking) {
    click();
    isPecking = true;
    eatingHen->runAction(eng::seq(eng::rotateTo(0, -20), eng::delayTime(1),
                                  eng::callFunc([this] { halveFood(); }),
                                  eng::callFunc([this] { raiseHead(); })));
    // Every peck asks for the button; the frame keeps it to one pulse.
    showNextButton();
    hand->setVisible(false);
  }

  if (nextButtonHit(location)) {
    click();
    goToNext();
  }
  return true;
}

void HenEggs::halveFood() {
  foodInBowl->runAction(eng::scaleBy(0.1, 0.5f));
}

void HenEggs::raiseHead() {
  eatingHen->runAction(
      eng::seq(eng::rotateTo(2, 10), eng::callFunc([this] { isPecking = false; })));
}
