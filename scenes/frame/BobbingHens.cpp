/*
 * Places the hen yard's sprites, keeping each in a member, and starts the hens' endless bobbing,
 * which then runs as actions with no per-frame code. The pieces share one layer and most sit at z
 * 0, so the order in which a scene calls the create methods decides what covers what.
 */
#include "scenes/frame/BobbingHens.h"

#include <string>

#include "engine/actions/Actions.h"

namespace scenes {

namespace {

// Each hen sits on its nest egg, a little above its centre.
constexpr eng::Vec2 kHenPlaces[] = {
    {270.82214f, 340.4401f},
    {436.18402f, 346.43027f},
    {597.3275f, 338.44342f},
    {743.28467f, 344.43356f},
};

}  // namespace

void BobbingHensLayer::henScaling(eng::Sprite* hen, double x, double y) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  // Both targets are absolute, so the bob never drifts: a hen placed at y 340.4 swings between
  // 339.4 and 344.4. Only the first sink is 1 unit; later ones start from the top and cover 5.
  hen->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(1, {fx, fy - 1}), eng::delayTime(1), eng::moveTo(1, {fx, fy + 4}))));
}

void BobbingHensLayer::createFarmyard() {
  sky = place(eng::Sprite::create("Henseen1/sky.png"), "sky", {479.99994f, 447.78998f}, 0);
  cloud1 = place(eng::Sprite::create("Henseen1/cloud.png"), "cloud1", {448.78366f, 545.6291f}, 0);
  cloud2 = place(eng::Sprite::create("Henseen1/cloud.png"), "cloud2", {22.72385f, 615.5141f}, 0);
  cloud3 = place(eng::Sprite::create("Henseen1/cloud.png"), "cloud3", {850.37683f, 619.5074f}, 0);
  // Added last at the shared z 0, so it is drawn over the sky and clouds.
  background = place(eng::Sprite::create("Henseen1/bg.png"), "background",
                     {visibleSize.width / 2, visibleSize.height / 2}, 0);
}

void BobbingHensLayer::createBasket() {
  basket = place(eng::Sprite::create("Henseen1/baskit.png"), "basket", {170.36835f, 121.32683f}, 1);
}

void BobbingHensLayer::createNestEggs() {
  egg1 = place(eng::Sprite::create("Henseen1/egg1.png"), "egg1", {268.29114f, 300.5058f}, 0);
  egg2 = place(eng::Sprite::create("Henseen1/egg2.png"), "egg2", {433.65298f, 302.5025f}, 0);
  egg3 = place(eng::Sprite::create("Henseen1/egg3.png"), "egg3", {593.1091f, 299.50742f}, 0);
  egg4 = place(eng::Sprite::create("Henseen1/egg4.png"), "egg4", {743.2846f, 307.4943f}, 0);
}

void BobbingHensLayer::createHens() {
  hens.reserve(100);
  for (const eng::Vec2 at : kHenPlaces) {
    // Named before the push, so size() is still this hen's own index: the first becomes hens[0].
    const std::string name = "hens[" + std::to_string(hens.size()) + "]";
    eng::Sprite* hen = place(eng::Sprite::create("Henseen1/hen.png"), name, at, 0);
    hens.push_back(hen);
    henScaling(hen, at.x, at.y);
  }
}

}  // namespace scenes
