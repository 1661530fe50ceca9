// A small scene drawn headless through the real scene graph and written as a
// PNG beside the test binary: rotation, scale, opacity, nesting and a particle
// burst, each checked where the eye would check it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/Globals.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/Offscreen.h"
#include "tests/platform/DrawHelpers.h"

namespace {

using Paint = std::function<eng::Color4B(int x, int y, int w, int h)>;

std::shared_ptr<eng::Texture> paintTexture(int w, int h, const Paint& paint) {
  return testdraw::paintedTexture("demo", w, h, [&](int x, int y) { return paint(x, y, w, h); });
}

Paint solid(eng::Color4B c) {
  return [c](int, int, int, int) { return c; };
}

Paint disc(eng::Color4B c) {
  return [c](int x, int y, int w, int h) {
    const double dx = (x + 0.5) / w * 2 - 1;
    const double dy = (y + 0.5) / h * 2 - 1;
    return dx * dx + dy * dy <= 1 ? c : eng::Color4B{0, 0, 0, 0};
  };
}

eng::Sprite* addSprite(eng::Node& parent, std::shared_ptr<eng::Texture> tex, eng::Vec2 at,
                       const char* name) {
  auto s = std::make_unique<eng::Sprite>();
  const eng::Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->setTexture(std::move(tex), r);
  s->setPosition(at);
  return parent.addChild(std::move(s), 0, name);
}

constexpr eng::Color4B kSky{130, 200, 240, 255};
constexpr eng::Color4B kGrass{110, 190, 90, 255};
constexpr eng::Color4B kYellow{250, 210, 60, 255};
constexpr eng::Color4B kPlankBlue{40, 80, 200, 255};
constexpr eng::Color4B kOrange{240, 140, 30, 255};
constexpr eng::Color4B kPurple{150, 80, 170, 255};

class DemoLayout : public ::testing::Test {
 protected:
  void TearDown() override { eng::resetGlobals(); }

  // Design point to the 960 × 640 screenshot's pixel.
  eng::Color4B at(float x, float y) const {
    return shot_.pixel(static_cast<int>(x), static_cast<int>(640 - y));
  }

  platform::Offscreen shot_{960, 640};
};

TEST_F(DemoLayout, ScreenshotShowsTransformsAsDesigned) {
  auto& manager = eng::SceneManager::instance();
  manager.reset();
  auto scene = eng::Scene::create(eng::SceneManager::instance().context());

  // Sky over grass, from one texture: its top rows are the top of the screen.
  auto* ground =
      addSprite(*scene, testdraw::twoToneTexture(kSky, kGrass, 960, 640), {480, 320}, "ground");
  ground->setLocalZOrder(-1);

  // A plank turned 90°: positive turns clockwise, so its right (blue) end points down.
  auto* plank = addSprite(
      *scene,
      paintTexture(200, 40,
                   [](int x, int, int w, int) { return x < w / 2 ? kYellow : kPlankBlue; }),
      {480, 420}, "plank");
  plank->setRotation(90);
  // The same plank at 30°, for the eye.
  addSprite(*scene,
            paintTexture(200, 40,
                         [](int x, int, int w, int) { return x < w / 2 ? kYellow : kPlankBlue; }),
            {200, 200}, "tiltedPlank")
      ->setRotation(30);

  auto* box = addSprite(*scene, paintTexture(40, 40, solid(testdraw::kGreen)), {150, 450}, "box");
  box->setScale(2.5f);  // 100 × 100 on screen

  auto* sun = addSprite(*scene, paintTexture(120, 120, disc(testdraw::kWhite)), {820, 560}, "sun");
  sun->setOpacity(128);

  // A child at its parent's top right corner follows the parent's 45° turn.
  auto* parent = addSprite(*scene, paintTexture(120, 120, solid(kPurple)), {700, 300}, "parent");
  parent->setRotation(45);
  addSprite(*parent, paintTexture(30, 30, solid(kOrange)), {120, 120}, "child");

  eng::ParticleConfig burst;
  burst.maxParticles = 80;
  burst.duration = 0.1;
  burst.emissionRate = 800;
  burst.life = 1.2;
  burst.lifeVar = 0.2;
  burst.angle = 90;
  burst.angleVar = 180;
  burst.speed = 160;
  burst.speedVar = 40;
  burst.gravityY = -120;
  burst.startSize = 28;
  burst.endSize = 10;
  burst.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  burst.endColor = {1.0f, 0.4f, 0.1f, 0.2f};
  burst.additive = true;
  auto* sparkles = scene->addChild(std::make_unique<eng::ParticleSystem>(burst), 1, "sparkles");
  sparkles->setPosition(480, 140);

  manager.runWithScene(std::move(scene));
  for (int i = 0; i < 24; ++i) manager.frame(1.0 / 60.0);
  ASSERT_GT(sparkles->getParticleCount(), 40u);
  shot_.render(manager.drawList());
  ASSERT_TRUE(shot_.savePng(BW_DEMO_SHOT));

  // Orientation: sky on top, grass below.
  EXPECT_EQ(at(20, 620), kSky);
  EXPECT_EQ(at(20, 20), kGrass);
  // Clockwise: the plank's yellow left end is now up, its blue right end down.
  EXPECT_EQ(at(480, 500), kYellow);
  EXPECT_EQ(at(480, 340), kPlankBlue);
  EXPECT_EQ(at(400, 420), kSky);  // no longer lying across
  // Scale about the anchor: 2.5 × 40 = 100 units around (150, 450).
  EXPECT_EQ(at(102, 450), testdraw::kGreen);
  EXPECT_EQ(at(198, 498), testdraw::kGreen);
  EXPECT_EQ(at(96, 450), kSky);
  EXPECT_EQ(at(204, 450), kSky);
  // Half opacity: halfway between the sky and white.
  EXPECT_TRUE(testdraw::near(at(820, 560), {193, 228, 248, 255}, 2)) << at(820, 560);
  // Nesting: the corner (60, 60) from the parent's centre turns to (60√2, 0).
  const float reach = 60.0f * std::sqrt(2.0f);
  EXPECT_EQ(at(700 + reach, 300), kOrange);
  EXPECT_EQ(at(760, 360), kSky);  // where the corner was before the turn
  EXPECT_EQ(at(700, 300), kPurple);
  // The burst adds light around its origin.
  int brighter = 0;
  for (int y = 40; y < 260; y += 2) {
    for (int x = 300; x < 660; x += 2) {
      const eng::Color4B c = at(static_cast<float>(x), static_cast<float>(y));
      if (c.r > kGrass.r + 40 && c.r != kYellow.r) ++brighter;
    }
  }
  EXPECT_GT(brighter, 200);
}

}  // namespace
