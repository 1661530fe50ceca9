// A frame drawn only where it changed is the frame drawn whole. The rules of
// the damage on small frames of their own, then the whole circuit: every
// frame drawn by its damage on one software target, and every 30th frame
// also drawn whole on another, the two compared pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/FrameDamage.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/platform/DrawHelpers.h"

namespace {

constexpr int kW = 960;
constexpr int kH = 640;

platform::DrawnQuad quad(float x, float y, float w, float h, std::uint64_t texture = 1,
                         bool clipExact = true) {
  platform::DrawnQuad q;
  q.texture = texture;
  const SDL_Color white{255, 255, 255, 255};
  q.corners[0] = {{x, y + h}, white, {0, 1}};
  q.corners[1] = {{x + w, y + h}, white, {1, 1}};
  q.corners[2] = {{x + w, y}, white, {1, 0}};
  q.corners[3] = {{x, y}, white, {0, 0}};
  q.bounds = platform::quadBounds(q.corners, kW, kH);
  q.clipExact = clipExact;
  return q;
}

bool covers(const std::vector<SDL_Rect>& regions, const SDL_Rect& box) {
  // Every pixel of the box lies in some region.
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool in = false;
      for (const SDL_Rect& r : regions)
        in |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      if (!in) return false;
    }
  return true;
}

long long areaOf(const std::vector<SDL_Rect>& regions) {
  long long a = 0;
  for (const SDL_Rect& r : regions) a += static_cast<long long>(r.w) * r.h;
  return a;
}

TEST(FrameDamage, AStillFrameHasNoDamage) {
  const std::vector<platform::DrawnQuad> frame{quad(0, 0, 960, 640, 1, false),
                                               quad(100, 100, 50, 50, 2)};
  EXPECT_TRUE(platform::damagedRegions(frame, frame, kW, kH).empty());
}

TEST(FrameDamage, WhatMovedAppearedOrVanishedIsDamagedWhereItWasAndIs) {
  const auto background = quad(0, 0, 960, 640, 1);
  const auto button = quad(100, 100, 80, 80, 2);
  const auto movedButton = quad(110, 100, 80, 80, 2);
  const auto hand = quad(600, 300, 60, 60, 3);
  struct Case {
    const char* what;
    std::vector<platform::DrawnQuad> before, now;
    std::vector<SDL_Rect> mustCover;
  };
  const Case cases[] = {
      {"moved",
       {background, button, hand},
       {background, movedButton, hand},
       {button.bounds, movedButton.bounds}},
      {"appeared", {background, button}, {background, button, hand}, {hand.bounds}},
      {"vanished", {background, button, hand}, {background, hand}, {button.bounds}},
      {"two changes far apart",
       {background, button, hand},
       {background, movedButton, quad(600, 310, 60, 60, 3)},
       {button.bounds, movedButton.bounds, hand.bounds}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto regions = platform::damagedRegions(c.before, c.now, kW, kH);
    ASSERT_FALSE(regions.empty());
    for (const SDL_Rect& box : c.mustCover) EXPECT_TRUE(covers(regions, box));
    // Only around the change: far less than the frame.
    EXPECT_LT(areaOf(regions), kW * kH / 10);
  }
}

// Two overlapping pictures that trade places in the drawing order change the
// pixels where they overlap, though neither moved.
TEST(FrameDamage, PicturesThatSwapTheirOrderAreDamaged) {
  const auto background = quad(0, 0, 960, 640, 1);
  const auto cow = quad(100, 100, 200, 200, 2);
  const auto bucket = quad(250, 250, 100, 100, 3);
  const auto regions =
      platform::damagedRegions({background, cow, bucket}, {background, bucket, cow}, kW, kH);
  ASSERT_FALSE(regions.empty());
  EXPECT_TRUE(covers(regions, {250, 250, 50, 50}));  // where they overlap
}

// A scaled copy that a redrawn rectangle would cut is taken in whole.
TEST(FrameDamage, ARectangleThatCutsAScaledCopyGrowsToHoldIt) {
  const auto scaledBackground = quad(0, 0, 960, 640, 1, false);
  const auto scaledTree = quad(380, 100, 200, 300, 2, false);
  const auto bird = quad(360, 120, 40, 40, 3);
  const auto movedBird = quad(362, 120, 40, 40, 3);
  const auto regions = platform::damagedRegions({scaledBackground, scaledTree, bird},
                                                {scaledBackground, scaledTree, movedBird}, kW, kH);
  // The background would be cut too: the whole frame.
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(areaOf(regions), kW * kH);

  const auto exactBackground = quad(0, 0, 960, 640, 1, true);
  const auto grown = platform::damagedRegions({exactBackground, scaledTree, bird},
                                              {exactBackground, scaledTree, movedBird}, kW, kH);
  EXPECT_TRUE(covers(grown, scaledTree.bounds));
  EXPECT_LT(areaOf(grown), kW * kH / 4);
}

TEST(FrameDamage, ALargeChangeIsDrawnWhole) {
  const auto regions =
      platform::damagedRegions({quad(0, 0, 900, 600, 1)}, {quad(10, 0, 900, 600, 1)}, kW, kH);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(areaOf(regions), kW * kH);
}

TEST(FrameDamage, ManyScatteredChangesAreMergedIntoFewRectangles) {
  std::vector<platform::DrawnQuad> before, now;
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>((i * 97) % 900);
    const float y = static_cast<float>((i * 61) % 600);
    before.push_back(quad(x, y, 8, 8, 5));
    now.push_back(quad(x + 1, y, 8, 8, 5));
  }
  const auto regions = platform::damagedRegions(before, now, kW, kH);
  EXPECT_LE(regions.size(), platform::kMaxDamagedRegions);
  for (const auto& q : before) EXPECT_TRUE(covers(regions, q.bounds));
  for (const auto& q : now) EXPECT_TRUE(covers(regions, q.bounds));
}

// A burst of a thousand sparkles is gathered quickly into a few rectangles
// that still hold every one of them.
TEST(FrameDamage, ABurstOfSparklesIsGatheredIntoFewRectangles) {
  std::vector<platform::DrawnQuad> before, now;
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>((i * 7919) % 940);
    const float y = static_cast<float>((i * 104729) % 620);
    before.push_back(quad(x, y, 6, 6, 9));
    now.push_back(quad(x + 2, y + 1, 6, 6, 9));
  }
  const auto regions = platform::damagedRegions(before, now, kW, kH);
  EXPECT_LE(regions.size(), platform::kMaxDamagedRegions);
  for (const auto& q : now) EXPECT_TRUE(covers(regions, q.bounds));
}

struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> renderer;
  Target() {
    // The window surface's layout under X.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<platform::SdlRenderer>(sdl);
  }
  ~Target() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  const std::uint32_t* pixels() const { return static_cast<const std::uint32_t*>(surface->pixels); }
};

// A dialog's shade is a small picture of one colour stretched over the
// screen: a rectangle that cuts it draws it just as the whole frame does, so a
// change beneath it stays small. A stretched picture of many colours is cut by
// no rectangle: the frame is drawn whole.
TEST(DamagedFrames, AStretchedShadeOfOneColourKeepsTheDamageSmall) {
  // The background at its own size; the stretched pictures are a quarter of it.
  auto ramp = [](int x, int y) {
    return eng::Color4B{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255};
  };
  const auto background = testdraw::paintedTexture("ramp", 960, 640, ramp);
  const auto stretched = testdraw::paintedTexture("small ramp", 240, 160, ramp);
  const auto shade = testdraw::solidTexture({0, 0, 0, 255}, 4, 4);
  const auto bird = testdraw::twoToneTexture(testdraw::kRed, testdraw::kBlue, 40, 40);
  struct Case {
    const char* what;
    const eng::Texture* over;  // stretched over the whole frame
    bool small;
  };
  const Case cases[] = {{"a shade", shade.get(), true}, {"a picture", stretched.get(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target damaged;
    Target whole;
    for (int frame = 0; frame < 6; ++frame) {
      eng::DrawList list;
      testdraw::addRect(list, background.get(), {0, 0, 960, 640});
      testdraw::addRect(list, bird.get(), {300.0f + 7.5f * static_cast<float>(frame), 200, 40, 40});
      testdraw::addRect(list, c.over, {0, 0, 960, 640}, eng::BlendMode::Alpha,
                        {255, 255, 255, 140});
      damaged.renderer->renderChanged({&list}, {960, 640});
      const long long drawn = damaged.renderer->stats().pixelsDrawn;
      whole.renderer->render(list, {960, 640});
      SDL_RenderFlush(damaged.sdl);
      SDL_RenderFlush(whole.sdl);
      long differing = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(kW) * kH; ++i)
        differing += damaged.pixels()[i] != whole.pixels()[i];
      EXPECT_EQ(differing, 0) << "frame " << frame;
      if (frame == 0) continue;  // the first is drawn whole
      if (c.small) {
        EXPECT_LT(drawn, kW * kH / 20) << "frame " << frame;
      } else {
        EXPECT_EQ(drawn, kW * kH) << "frame " << frame;
      }
    }
  }
}

TEST(DamagedFrames, TheCircuitDrawnByItsDamageIsTheCircuitDrawnWhole) {
  std::ifstream script(BW_CIRCUIT_SCRIPT);
  ASSERT_TRUE(script) << BW_CIRCUIT_SCRIPT;
  eng::Assets::setRoot(BW_TEST_ASSET_DIR);
  eng::seedRandom(7);
  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());

  int compared = 0;
  long frame = 0;
  long long drawnPixels = 0;
  long wholeFrames = 0;
  {
    Target damaged;
    Target whole;
    ASSERT_NE(damaged.sdl, nullptr) << SDL_GetError();
    ASSERT_NE(whole.sdl, nullptr) << SDL_GetError();
    platform::HeadlessOptions options;
    options.shotsDir = BW_DAMAGE_OUT "/circuit-shots";
    options.onFrame = [&] {
      auto& manager = eng::SceneManager::instance();
      damaged.renderer->renderChanged({&manager.drawList()}, manager.getVisibleSize());
      drawnPixels += damaged.renderer->stats().pixelsDrawn;
      wholeFrames += damaged.renderer->stats().pixelsDrawn == kW * kH;
      if (++frame % 30 != 0) return true;
      whole.renderer->render(manager.drawList(), manager.getVisibleSize());
      SDL_RenderFlush(damaged.sdl);
      SDL_RenderFlush(whole.sdl);
      long differing = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(kW) * kH; ++i)
        differing += damaged.pixels()[i] != whole.pixels()[i];
      ++compared;
      eng::Scene* s = manager.getRunningScene();
      EXPECT_EQ(differing, 0) << "frame " << frame << " of " << (s ? s->getName() : "?");
      if (differing > 0 && compared < 1000) {
        SDL_SaveBMP(damaged.surface, BW_DAMAGE_OUT "/damaged-differs.bmp");
        SDL_SaveBMP(whole.surface, BW_DAMAGE_OUT "/whole-differs.bmp");
      }
      return true;
    };
    EXPECT_EQ(platform::runHeadless(options, *app, &script), 0);
    eng::SceneManager::instance().reset();  // its textures go before the renderers
  }
  std::printf(
      "%d frames compared of %ld; drawn: %.1f%% of the pixels of drawing every frame "
      "whole, %ld frames whole\n",
      compared, frame,
      100.0 * static_cast<double>(drawnPixels) / (static_cast<double>(frame) * kW * kH),
      wholeFrames);
  EXPECT_GT(compared, 100);
}

}  // namespace
