#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TransparentBleed.h"

namespace {

std::vector<std::uint8_t> bled(int width, int height, std::vector<std::uint8_t> rgba) {
  eng::Image image{width, height, std::move(rgba)};
  eng::bleedIntoTransparent(image);
  return image.rgba;
}

TEST(TransparentBleed, TransparentNeighboursTakeTheVisibleColourButStayInvisible) {
  // 3x1: opaque red, transparent black, opaque blue.
  const std::vector<std::uint8_t> expected{255, 0, 0, 255, 127, 0, 127, 0, 0, 0, 255, 255};
  EXPECT_EQ(bled(3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255}), expected);
}

TEST(TransparentBleed, TexelsFarFromAnythingVisibleAndVisibleTexelsAreUntouched) {
  // 4x1: opaque green, transparent, transparent, transparent with its own colour.
  const std::vector<std::uint8_t> expected{0, 200, 0, 255, 0, 200, 0, 0, 9, 9, 9, 0, 7, 7, 7, 0};
  EXPECT_EQ(bled(4, 1, {0, 200, 0, 255, 1, 2, 3, 0, 9, 9, 9, 0, 7, 7, 7, 0}), expected);
}

TEST(TransparentBleed, HalfTransparentTexelsCountAsVisible) {
  // 1x2 column: a faint white texel above a transparent one.
  const std::vector<std::uint8_t> expected{255, 255, 255, 10, 255, 255, 255, 0};
  EXPECT_EQ(bled(1, 2, {255, 255, 255, 10, 0, 0, 0, 0}), expected);
}

TEST(TransparentBleed, ABledTexelIsNotTakenAsAVisibleNeighbour) {
  // 3x1: opaque white, then two transparent texels: only the first touches white.
  const std::vector<std::uint8_t> expected{255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
  EXPECT_EQ(bled(3, 1, {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}), expected);
}

// The rule spelled out texel by texel from an untouched copy, against the
// in-place pass that skips what is far from anything visible.
std::vector<std::uint8_t> bledTheLongWay(int width, int height,
                                         const std::vector<std::uint8_t>& in) {
  std::vector<std::uint8_t> out = in;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(y * width + x) * 4;
      if (in[at + 3] != 0) continue;
      unsigned sum[3] = {0, 0, 0};
      unsigned count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const auto n = static_cast<std::size_t>(ny * width + nx) * 4;
          if (in[n + 3] == 0) continue;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += in[n + c];
          ++count;
        }
      }
      if (count == 0) continue;
      for (std::size_t c = 0; c < 3; ++c) out[at + c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  return out;
}

TEST(TransparentBleed, EveryTexelMatchesTheRuleOnPicturesOfEveryShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1, 1}, Shape{1, 9}, Shape{9, 1}, Shape{2, 2}, Shape{37, 23}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    std::vector<std::uint8_t> in(static_cast<std::size_t>(shape.width * shape.height) * 4);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < in.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      const auto value = static_cast<std::uint8_t>(state >> 24);
      // About one texel in six visible, with colour under the invisible ones too.
      in[i] = i % 4 == 3 ? (value < 42 ? value : 0) : value;
    }
    EXPECT_EQ(bled(shape.width, shape.height, in), bledTheLongWay(shape.width, shape.height, in));
  }
}

TEST(TransparentBleed, PixelsThatDoNotMatchTheSizeAreLeftAlone) {
  const std::vector<std::uint8_t> odd{1, 2, 3, 0, 4, 5};
  EXPECT_EQ(bled(2, 1, odd), odd);
}

}  // namespace
