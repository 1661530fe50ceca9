#include "engine/assets/TransparentBleed.h"

#include <cstddef>

namespace eng {

// In place is the same as from a copy: only fully transparent texels change,
// and only their alpha (untouched) and visible texels' colours are read.
void bleedIntoTransparent(Image& image) {
  const int width = image.width;
  const int height = image.height;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (width <= 0 || height <= 0 || image.rgba.size() != bytes) return;
  std::uint8_t* rgba = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * width + x) * 4;
      if (rgba[at + 3] != 0) continue;
      unsigned sum[3] = {0, 0, 0};
      unsigned count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t n = static_cast<std::size_t>(ny * width + nx) * 4;
          if (rgba[n + 3] == 0) continue;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += rgba[n + c];
          ++count;
        }
      }
      if (count == 0) continue;
      for (std::size_t c = 0; c < 3; ++c) rgba[at + c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
}

}  // namespace eng
