#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/TransparentBleed.h"

namespace {

TEST(TransparentBleed, TransparentNeighboursTakeTheVisibleColourButStayInvisible) {
  // 3x1: opaque red, transparent black, opaque blue.
  const std::vector<std::uint8_t> in{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255};
  std::vector<std::uint8_t> out;
  platform::bleedIntoTransparent(in.data(), 3, 1, out);
  const std::vector<std::uint8_t> expected{255, 0, 0, 255, 127, 0, 127, 0, 0, 0, 255, 255};
  EXPECT_EQ(out, expected);
}

TEST(TransparentBleed, TexelsFarFromAnythingVisibleAndVisibleTexelsAreUntouched) {
  // 4x1: opaque green, transparent, transparent, transparent with its own colour.
  const std::vector<std::uint8_t> in{0, 200, 0, 255, 1, 2, 3, 0, 9, 9, 9, 0, 7, 7, 7, 0};
  std::vector<std::uint8_t> out;
  platform::bleedIntoTransparent(in.data(), 4, 1, out);
  const std::vector<std::uint8_t> expected{0, 200, 0, 255, 0, 200, 0, 0, 9, 9, 9, 0, 7, 7, 7, 0};
  EXPECT_EQ(out, expected);
}

TEST(TransparentBleed, HalfTransparentTexelsCountAsVisible) {
  // 1x2 column: a faint white texel above a transparent one.
  const std::vector<std::uint8_t> in{255, 255, 255, 10, 0, 0, 0, 0};
  std::vector<std::uint8_t> out;
  platform::bleedIntoTransparent(in.data(), 1, 2, out);
  const std::vector<std::uint8_t> expected{255, 255, 255, 10, 255, 255, 255, 0};
  EXPECT_EQ(out, expected);
}

}  // namespace
