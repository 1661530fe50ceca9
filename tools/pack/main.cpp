// bw_pack_picture FILE.png: writes the picture again, pixel for pixel, with
// every row filtered by none, sub or up (libpng picks the smallest), never by
// average or Paeth, whose byte-by-byte predictions make the page's decoder in
// WebAssembly spend most of its time on them; zlib at its best compression
// keeps the file no larger. A picture with no transparent texel stays RGB.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool isOpaque(const eng::Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return false;
  }
  return true;
}

bool write(const std::string& path, const eng::Image& image) {
  const bool opaque = isOpaque(image);
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t channels = opaque ? 3 : 4;
  std::vector<png_byte> pixels;
  if (opaque) {
    pixels.reserve(width * static_cast<std::size_t>(image.height) * 3);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      pixels.insert(pixels.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
  } else {
    pixels = image.rgba;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * width * channels;

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_pack_picture FILE.png\n");
    return 2;
  }
  const std::string path = argv[1];
  std::string problem;
  const auto image = eng::decodePngFile(path, &problem);
  if (!image) {
    std::fprintf(stderr, "bw_pack_picture: %s: %s\n", path.c_str(), problem.c_str());
    return 1;
  }
  const std::string temporary = path + ".packing";
  if (!write(temporary, *image) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "bw_pack_picture: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
