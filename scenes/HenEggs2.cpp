#include "scenes/HenEggs2.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "scenes/frame/SceneFactory.h"

namespace {
// Carried or lying where it was let go, an egg is drawn over the whole yard
// and the basket; only the hand pointing at it (z 6) and the sparkle are
// drawn over it.
constexpr int kCarriedZ = 5;
// The farm hand's tilt while it glides, as when it points.
constexpr float kHandTilt = -31.0f;
// Units a second the gliding hand covers, and its shortest glide.
constexpr float kGlideSpeed = 450.0f;
constexpr double kShortestGlide = 0.6;
}  // namespace

// One row per egg to gather, left to right: where it lies and where it snaps
// in the basket.
struct HenEggs2::EggRow {
  eng::Sprite* HenEggs2::*member;
  const char* name;
  const char* image;
  eng::Vec2 lying;
  eng::Vec2 slot;
  bool celebrates;
};

// clang-format off
const HenEggs2::EggRow HenEggs2::kEggRows[8] = {
    // member                name          image             lying                     slot                      celebrates
    {&HenEggs2::gatherEgg1, "gatherEgg1", "Henseen1/1.png", {256.42398f, 186.22011f}, {208.3341f, 141.29398f},  true},
    {&HenEggs2::gatherEgg2, "gatherEgg2", "Henseen1/1.png", {282.57813f, 181.22835f}, {223.5204f, 150.2792f},   true},
    {&HenEggs2::gatherEgg3, "gatherEgg3", "Henseen1/2.png", {423.47314f, 182.22675f}, {215.5204f, 147.2792f},   true},
    // The fourth egg goes in quietly.
    {&HenEggs2::gatherEgg4, "gatherEgg4", "Henseen1/2.png", {452.1584f, 180.23001f},  {177.96156f, 148.28247f}, false},
    {&HenEggs2::gatherEgg5, "gatherEgg5", "Henseen1/3.png", {582.0855f, 185.22177f},  {191.46046f, 163.25784f}, true},
    {&HenEggs2::gatherEgg6, "gatherEgg6", "Henseen1/3.png", {611.61456f, 182.22668f}, {162.7753f, 156.26932f},  true},
    {&HenEggs2::gatherEgg7, "gatherEgg7", "Henseen1/4.png", {742.3853f, 182.22672f},  {145.05797f, 154.2726f},  true},
    {&HenEggs2::gatherEgg8, "gatherEgg8", "Henseen1/4.png", {769.3831f, 180.22997f},  {150.1201f, 155.27095f},  true},
};
// clang-format on

std::unique_ptr<eng::Scene> HenEggs2::createScene(const eng::SceneContext& context) {
  return scenes::createScene<HenEggs2>(context);
}

bool HenEggs2::init() {
  if (!preamble()) return false;

  createFlowerShine();
  createFarmyard();
  for (const EggRow& egg : kEggRows) {
    this->*egg.member = place(eng::Sprite::create(egg.image), egg.name, egg.lying, 0);
  }
  createBasket();
  createNestEggs();

  character = place(eng::Sprite::create("Henseen1/characters/Cr.png"), "character",
                    {135.83289f, 206.66013f}, 0);
  // The face parts behind her show through her eye holes.
  const eng::Vec2 eyes{84.36828f, 320.473f};
  eyeBall =
      place(eng::Sprite::create("Henseen1/characters/eyeBall.png"), "eyeBall", eyes, -1, character);
  lens = place(eng::Sprite::create("Henseen1/characters/lense.png"), "lens", eyes, -1, character);
  closedEyes = place(eng::Sprite::create("Henseen1/characters/closeEyes.png"), "closedEyes", eyes,
                     -1, character);
  closedEyes->runAction(eng::fadeOut(0));
  closedEyes->runAction(eng::repeatForever(
      eng::seq(eng::fadeIn(0), eng::delayTime(0.3), eng::fadeOut(0), eng::delayTime(1.5))));
  glasses =
      place(eng::Sprite::create("Henseen1/characters/glases.png"), "glasses", eyes, 0, character);
  lips = place(eng::Sprite::create("Henseen1/characters/lips.png"), "lips", {82.68098f, 289.52386f},
               0, character);

  createHand({259, 282});
  createNextButton();
  createHens();
  showEggToBasket(1);
  return true;
}

bool HenEggs2::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;

  // Only the next egg in order can be taken; it moves with the first drag.
  for (int k = 1; k <= 8; ++k) {
    const EggRow& egg = kEggRows[k - 1];
    const bool itsTurn = k == 1 ? gatheredCount <= 0 : gatheredCount == k - 1;
    if (!itsTurn || !(this->*egg.member)->getBoundingBox().containsPoint(location)) continue;
    click();
    heldEgg = k;
    break;
  }

  if (nextButtonHit(location)) {
    click();
    goToNext();
  }
  return true;
}

void HenEggs2::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  for (int k = 1; k <= 8; ++k) {
    if (heldEgg != k) continue;
    const EggRow& row = kEggRows[k - 1];
    eng::Sprite* egg = this->*row.member;
    egg->setPosition(location);
    carried.lift(egg, kCarriedZ);
    // It lands on contact, finger still down; the rest of the drag moves nothing.
    if (!egg->getBoundingBox().intersectsRect(basket->getBoundingBox())) continue;
    carried.putBack(egg);  // behind the basket's front, as the others
    heldEgg = kNoEgg;
    gatheredCount = k;
    egg->setPosition(row.slot);
    if (k < 8) {
      showEggToBasket(k + 1);
      if (row.celebrates) celebrate();
    } else {
      hand->stopAllActions();
      hand->setVisible(false);
      celebrate();
      showNextButton();
    }
  }
}

void HenEggs2::showEggToBasket(int k) {
  // The hand is placed by its centre; its fingertip runs from the egg's
  // middle (clear of the next egg, drawn over its right side) to the basket's:
  // a finger let go a finger's width from there still has the egg on the
  // basket, whatever its slot.
  const eng::Vec2 tipToHand = eng::Vec2{} - scenes::fingertip(handArt, {}, kHandTilt);
  const eng::Vec2 from = (this->*kEggRows[k - 1].member)->getPosition();
  const eng::Vec2 to = basket->getPosition();
  const float length = std::hypot(to.x - from.x, to.y - from.y);
  hand->setRotation(kHandTilt);
  glideHand(from + tipToHand, to + tipToHand,
            std::max(kShortestGlide, static_cast<double>(length / kGlideSpeed)));
}

void HenEggs2::onTouchEnded(const eng::Touch&) {
  if (heldEgg < 1 || heldEgg > 8) return;
  // Let go short of the basket: it stays on top, within reach, and the hand
  // glides from where it lies.
  eng::Sprite* egg = this->*kEggRows[heldEgg - 1].member;
  if (carried.lifted(egg)) {
    carried.letGoShort(egg, {0, 0, visibleSize.width, visibleSize.height});
    showEggToBasket(heldEgg);
  }
  heldEgg = kNoEgg;
}
