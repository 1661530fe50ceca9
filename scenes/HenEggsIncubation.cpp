#include "scenes/HenEggsIncubation.h"

#include <cstddef>
#include <string>

#include "engine/actions/Actions.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/SceneFactory.h"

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

constexpr eng::Vec2 kEggWaiting{-32, 150};  // just left of the view
constexpr eng::Vec2 kEggAtBeltEnd{270, 147};
constexpr eng::Vec2 kChickStart{713, 148};
constexpr eng::Vec2 kChickGone{1018, 147};  // off the view on the right

constexpr eng::Vec2 kMachineHigh{515.12195f, 328.89835f};
constexpr eng::Vec2 kMachineDown{510.12195f, 210.89835f};
constexpr eng::Vec2 kMachineRisen{510.12195f, 350.89835f};
constexpr float kChainStretched = 1.8f;

using Hint = HenEggsIncubation::Hint;
constexpr Hint kSwitchHint{{662, 115}, 117};
constexpr Hint kHatchHint{{696, 81}, 110};
// The egg's step is a drag: the hand hangs straight and glides from the egg to
// where this hand, so turned, would point into the funnel's mouth.
constexpr float kEggGlideAngle = 0;
constexpr Hint kFunnelMouth{{380, 390}, -42};
constexpr double kEggGlideTime = 0.6;
constexpr double kEggGlideBackTime = 0.3;
constexpr scenes::Pulse kHandPulse{1.3f, 0.5, 0.5};
// Carried or let go, an egg is drawn over the belt, the machine and the other
// eggs; only the hand pointing at it (z 6) and the sparkle are drawn over it.
constexpr int kCarriedZ = 5;
// The hand's fingertip lies near a key's edge (the switch's top, the hatch
// key's right end): a small finger pressing a little off it still means that
// key. Only one key answers at any moment, so the overlap does no harm.
constexpr float kKeyReach = 16;

bool keyTouched(const eng::Sprite* key, eng::Vec2 onMachine) {
  const eng::Rect box = key->getBoundingBox();
  return eng::Rect(box.origin.x - kKeyReach, box.origin.y - kKeyReach,
                   box.size.width + 2 * kKeyReach, box.size.height + 2 * kKeyReach)
      .containsPoint(onMachine);
}
}  // namespace

std::unique_ptr<eng::Scene> HenEggsIncubation::createScene(const eng::SceneContext& context) {
  return scenes::createScene<HenEggsIncubation>(context);
}

bool HenEggsIncubation::init() {
  if (!preamble()) return false;
  createFlowerShine();

  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  background = place(eng::Sprite::create("henseen2/bg.png"), "background", centre, 0);
  for (std::size_t k : kCreationOrder) {
    const std::string number = std::to_string(k + 1);
    beltEggs[k] =
        place(eng::Sprite::create(kCycles[k].eggImage), "beltEgg" + number, kEggWaiting, 1);
    chicks[k] = place(eng::Sprite::create(kCycles[k].chickImage), "chick" + number, kChickStart, 1);
    chicks[k]->setVisible(false);
  }
  machineTop = place(eng::Sprite::create("henseen2/machine/1.png"), "machineTop", {479, 534}, 0);
  belt = place(eng::Sprite::create("henseen2/belt.png"), "belt", {479, 143}, 0);
  chain = place(eng::Sprite::create("henseen2/machine/chain.png"), "chain", {512, 521}, 0);
  chain->setAnchorPoint({0.59f, 1});
  machine = place(eng::Sprite::create("henseen2/machine/machine.png"), "machine", kMachineHigh, 0);

  // The machine's own parts, in its space: they come down and go up with it.
  offButton =
      place(eng::Sprite::create("henseen2/machine/b-off.png"), "offButton", {230, 62}, 0, machine);
  onButton =
      place(eng::Sprite::create("henseen2/machine/b-on.png"), "onButton", {232, 32}, 0, machine);
  light = place(eng::Sprite::create("henseen2/machine/light.png"), "light", {127, 42}, 0, machine);
  light->setVisible(false);
  timer = place(eng::Sprite::create("henseen2/machine/timer.png"), "timer", {129, 180}, 0, machine);
  timerPin = place(eng::Sprite::create("henseen2/machine/timerpin.png"), "timerPin", {129, 180}, 0,
                   machine);
  timerPin->setAnchorPoint({0.78f, 0.51f});
  timerPin->setRotation(90);

  createNextButton();
  hand = place(eng::Sprite::create("henseen2/hand.png"), "hand", {662, 116}, 6);
  handArt = scenes::kIncubatorHand;
  hand->setVisible(false);
  hand->runAction(scenes::pulseForever(kHandPulse));

  eggMoving(beltEggs[0]);
  chain->runAction(eng::scaleTo(8, 1, kChainStretched));
  machineMoving();
  return true;
}

void HenEggsIncubation::machineMoving() {
  machine->runAction(
      eng::seq(eng::moveTo(8, kMachineDown), eng::callFunc([this] { pointHand(kSwitchHint); })));
  chain->runAction(eng::scaleTo(8, 1, kChainStretched));
}

void HenEggsIncubation::eggMoving(eng::Sprite* egg) {
  egg->runAction(eng::seq(eng::moveTo(8, kEggAtBeltEnd),
                          eng::callFunc([this] { eggArrived = true; }),
                          eng::callFunc([this] { pointHand(kSwitchHint); })));
}

void HenEggsIncubation::chickMoving(eng::Sprite* chick) {
  chick->runAction(eng::moveTo(8, kChickGone));
  hideHand();
}

void HenEggsIncubation::timerMoving(eng::Sprite* pin) {
  auto hatchHintFor = [this](bool whenInMachine) {
    for (std::size_t k = 0; k < eggTaken.size(); ++k) {
      if (kCycles[k].hintWhenInMachine == whenInMachine && eggTaken[k]) {
        pointHand(kHatchHint);
        eggTaken[k] = false;
      }
    }
  };
  hatchHintFor(true);
  pin->runAction(eng::seq(eng::rotateBy(3, 360), eng::callFunc([this, hatchHintFor] {
                            timerDone = 1;
                            hatchHintFor(false);
                          })));
}

void HenEggsIncubation::pointHand(Hint hint) {
  // A hint asked for before the hand was put away is stale by the time it
  // would show (an egg taken and dropped in within one frame).
  hand->runAction(eng::callFunc([this, hint, serial = handHidings] {
    if (serial != handHidings) return;
    if (handGlides) {
      // Back from a glide: resting, it pulses again.
      hand->stopAllActions();
      hand->setScale(1.0f);
      hand->runAction(scenes::pulseForever(kHandPulse));
      handGlides = false;
    }
    moveHand(hint.place, hint.angle);
  }));
}

void HenEggsIncubation::showEggToMachine() {
  hand->runAction(eng::callFunc([this, serial = handHidings] {
    const auto waiting = static_cast<std::size_t>(hatchStep);
    if (serial != handHidings || !eggArrived || waiting >= beltEggs.size()) return;
    const eng::Vec2 tipToHand = eng::Vec2{} - scenes::fingertip(handArt, {}, kEggGlideAngle);
    const eng::Vec2 mouth = scenes::fingertip(handArt, kFunnelMouth.place, kFunnelMouth.angle);
    hand->setRotation(kEggGlideAngle);
    glideHint(hand, handArt, beltEggs[waiting]->getPosition() + tipToHand, mouth + tipToHand,
              kEggGlideTime, kEggGlideBackTime);
    handGlides = true;
  }));
}

void HenEggsIncubation::hideHand() {
  hand->setVisible(false);
  ++handHidings;
}

bool HenEggsIncubation::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;

  // Taking an egg: each egg on its own, the last one under the finger is held.
  for (std::size_t k = 0; k < beltEggs.size(); ++k) {
    // An egg gone into the machine is not there to take.
    if (beltEggs[k]->getBoundingBox().containsPoint(location) && beltEggs[k]->isVisible() &&
        eggArrived && light->isVisible()) {
      click();
      // The hand goes on gliding to the machine while the egg is carried.
      heldEgg = static_cast<std::int32_t>(k + 1);
      eggTaken[k] = true;
    }
  }

  // Switching the light on.
  const eng::Vec2 onMachine = machine->convertToNodeSpace(location);
  if (keyTouched(offButton, onMachine) && eggArrived) {
    click();
    light->setVisible(true);
    showEggToMachine();
  }

  // Hatching the egg that is in the machine.
  for (std::size_t k = 0; k < chicks.size(); ++k) {
    if (keyTouched(onButton, onMachine) && light->isVisible() &&
        hatchStep == static_cast<std::int32_t>(k + 1) && timerDone != 0) {
      hatch(k);
      break;
    }
  }

  if (nextButtonHit(location) && finished) {
    click();
    goToNext();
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
  machine->runAction(eng::seq(eng::delayTime(1), eng::moveTo(8, kMachineRisen)));
  chain->runAction(eng::scaleTo(8, 1, 1));
  timerDone = 0;
  finished = true;
  // The pulse started when the last egg went in keeps running under this one.
  nextButton->setVisible(true);
  startNextButtonPulse();
  celebrate();
}

void HenEggsIncubation::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  for (std::size_t k = 0; k < beltEggs.size(); ++k) {
    if (heldEgg != static_cast<std::int32_t>(k + 1)) continue;
    eng::Sprite* egg = beltEggs[k];
    egg->setPosition(location);
    carried.lift(egg, kCarriedZ);
    // In on contact, while the finger is still down.
    if (egg->getBoundingBox().intersectsRect(machine->getBoundingBox())) {
      carried.putBack(egg);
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

void HenEggsIncubation::onTouchEnded(const eng::Touch&) {
  if (heldEgg < 1 || heldEgg > static_cast<std::int32_t>(beltEggs.size())) return;
  // Let go short of the machine: no longer held, on top and within reach
  // where it lies, and the hand glides from there again.
  eng::Sprite* egg = beltEggs[static_cast<std::size_t>(heldEgg - 1)];
  if (carried.lifted(egg)) carried.letGoShort(egg, {0, 0, visibleSize.width, visibleSize.height});
  showEggToMachine();
  heldEgg = 0;
}
