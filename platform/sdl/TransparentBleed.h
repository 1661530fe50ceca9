#pragma once
// Linear filtering mixes a sprite's edge with its transparent neighbours; with
// straight alpha their colour (usually black) would show as a dark fringe.
#include <cstdint>
#include <vector>

namespace platform {

// Copies rgba (width * height * 4 bytes) into out, giving every fully
// transparent texel the average colour of its visible neighbours. Alpha is
// unchanged, so nothing new becomes visible.
void bleedIntoTransparent(const std::uint8_t* rgba, int width, int height,
                          std::vector<std::uint8_t>& out);

}  // namespace platform
