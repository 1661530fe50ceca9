// A picture that fills the screen is drawn as it is, all the way across: the
// software rasteriser used to start such a picture over about 80% of the way.
#include <gtest/gtest.h>

#include "platform/headless/Offscreen.h"
#include "tests/platform/DrawHelpers.h"

namespace {

// Every column its own red, every row its own green: a misplaced texel shows.
std::shared_ptr<eng::Texture> coordinateTexture(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = 128;
      p[3] = 255;
    }
  }
  return std::make_shared<eng::Texture>("coordinates", w, h, std::move(px));
}

struct Target {
  int width, height;
};

class FullScreenPicture : public ::testing::TestWithParam<Target> {};

TEST_P(FullScreenPicture, EveryPixelShowsItsOwnTexel) {
  const Target t = GetParam();
  auto tex = coordinateTexture(960, 640);
  eng::DrawList list;
  testdraw::addRect(list, tex.get(), {0, 0, 960, 640});
  platform::Offscreen out(t.width, t.height);
  out.render(list);
  int wrong = 0;
  for (int y = 2; y < t.height - 2; y += 7) {
    for (int x = 2; x < t.width - 2; x += 5) {
      const int tx = x * 960 / t.width, ty = y * 640 / t.height;
      const eng::Color4B want{static_cast<std::uint8_t>(tx * 255 / 959),
                              static_cast<std::uint8_t>(ty * 255 / 639), 128, 255};
      wrong += !testdraw::near(out.pixel(x, y), want, 4);
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullScreenPicture,
                         ::testing::Values(Target{960, 640}, Target{1920, 1280}, Target{480, 640}));

}  // namespace
