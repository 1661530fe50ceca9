#include "scenes/HenEggsIncubation.h"

#include <cstddef>
#include <string>

#include "engine/actions/Actions.h"
#include "scenes/LoadingScene.h"
#include "scenes/frame/Pulse.h"

using namespace eng;

namespace {
// The four cycles in the order they are played. The third and fourth cycle
// use each other's image numbers; their hatch hint shows as soon as the egg is
// in the machine, the first two wait for the timer pin.
struct Cycle {
  const char* eggImage;
  const char* chickImage;
  bool hintWhenInMachine;
};
constexpr Cycle kCycles[] = {
    {"henseen2/1.png", "henseen2/c1.png", false},
    {"henseen2/2.png", "henseen2/c2.png", false},
    {"henseen2/4.png", "henseen2/c4.png", true},
    {"henseen2/3.png", "henseen2/c3.png", true},
};
// Egg 4 is added before egg 3, so egg 3 draws over it.
constexpr std::size_t kCreationOrder[] = {0, 1, 3, 2};

constexpr Vec2 kEggWaiting{-32, 150};  // just left of the view
constexpr Vec2 kEggAtBeltEnd{270, 147};
constexpr Vec2 kChickStart{713, 148};
constexpr Vec2 kChickGone{1018, 147};  // off the view on the right

constexpr Vec2 kMachineHigh{515.12195f, 328.89835f};
constexpr Vec2 kMachineDown{510.12195f, 210.89835f};
constexpr Vec2 kMachineRisen{510.12195f, 350.89835f};
constexpr float kChainStretched = 1.8f;

using Hint = HenEggsIncubation::Hint;
constexpr Hint kSwitchHint{{662, 115}, 117};
constexpr Hint kEggHint{{270, 200}, 0};
constexpr Hint kMachineHint{{380, 390}, -42};
constexpr Hint kHatchHint{{696, 81}, 110};
}  // namespace

bool HenEggsIncubation::init() {
  if (!preamble(Banner::Show)) return false;
  createFlowerShine();

  const Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  background = place(Sprite::create("henseen2/bg.png"), "background", centre, 0);
  for (std::size_t k : kCreationOrder) {
    const std::string number = std::to_string(k + 1);
    beltEggs[k] = place(Sprite::create(kCycles[k].eggImage), "beltEgg" + number, kEggWaiting, 1);
    chicks[k] = place(Sprite::create(kCycles[k].chickImage), "chick" + number, kChickStart, 1);
    chicks[k]->setVisible(false);
  }
  machineTop = place(Sprite::create("henseen2/machine/1.png"), "machineTop", {479, 534}, 0);
  belt = place(Sprite::create("henseen2/belt.png"), "belt", {479, 143}, 0);
  chain = place(Sprite::create("henseen2/machine/chain.png"), "chain", {512, 521}, 0);
  chain->setAnchorPoint({0.59f, 1});
  machine = place(Sprite::create("henseen2/machine/machine.png"), "machine", kMachineHigh, 0);

  // The machine's own parts, in its space: they come down and go up with it.
  offButton =
      place(Sprite::create("henseen2/machine/b-off.png"), "offButton", {230, 62}, 0, machine);
  onButton = place(Sprite::create("henseen2/machine/b-on.png"), "onButton", {232, 32}, 0, machine);
  light = place(Sprite::create("henseen2/machine/light.png"), "light", {127, 42}, 0, machine);
  light->setVisible(false);
  timer = place(Sprite::create("henseen2/machine/timer.png"), "timer", {129, 180}, 0, machine);
  timerPin =
      place(Sprite::create("henseen2/machine/timerpin.png"), "timerPin", {129, 180}, 0, machine);
  timerPin->setAnchorPoint({0.78f, 0.51f});
  timerPin->setRotation(90);

  createNextButton();
  hand = place(Sprite::create("henseen2/hand.png"), "hand", {662, 116}, 6);
  handArt = scenes::kIncubatorHand;
  hand->setVisible(false);
  hand->runAction(scenes::pulseForever({1.3f, 0.5, 0.5}));

  eggMoving(beltEggs[0]);
  chain->runAction(scaleTo(8, 1, kChainStretched));
  machineMoving();
  return true;
}

void HenEggsIncubation::machineMoving() {
  machine->runAction(seq(moveTo(8, kMachineDown), callFunc([this] { pointHand(kSwitchHint); })));
  chain->runAction(scaleTo(8, 1, kChainStretched));
}

void HenEggsIncubation::eggMoving(Sprite* egg) {
  egg->runAction(seq(moveTo(8, kEggAtBeltEnd), callFunc([this] { eggArrived = true; }),
                     callFunc([this] { pointHand(kSwitchHint); })));
}

void HenEggsIncubation::chickMoving(Sprite* chick) {
  chick->runAction(moveTo(8, kChickGone));
  hideHand();
}

void HenEggsIncubation::timerMoving(Sprite* pin) {
  auto hatchHintFor = [this](bool whenInMachine) {
    for (std::size_t k = 0; k < eggTaken.size(); ++k) {
      if (kCycles[k].hintWhenInMachine == whenInMachine && eggTaken[k]) {
        pointHand(kHatchHint);
        eggTaken[k] = false;
      }
    }
  };
  hatchHintFor(true);
  pin->runAction(seq(rotateBy(3, 360), callFunc([this, hatchHintFor] {
                       timerDone = 1;
                       hatchHintFor(false);
                     })));
}

void HenEggsIncubation::pointHand(Hint hint) {
  // A hint asked for before the hand was put away is stale by the time it
  // would show (an egg taken and dropped in within one frame).
  hand->runAction(callFunc([this, hint, serial = handHidings] {
    if (serial == handHidings) moveHand(hint.place, hint.angle);
  }));
}

void HenEggsIncubation::hideHand() {
  hand->setVisible(false);
  ++handHidings;
}

bool HenEggsIncubation::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);

  // Taking an egg: each egg on its own, the last one under the finger is held.
  for (std::size_t k = 0; k < beltEggs.size(); ++k) {
    // An egg gone into the machine is not there to take.
    if (beltEggs[k]->getBoundingBox().containsPoint(location) && beltEggs[k]->isVisible() &&
        eggArrived && light->isVisible()) {
      click();
      heldEgg = static_cast<std::int32_t>(k + 1);
      pointHand(kMachineHint);
      eggTaken[k] = true;
    }
  }

  // Switching the light on.
  const Vec2 onMachine = machine->convertToNodeSpace(location);
  if (offButton->getBoundingBox().containsPoint(onMachine) && eggArrived) {
    click();
    light->setVisible(true);
    pointHand(kEggHint);
  }

  // Hatching the egg that is in the machine.
  for (std::size_t k = 0; k < chicks.size(); ++k) {
    if (onButton->getBoundingBox().containsPoint(onMachine) && light->isVisible() &&
        hatchStep == static_cast<std::int32_t>(k + 1) && timerDone != 0) {
      hatch(k);
      break;
    }
  }

  if (nextButtonHit(location) && finished) {
    click();
    LoadingScene::sceneNum = 2;
    goTo<LoadingScene>();
  }
  return true;
}

void HenEggsIncubation::hatch(std::size_t cycle) {
  click();
  light->setVisible(false);
  chicks[cycle]->setVisible(true);
  chickMoving(chicks[cycle]);
  if (cycle + 1 < beltEggs.size()) {
    eggMoving(beltEggs[cycle + 1]);
    timerDone = 0;
    celebrate();
    return;
  }
  machine->runAction(seq(delayTime(1), moveTo(8, kMachineRisen)));
  chain->runAction(scaleTo(8, 1, 1));
  timerDone = 0;
  finished = true;
  // The pulse started when the last egg went in keeps running under this one.
  nextButton->setVisible(true);
  startNextButtonPulse();
  celebrate();
}

void HenEggsIncubation::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  for (std::size_t k = 0; k < beltEggs.size(); ++k) {
    if (heldEgg != static_cast<std::int32_t>(k + 1)) continue;
    Sprite* egg = beltEggs[k];
    egg->setPosition(location);
    // In on contact, while the finger is still down.
    if (egg->getBoundingBox().intersectsRect(machine->getBoundingBox())) {
      hideHand();
      egg->setVisible(false);
      timerMoving(timerPin);
      heldEgg = kEggInMachine;
      eggArrived = false;
      hatchStep = static_cast<std::int32_t>(k + 1);
      // Once, as the last egg goes in; the button is still hidden.
      if (k + 1 == beltEggs.size()) startNextButtonPulse();
    }
  }
}

void HenEggsIncubation::onTouchEnded(const Touch&) {
  if (heldEgg < 1 || heldEgg > static_cast<std::int32_t>(beltEggs.size())) return;
  // Let go short of the machine: no longer held, and shown where it lies
  // (the hand hangs straight, its fingertip 56 below its centre).
  const Vec2 at = beltEggs[static_cast<std::size_t>(heldEgg - 1)]->getPosition();
  pointHand({{at.x, at.y + 56}, 0});
  heldEgg = 0;
}
