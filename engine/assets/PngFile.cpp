// Reading a picture's file is the same whichever decoder the build has
// (libpng on the desktop, stb_image in the browser): only the bytes differ.
#include <cstdint>

#include "engine/assets/Image.h"
#include "engine/core/RegularFile.h"

namespace eng {

std::optional<Image> decodePngFile(const std::string& fullPath, std::string* problem) {
  const FileRead read = readRegularFile(fullPath, kMaxPngBytes);
  std::optional<Image> image;
  if (read.ok())
    image = decodePngMemory(reinterpret_cast<const std::uint8_t*>(read.bytes.data()),
                            read.bytes.size());
  if (problem) *problem = !read.ok() ? read.problem : !image ? "not a PNG we read" : "";
  return image;
}

}  // namespace eng
