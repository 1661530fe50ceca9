#pragma once
// Linear filtering mixes a sprite's edge with its transparent neighbours; with
// straight alpha their colour (usually black) would show as a dark fringe.
// Every picture is bled once, when it is decoded, so no renderer bleeds again.
#include "engine/assets/Image.h"

namespace eng {

// Gives every fully transparent texel the average colour of its visible
// neighbours, in place. Alpha is unchanged, so nothing new becomes visible.
void bleedIntoTransparent(Image& image);

}  // namespace eng
