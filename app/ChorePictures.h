#pragma once
// The grown-ups' corner shows each chore as a small picture made of the
// chore's own art: its background with the one thing the child works on, at
// their places in the chore, shrunk together. So the picture always matches
// what the child sees, and it needs no art of its own.
#include <vector>

#include "platform/host/CornerPictures.h"

namespace app {

// Every chore of the circuit, in its order.
std::vector<platform::ChorePicture> chorePictures();

}  // namespace app
