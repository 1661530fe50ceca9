#pragma once
// Small builders for draw lists with known content, so pixels can be predicted.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace testdraw {

// Pixel (x, y) is paint(x, y), rows top first as textures store them.
template <class Paint>
std::shared_ptr<eng::Texture> paintedTexture(const char* name, int w, int h, Paint paint) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const eng::Color4B c = paint(x, y);
      const std::size_t i = static_cast<std::size_t>(y * w + x) * 4;
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = c.a;
    }
  }
  return std::make_shared<eng::Texture>(name, w, h, std::move(px));
}

inline std::shared_ptr<eng::Texture> solidTexture(eng::Color4B c, int w = 8, int h = 8) {
  return paintedTexture("test-solid", w, h, [c](int, int) { return c; });
}

// Top half `top`, bottom half `bottom` (rows top first, as textures store them).
inline std::shared_ptr<eng::Texture> twoToneTexture(eng::Color4B top, eng::Color4B bottom,
                                                    int w = 8, int h = 8) {
  return paintedTexture("test-two-tone", w, h,
                        [&](int, int y) { return y < h / 2 ? top : bottom; });
}

// An axis-aligned quad over the design rectangle showing the whole texture upright.
inline void addRect(eng::DrawList& list, const eng::Texture* texture, eng::Rect r,
                    eng::BlendMode blend = eng::BlendMode::Alpha,
                    eng::Color4B tint = {255, 255, 255, 255}) {
  const eng::DrawVertex corners[4] = {
      {{r.minX(), r.minY()}, {0, 1}, tint},
      {{r.maxX(), r.minY()}, {1, 1}, tint},
      {{r.maxX(), r.maxY()}, {1, 0}, tint},
      {{r.minX(), r.maxY()}, {0, 0}, tint},
  };
  list.addQuad(texture, blend, corners);
}

inline bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline constexpr eng::Color4B kRed{255, 0, 0, 255};
inline constexpr eng::Color4B kBlue{0, 0, 255, 255};
inline constexpr eng::Color4B kWhite{255, 255, 255, 255};
inline constexpr eng::Color4B kGreen{0, 255, 0, 255};

}  // namespace testdraw

namespace eng {
// Readable failures: EXPECT_EQ on colours prints the channels.
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
  return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
            << ")";
}
}  // namespace eng
