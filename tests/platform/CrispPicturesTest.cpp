// The crisp picture set for large windows: each picture at twice the pixels,
// the same size in design units (so every hit box stays), and on a window of
// twice the pixels it shows the 2x drawing pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Globals.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/Offscreen.h"

namespace {

namespace fs = std::filesystem;

class CrispPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetGlobals();
    eng::Assets::setRoot(BW_ASSET_DIR);
  }
  void TearDown() override { eng::resetGlobals(); }
};

TEST_F(CrispPictures, TheSameSizeInUnitsFromTwiceThePixels) {
  const auto plain = eng::Assets::texture("main page/button.png");
  const eng::Rect plainBox = eng::Sprite::create("main page/button.png")->getBoundingBox();
  eng::Assets::setDensity(2);
  const auto crisp = eng::Assets::texture("main page/button.png");
  ASSERT_NE(crisp, plain) << "a new density loads the other set";
  EXPECT_EQ(crisp->density(), 2);
  EXPECT_EQ(crisp->pixelWidth(), 2 * plain->pixelWidth());
  EXPECT_EQ(crisp->pixelHeight(), 2 * plain->pixelHeight());
  EXPECT_EQ(crisp->width(), plain->width());
  EXPECT_EQ(crisp->height(), plain->height());
  EXPECT_EQ(eng::Sprite::create("main page/button.png")->getBoundingBox(), plainBox)
      << "the hit box does not change";
}

TEST_F(CrispPictures, APictureWithoutItsCrispDrawingFallsBackToThePlainOne) {
  const fs::path root = fs::temp_directory_path() / ("bw-crisp-" + std::to_string(getpid()));
  fs::create_directories(root / "@2x");
  eng::Image image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
  ASSERT_TRUE(eng::writePngFile((root / "plain.png").string(), image));
  // A crisp drawing of an odd size is not one of ours: the plain one is used.
  eng::Image odd{5, 3, std::vector<std::uint8_t>(5 * 3 * 4, 200)};
  ASSERT_TRUE(eng::writePngFile((root / "@2x/odd.png").string(), odd));
  ASSERT_TRUE(eng::writePngFile((root / "odd.png").string(), image));
  eng::Assets::setRoot(root.string());
  eng::Assets::setDensity(2);
  for (const char* name : {"plain.png", "odd.png"}) {
    const auto texture = eng::Assets::texture(name);
    EXPECT_FALSE(eng::Assets::isPlaceholder(*texture)) << name;
    EXPECT_EQ(texture->density(), 1) << name;
    EXPECT_EQ(texture->width(), 4) << name;
  }
  fs::remove_all(root);
}

// Mean difference, per channel, between the window's pixels and the crisp
// drawing over the button's opaque inside.
double differenceFromTheCrispDrawing(int density) {
  eng::Assets::setDensity(density);
  auto button = eng::Sprite::create("main page/button.png");
  button->setPosition({480, 320});
  eng::DrawList list;
  button->visit(list, eng::Affine::identity());
  platform::Offscreen screen(1920, 1280);
  screen.render(list);
  const auto drawing = eng::decodePngFile(eng::Assets::fullPath("@2x/main page/button.png"));
  EXPECT_TRUE(drawing.has_value());
  if (!drawing) return 1e9;
  // The best of the placements a pixel around the centre: the renderer
  // rounds the quad's edges its own way.
  double best = 1e9;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int left = 960 - drawing->width / 2 + dx;
      const int top = 640 - drawing->height / 2 + dy;
      double sum = 0;
      int count = 0;
      for (int y = 0; y < drawing->height; ++y) {
        for (int x = 0; x < drawing->width; ++x) {
          const std::uint8_t* want =
              &drawing
                   ->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(drawing->width) +
                           static_cast<std::size_t>(x)) *
                          4];
          if (want[3] != 255) continue;  // the opaque inside, where no backdrop shows
          const eng::Color4B got = screen.pixel(left + x, top + y);
          sum += std::abs(got.r - want[0]) + std::abs(got.g - want[1]) + std::abs(got.b - want[2]);
          count += 3;
        }
      }
      best = std::min(best, sum / count);
    }
  }
  return best;
}

TEST_F(CrispPictures, OnAWindowOfTwiceThePixelsTheCrispSetIsDrawnPixelForPixel) {
  const double crisp = differenceFromTheCrispDrawing(2);
  const double stretched = differenceFromTheCrispDrawing(1);
  EXPECT_LT(crisp, 2.0) << "the crisp drawing, as good as unscaled";
  EXPECT_GT(stretched, 2 * crisp) << "the plain set, stretched, is visibly softer";
}

}  // namespace
