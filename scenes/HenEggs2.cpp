#include "scenes/HenEggs2.h"

#include "engine/actions/Actions.h"
#include "scenes/HenEggsIncubation.h"
#include "scenes/frame/SceneFactory.h"

using namespace eng;

// One row per egg to gather, left to right: where it lies, where it snaps in
// the basket, and where the hand points while it is held and once it is in.
struct HenEggs2::EggRow {
  Sprite* HenEggs2::*member;
  const char* name;
  const char* image;
  Vec2 lying;
  Vec2 slot;
  Vec2 holdHint;
  Vec2 nextHint;  // unused for the last egg: the hand goes away
  bool celebrates;
};

// clang-format off
const HenEggs2::EggRow HenEggs2::kEggRows[8] = {
    // member                name          image             lying                     slot                      hold hint   next hint   celebrates
    {&HenEggs2::gatherEgg1, "gatherEgg1", "Henseen1/1.png", {256.42398f, 186.22011f}, {208.3341f, 141.29398f},  {208, 200}, {282, 246}, true},
    {&HenEggs2::gatherEgg2, "gatherEgg2", "Henseen1/1.png", {282.57813f, 181.22835f}, {223.5204f, 150.2792f},   {223, 200}, {423, 246}, true},
    {&HenEggs2::gatherEgg3, "gatherEgg3", "Henseen1/2.png", {423.47314f, 182.22675f}, {215.5204f, 147.2792f},   {215, 197}, {452, 246}, true},
    // The fourth egg goes in quietly.
    {&HenEggs2::gatherEgg4, "gatherEgg4", "Henseen1/2.png", {452.1584f, 180.23001f},  {177.96156f, 148.28247f}, {177, 198}, {582, 246}, false},
    {&HenEggs2::gatherEgg5, "gatherEgg5", "Henseen1/3.png", {582.0855f, 185.22177f},  {191.46046f, 163.25784f}, {191, 200}, {612, 246}, true},
    {&HenEggs2::gatherEgg6, "gatherEgg6", "Henseen1/3.png", {611.61456f, 182.22668f}, {162.7753f, 156.26932f},  {162, 205}, {742, 246}, true},
    {&HenEggs2::gatherEgg7, "gatherEgg7", "Henseen1/4.png", {742.3853f, 182.22672f},  {145.05797f, 154.2726f},  {145, 205}, {769, 246}, true},
    {&HenEggs2::gatherEgg8, "gatherEgg8", "Henseen1/4.png", {769.3831f, 180.22997f},  {150.1201f, 155.27095f},  {150, 205}, {},         true},
};
// clang-format on

std::unique_ptr<Scene> HenEggs2::createScene() {
  return scenes::createScene<HenEggs2>();
}

bool HenEggs2::init() {
  if (!preamble(Banner::Show)) return false;

  createFlowerShine();
  createFarmyard();
  for (const EggRow& egg : kEggRows) {
    this->*egg.member = place(Sprite::create(egg.image), egg.name, egg.lying, 0);
  }
  createBasket();
  createNestEggs();

  character =
      place(Sprite::create("Henseen1/characters/Cr.png"), "character", {135.83289f, 206.66013f}, 0);
  // The face parts behind her show through her eye holes.
  const Vec2 eyes{84.36828f, 320.473f};
  eyeBall =
      place(Sprite::create("Henseen1/characters/eyeBall.png"), "eyeBall", eyes, -1, character);
  lens = place(Sprite::create("Henseen1/characters/lense.png"), "lens", eyes, -1, character);
  closedEyes =
      place(Sprite::create("Henseen1/characters/closeEyes.png"), "closedEyes", eyes, -1, character);
  closedEyes->runAction(fadeOut(0));
  closedEyes->runAction(repeatForever(seq(fadeIn(0), delayTime(0.3), fadeOut(0), delayTime(1.5))));
  glasses = place(Sprite::create("Henseen1/characters/glases.png"), "glasses", eyes, 0, character);
  lips = place(Sprite::create("Henseen1/characters/lips.png"), "lips", {82.68098f, 289.52386f}, 0,
               character);

  createHand({259, 282});
  createNextButton();
  createHens();
  return true;
}

bool HenEggs2::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);

  // Only the next egg in order can be taken; it moves with the first drag.
  for (int k = 1; k <= 8; ++k) {
    const EggRow& egg = kEggRows[k - 1];
    const bool itsTurn = k == 1 ? gatheredCount <= 0 : gatheredCount == k - 1;
    if (!itsTurn || !(this->*egg.member)->getBoundingBox().containsPoint(location)) continue;
    click();
    heldEgg = k;
    pointHand(egg.holdHint);
    break;
  }

  if (nextButtonHit(location)) {
    click();
    goTo<HenEggsIncubation>();
  }
  return true;
}

void HenEggs2::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  for (int k = 1; k <= 8; ++k) {
    if (heldEgg != k) continue;
    const EggRow& row = kEggRows[k - 1];
    Sprite* egg = this->*row.member;
    egg->setPosition(location);
    egg->setLocalZOrder(20);
    // It lands on contact, finger still down; the rest of the drag moves nothing.
    if (!egg->getBoundingBox().intersectsRect(basket->getBoundingBox())) continue;
    egg->setLocalZOrder(0);
    heldEgg = kNoEgg;
    gatheredCount = k;
    egg->setPosition(row.slot);
    if (k < 8) {
      pointHand(row.nextHint);
      if (row.celebrates) celebrate();
    } else {
      hand->setVisible(false);
      celebrate();
      showNextButton();
    }
  }
}

// The hand moves in its own next step, as every hint of the circuit does. A
// pick-up and the last drop can come in one frame: the hand then stays away.
void HenEggs2::pointHand(Vec2 place) {
  hand->runAction(callFunc([this, place] {
    if (gatheredCount < 8) moveHand(place);
  }));
}

void HenEggs2::onTouchEnded(const Touch&) {
  if (heldEgg < 1 || heldEgg > 8) return;
  // Let go short of the basket: the hand shows the egg where it lies.
  const Sprite* egg = this->*kEggRows[heldEgg - 1].member;
  pointHand(egg->getPosition() + Vec2{0, 75});
  heldEgg = kNoEgg;
}
