#include <gtest/gtest.h>

#include <cstdint>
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

TEST(TransparentBleed, PixelsThatDoNotMatchTheSizeAreLeftAlone) {
  const std::vector<std::uint8_t> odd{1, 2, 3, 0, 4, 5};
  EXPECT_EQ(bled(2, 1, odd), odd);
}

}  // namespace
