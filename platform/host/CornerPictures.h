#pragma once
// What the grown-ups' corner draws for a chore: images of the asset root at
// their positions in the 960 × 640 design space, drawn in order and shrunk
// into the corner's picture frame.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace platform {

struct PictureLayer {
  std::string image;
  eng::Vec2 at;  // the image's centre in the chore
};

struct ChorePicture {
  std::string chore;  // the scene's class name
  std::vector<PictureLayer> layers;
};

}  // namespace platform
