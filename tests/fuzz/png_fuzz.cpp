// The PNG reader: any bytes give a picture of the size its header states, or
// nothing. Built twice: on the decoder we compile (fuzz_png) and on the
// desktop's through the system's libpng (fuzz_png_libpng).
#include <cstdint>
#include <cstdlib>

#include "engine/assets/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = eng::decodePngMemory(data, size);
  if (image && image->rgba.size() != static_cast<std::size_t>(image->width) *
                                         static_cast<std::size_t>(image->height) * 4)
    std::abort();
  return 0;
}
