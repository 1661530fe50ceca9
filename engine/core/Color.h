/*
 * Holds RGBA colours as bytes or as floats, opaque white by default.
 */
#pragma once
#include <cstdint>

namespace eng {

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace eng
