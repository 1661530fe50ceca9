#include "engine/assets/TransparentBleed.h"

#include <cstddef>
#include <vector>

namespace eng {

// In place is the same as from a copy: only fully transparent texels change,
// and only alpha (never changed) and visible texels' colours are read. Most
// transparent texels are far from anything visible: a row's column of three
// alphas, ORed once, lets those be skipped without looking at neighbours.
void bleedIntoTransparent(Image& image) {
  const int width = image.width;
  const int height = image.height;
  const auto w = static_cast<std::size_t>(width);
  const std::size_t bytes = w * static_cast<std::size_t>(height) * 4;
  if (width <= 0 || height <= 0 || image.rgba.size() != bytes) return;
  std::uint8_t* rgba = image.rgba.data();
  const std::size_t stride = w * 4;
  // seen[x + 1]: some texel in column x of the three rows around this one is visible.
  std::vector<std::uint8_t> seen(w + 2, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* above = y > 0 ? row - stride : row;
    const std::uint8_t* below = y + 1 < height ? row + stride : row;
    for (std::size_t x = 0; x < w; ++x) {
      seen[x + 1] = above[x * 4 + 3] | row[x * 4 + 3] | below[x * 4 + 3];
    }
    for (std::size_t x = 0; x < w; ++x) {
      std::uint8_t* texel = row + x * 4;
      if (texel[3] != 0 || (seen[x] | seen[x + 1] | seen[x + 2]) == 0) continue;
      unsigned sum[3] = {0, 0, 0};
      unsigned count = 0;
      const std::size_t from = x > 0 ? x - 1 : x;
      const std::size_t to = x + 1 < w ? x + 1 : x;
      const std::uint8_t* lines[3] = {above, row, below};
      const std::size_t lineCount = below == row ? 2 : 3;  // at the bottom, below is this row
      for (std::size_t l = above == row ? 1 : 0; l < lineCount; ++l) {
        for (std::size_t nx = from; nx <= to; ++nx) {
          const std::uint8_t* n = lines[l] + nx * 4;
          if (n[3] == 0) continue;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += n[c];
          ++count;
        }
      }
      for (std::size_t c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
}

}  // namespace eng
