// The renderer, seen through its pixels on the offscreen target.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Affine.h"
#include "platform/headless/Offscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/platform/DrawHelpers.h"

namespace {

using testdraw::addRect;
using testdraw::kBlue;
using testdraw::kGreen;
using testdraw::kRed;
using testdraw::kWhite;
using testdraw::near;
using testdraw::solidTexture;

const eng::Color4B kClear{platform::SdlRenderer::kClearColor.r,
                          platform::SdlRenderer::kClearColor.g,
                          platform::SdlRenderer::kClearColor.b, 255};

TEST(SdlRenderer, EmptyListClearsToTheNeutralColour) {
  platform::Offscreen target(64, 48);
  eng::DrawList list;
  target.render(list);
  for (int y = 0; y < 48; y += 7) {
    for (int x = 0; x < 64; x += 7) EXPECT_EQ(target.pixel(x, y), kClear) << x << "," << y;
  }
  EXPECT_EQ(target.renderer().stats().geometryCalls, 0);
}

struct PlacementCase {
  int width;
  int height;
  // Where design rect (100, 100, 50, 40) must land, in output pixels (origin top left).
  int left, top, right, bottom;
};

class SdlRendererPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SdlRendererPlacement, DesignRectLandsOnStretchedPixels) {
  const PlacementCase c = GetParam();
  platform::Offscreen target(c.width, c.height);
  auto red = solidTexture(kRed);
  eng::DrawList list;
  addRect(list, red.get(), {100, 100, 50, 40});
  target.render(list, {960, 640});

  // Inside, one pixel in from every edge, is red; one pixel out is clear.
  EXPECT_EQ(target.pixel(c.left + 1, c.top + 1), kRed);
  EXPECT_EQ(target.pixel(c.right - 2, c.bottom - 2), kRed);
  EXPECT_EQ(target.pixel((c.left + c.right) / 2, (c.top + c.bottom) / 2), kRed);
  EXPECT_EQ(target.pixel(c.left - 2, (c.top + c.bottom) / 2), kClear);
  EXPECT_EQ(target.pixel(c.right + 1, (c.top + c.bottom) / 2), kClear);
  EXPECT_EQ(target.pixel((c.left + c.right) / 2, c.top - 2), kClear);
  EXPECT_EQ(target.pixel((c.left + c.right) / 2, c.bottom + 1), kClear);

  // The red area is the stretched rectangle's area, to within its outline.
  int redPixels = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) redPixels += target.pixel(x, y) == kRed;
  }
  const int w = c.right - c.left;
  const int h = c.bottom - c.top;
  EXPECT_NEAR(redPixels, w * h, w + h + 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlRendererPlacement,
                         ::testing::Values(
                             // x · W / 960 and (640 − y) · H / 640
                             PlacementCase{960, 640, 100, 500, 150, 540},  // one pixel per unit
                             PlacementCase{480, 640, 50, 500, 75, 540},    // squeezed sideways only
                             PlacementCase{1920, 1280, 200, 1000, 300, 1080},  // doubled
                             PlacementCase{960, 320, 100, 250, 150,
                                           270}),  // squeezed vertically only
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

TEST(SdlRenderer, DesignYGrowsUpAndTheTextureTopRowIsOnTop) {
  platform::Offscreen target(960, 640);
  // Red over blue in the texture's rows.
  auto tone = testdraw::twoToneTexture(kRed, kBlue);
  eng::DrawList list;
  addRect(list, tone.get(), {0, 0, 100, 100});  // bottom left of the design area
  target.render(list);
  // The quad sits at the bottom of the output; its upper half is red.
  EXPECT_EQ(target.pixel(50, 639 - 75), kRed);
  EXPECT_EQ(target.pixel(50, 639 - 25), kBlue);
  EXPECT_EQ(target.pixel(50, 100), kClear);
}

struct TurnCase {
  const char* name;
  float degrees;
  float scaleX;
  float scaleY;
  // The texture's quadrants as they appear on screen: top left, top right,
  // bottom left, bottom right (R, G, B, W; upright it reads "RG/BW").
  const char* seen;
};

class SdlRendererTurns : public ::testing::TestWithParam<TurnCase> {};

// Quarter turns and mirrors keep a quad axis-aligned, which SDL's software
// renderer draws through a different path than other angles.
TEST_P(SdlRendererTurns, QuadrantsEndUpWhereTheTransformPutsThem) {
  const TurnCase c = GetParam();
  // Big enough that the software rasteriser's texel rounding cannot move a quadrant.
  constexpr int n = 64;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const eng::Color4B q = y < n / 2 ? (x < n / 2 ? kRed : kGreen) : (x < n / 2 ? kBlue : kWhite);
      std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
      p[0] = q.r;
      p[1] = q.g;
      p[2] = q.b;
      p[3] = q.a;
    }
  }
  eng::Texture quadrants("quadrants", n, n, std::move(px));
  const eng::Affine m = eng::Affine::translation({480, 320}) * eng::Affine::rotation(c.degrees) *
                        eng::Affine::scaling(c.scaleX, c.scaleY) *
                        eng::Affine::translation({-200, -200});
  const eng::DrawVertex corners[4] = {{m.apply({0, 0}), {0, 1}, kWhite},
                                      {m.apply({400, 0}), {1, 1}, kWhite},
                                      {m.apply({400, 400}), {1, 0}, kWhite},
                                      {m.apply({0, 400}), {0, 0}, kWhite}};
  eng::DrawList list;
  list.addQuad(&quadrants, eng::BlendMode::Alpha, corners);
  platform::Offscreen target(960, 640);
  target.render(list);
  auto name = [&](int x, int y) {
    const eng::Color4B p = target.pixel(x, y);
    return p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : p == kWhite ? 'W' : '?';
  };
  const std::string seen{name(380, 220), name(580, 220), '/', name(380, 420), name(580, 420)};
  EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(Turns, SdlRendererTurns,
                         ::testing::Values(TurnCase{"Upright", 0, 1, 1, "RG/BW"},
                                           TurnCase{"Clockwise90", 90, 1, 1, "BR/WG"},
                                           TurnCase{"HalfTurn", 180, 1, 1, "WB/GR"},
                                           TurnCase{"Clockwise270", 270, 1, 1, "GW/RB"},
                                           TurnCase{"AntiClockwise90", -90, 1, 1, "GW/RB"},
                                           TurnCase{"MirroredX", 0, -1, 1, "GR/WB"},
                                           TurnCase{"MirroredY", 0, 1, -1, "BW/RG"},
                                           TurnCase{"MirroredThenTurned", 90, -1, 1, "WG/BR"},
                                           TurnCase{"Clockwise60", 60, 1, 1, "BR/WG"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A sheared picture is no rectangle: it stays on the triangle path, whole.
TEST(SdlRenderer, SkewedQuadKeepsItsQuadrantsWhereTheShearPutsThem) {
  auto quadrants = testdraw::paintedTexture("quadrants", 64, 64, [](int x, int y) {
    return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
  });
  const eng::DrawVertex corners[4] = {{{200, 100}, {0, 1}, kWhite},
                                      {{600, 100}, {1, 1}, kWhite},
                                      {{800, 500}, {1, 0}, kWhite},
                                      {{400, 500}, {0, 0}, kWhite}};
  eng::DrawList list;
  list.addQuad(quadrants.get(), eng::BlendMode::Alpha, corners);
  platform::Offscreen target(960, 640);
  target.render(list);
  // Each quadrant's centre: bottom left + u · bottom edge + (1 − v) · left edge.
  EXPECT_EQ(target.pixel(450, 640 - 400), kRed);
  EXPECT_EQ(target.pixel(650, 640 - 400), kGreen);
  EXPECT_EQ(target.pixel(350, 640 - 200), kBlue);
  EXPECT_EQ(target.pixel(550, 640 - 200), kWhite);
  EXPECT_EQ(target.pixel(250, 640 - 450), kClear);  // left of the slanted edge
}

// A sprite frame is a sub-rectangle of its sheet. 7 / 23 as a float times 23
// is a hair under 7, and a blit's source edge is truncated to a whole texel:
// the frame must still start on its own first column and end on its last.
TEST(SdlRenderer, AFrameOfASheetShowsExactlyItsOwnTexels) {
  auto sheet = testdraw::paintedTexture("sheet", 23, 10, [](int x, int) {
    return x < 7 ? kRed : x < 14 ? kBlue : kGreen;
  });
  const float u0 = 7.0f / 23, u1 = 14.0f / 23;
  const eng::DrawVertex corners[4] = {{{100, 100}, {u0, 1}, kWhite},
                                      {{107, 100}, {u1, 1}, kWhite},
                                      {{107, 110}, {u1, 0}, kWhite},
                                      {{100, 110}, {u0, 0}, kWhite}};
  eng::DrawList list;
  list.addQuad(sheet.get(), eng::BlendMode::Alpha, corners);
  platform::Offscreen target(960, 640);
  target.render(list);
  for (int x = 100; x < 107; ++x) EXPECT_EQ(target.pixel(x, 640 - 105), kBlue) << "x " << x;
}

TEST(SdlRenderer, OpacityBlendsOverWhatIsBelow) {
  platform::Offscreen target(200, 200);
  auto white = solidTexture(kWhite);
  auto red = solidTexture(kRed);
  eng::DrawList list;
  addRect(list, white.get(), {0, 0, 960, 640});
  addRect(list, red.get(), {0, 0, 480, 640}, eng::BlendMode::Alpha, {255, 255, 255, 128});
  target.render(list);
  // Half red over white: the green and blue channels drop by half.
  EXPECT_TRUE(near(target.pixel(40, 100), {255, 127, 127, 255}, 2)) << target.pixel(40, 100);
  EXPECT_EQ(target.pixel(160, 100), kWhite);
}

TEST(SdlRenderer, TextureAlphaIsStraightAndTransparentTexelsDrawNothing) {
  platform::Offscreen target(200, 200);
  auto blue = solidTexture(kBlue);
  auto clearRed = solidTexture({255, 0, 0, 0});
  auto halfRed = solidTexture({255, 0, 0, 128});
  eng::DrawList list;
  addRect(list, blue.get(), {0, 0, 960, 640});
  addRect(list, clearRed.get(), {0, 0, 480, 640});
  addRect(list, halfRed.get(), {480, 0, 480, 640});
  target.render(list);
  EXPECT_EQ(target.pixel(40, 100), kBlue);
  EXPECT_TRUE(near(target.pixel(160, 100), {128, 0, 127, 255}, 2)) << target.pixel(160, 100);
}

TEST(SdlRenderer, AdditiveBatchesAddLight) {
  platform::Offscreen target(200, 200);
  auto blue = solidTexture(kBlue);
  auto red = solidTexture(kRed);
  eng::DrawList list;
  addRect(list, blue.get(), {0, 0, 960, 640});
  addRect(list, red.get(), {0, 0, 480, 640}, eng::BlendMode::Additive);
  addRect(list, red.get(), {480, 0, 480, 640}, eng::BlendMode::Additive, {255, 255, 255, 128});
  target.render(list);
  EXPECT_EQ(target.pixel(40, 100), (eng::Color4B{255, 0, 255, 255}));
  EXPECT_TRUE(near(target.pixel(160, 100), {128, 0, 255, 255}, 2)) << target.pixel(160, 100);
}

TEST(SdlRenderer, VertexColourTintsTheTexture) {
  platform::Offscreen target(100, 100);
  auto white = solidTexture(kWhite);
  eng::DrawList list;
  addRect(list, white.get(), {0, 0, 960, 640}, eng::BlendMode::Alpha, kGreen);
  target.render(list);
  EXPECT_EQ(target.pixel(50, 50), kGreen);
}

TEST(SdlRenderer, UntexturedBatchesDrawTheirVertexColour) {
  platform::Offscreen target(100, 100);
  eng::DrawList list;
  addRect(list, nullptr, {0, 0, 960, 640}, eng::BlendMode::Alpha, kBlue);
  addRect(list, nullptr, {0, 0, 480, 640}, eng::BlendMode::Alpha, {255, 0, 0, 128});
  target.render(list);
  EXPECT_EQ(target.pixel(75, 50), kBlue);
  EXPECT_TRUE(near(target.pixel(25, 50), {128, 0, 127, 255}, 2)) << target.pixel(25, 50);
}

TEST(SdlRenderer, OneGeometryCallPerBatch) {
  platform::Offscreen target(960, 640);
  auto a = solidTexture(kRed);
  auto b = solidTexture(kBlue);
  eng::DrawList list;
  addRect(list, a.get(), {0, 0, 100, 100});
  addRect(list, a.get(), {100, 0, 100, 100});
  addRect(list, a.get(), {200, 0, 100, 100});  // one batch so far
  addRect(list, b.get(), {300, 0, 100, 100});
  addRect(list, a.get(), {400, 0, 100, 100});
  addRect(list, a.get(), {400, 0, 100, 100}, eng::BlendMode::Additive);
  ASSERT_EQ(list.batches().size(), 4u);
  target.render(list);
  EXPECT_EQ(target.renderer().stats().geometryCalls, 4);
  EXPECT_EQ(target.pixel(150, 590), kRed);
  EXPECT_EQ(target.pixel(350, 590), kBlue);
  EXPECT_EQ(target.pixel(450, 590), kRed);  // red plus red stays red
}

TEST(SdlRenderer, UploadsEachTextureOnceAcrossFrames) {
  platform::Offscreen target(96, 64);
  auto a = solidTexture(kRed);
  auto b = solidTexture(kBlue);
  eng::DrawList list;
  for (int frame = 0; frame < 10; ++frame) {
    list.clear();
    addRect(list, a.get(), {0, 0, 100, 100});
    addRect(list, b.get(), {200, 0, 100, 100});
    addRect(list, a.get(), {400, 0, 100, 100});
    target.render(list);
  }
  EXPECT_EQ(target.renderer().stats().uploads, 2);
  EXPECT_EQ(target.renderer().stats().residentTextures, 2u);
  EXPECT_EQ(target.renderer().stats().geometryCalls, 3);
}

TEST(SdlRenderer, TexturesNoLongerDrawnAreEvictedAndComeBackWhenNeeded) {
  platform::Offscreen target(96, 64);
  auto kept = solidTexture(kRed);
  auto dropped = solidTexture(kBlue);
  eng::DrawList list;
  addRect(list, kept.get(), {0, 0, 100, 100});
  addRect(list, dropped.get(), {200, 0, 100, 100});
  target.render(list);
  EXPECT_EQ(target.renderer().stats().residentTextures, 2u);

  dropped.reset();  // the scene that showed it is gone
  list.clear();
  addRect(list, kept.get(), {0, 0, 100, 100});
  for (std::uint64_t i = 0; i < platform::SdlRenderer::kEvictAfterFrames + 60; ++i) {
    target.render(list);
  }
  EXPECT_EQ(target.renderer().stats().residentTextures, 1u);
  EXPECT_EQ(target.renderer().stats().uploads, 2);
  EXPECT_EQ(target.pixel(5, 60), kRed);
}

// Screenshots come scenes apart: a scene's pictures must not stay uploaded
// until the next one, or a circuit's shots hold every picture of the circuit.
TEST(Offscreen, KeepsOnlyTheLastFramesPicturesUploaded) {
  platform::Offscreen target(96, 64);
  auto first = solidTexture(kRed);
  auto second = solidTexture(kBlue);
  eng::DrawList list;
  addRect(list, first.get(), {0, 0, 100, 100});
  addRect(list, second.get(), {200, 0, 100, 100});
  target.render(list);
  EXPECT_EQ(target.renderer().stats().residentTextures, 2u);

  list.clear();
  addRect(list, second.get(), {0, 0, 100, 100});
  target.render(list);
  EXPECT_EQ(target.renderer().stats().residentTextures, 1u);
  EXPECT_EQ(target.pixel(5, 60), kBlue);

  // A picture shown again is simply uploaded again.
  list.clear();
  addRect(list, first.get(), {0, 0, 100, 100});
  target.render(list);
  EXPECT_EQ(target.renderer().stats().uploads, 3);
  EXPECT_EQ(target.pixel(5, 60), kRed);
}

TEST(SdlRenderer, UnusableTextureIsSkippedWithoutHurtingTheRest) {
  platform::Offscreen target(100, 100);
  // Claims more pixels than it holds.
  auto broken = std::make_shared<eng::Texture>("broken.png", 8, 8, std::vector<std::uint8_t>(12));
  auto red = solidTexture(kRed);
  eng::DrawList list;
  addRect(list, broken.get(), {0, 0, 960, 640});
  addRect(list, red.get(), {0, 0, 480, 640});
  target.render(list);
  EXPECT_EQ(target.pixel(25, 50), kRed);
  EXPECT_EQ(target.pixel(75, 50), kClear);
}

TEST(Offscreen, SavesWhatItShowsAsPng) {
  platform::Offscreen target(64, 32);
  auto red = solidTexture(kRed);
  eng::DrawList list;
  addRect(list, red.get(), {0, 0, 480, 640});
  target.render(list);
  const std::string path = ::testing::TempDir() + "offscreen-save.png";
  ASSERT_TRUE(target.savePng(path));
  auto back = eng::decodePngFile(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 64);
  ASSERT_EQ(back->height, 32);
  EXPECT_EQ(back->rgba, target.image().rgba);
  EXPECT_EQ(back->rgba[0], 255);                  // left half red
  EXPECT_EQ(back->rgba[(63) * 4 + 0], kClear.r);  // right half clear
  EXPECT_FALSE(target.savePng("/nonexistent-dir/x.png"));
}

}  // namespace
