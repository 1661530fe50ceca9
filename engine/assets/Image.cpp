/*
 * Converts between PNG data and tightly packed RGBA pixels through libpng's png_image. Decoding
 * has two stages: decodePngMemory() reads the header, then finish() checks the size and reads the
 * pixels. Writing first checks that the buffer matches the stated size.
 */
#include "engine/assets/Image.h"

#include <png.h>

#include <cstring>

namespace eng {
namespace {
constexpr png_uint_32 kMaxSide = 4096;

std::optional<Image> finish(png_image& img) {
  img.format = PNG_FORMAT_RGBA;
  // Four times our largest picture on a side: a forged header must not ask for gigabytes.
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide) {
    // The header read has already allocated libpng's state, and leaving before the pixels are read
    // would leak it.
    png_image_free(&img);
    return std::nullopt;
  }
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  // PNG_IMAGE_SIZE depends on the format set above: a 10 by 5 picture needs 10 * 5 * 4 = 200
  // bytes.
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means rows without padding, as Image expects.
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return std::nullopt;
  }
  return out;
}
}  // namespace

std::optional<Image> decodePngMemory(const std::uint8_t* data, std::size_t size) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return std::nullopt;
  return finish(img);
}

bool writePngFile(const std::string& fullPath, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  // Screenshots are looked at and compared, never shipped: speed over size.
  img.flags = PNG_IMAGE_FLAG_FAST;
  const int ok = png_image_write_to_file(&img, fullPath.c_str(), 0, image.rgba.data(), 0, nullptr);
  png_image_free(&img);
  return ok != 0;
}

}  // namespace eng
