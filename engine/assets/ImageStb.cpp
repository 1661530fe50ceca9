// PNG decoding for the browser build, where libpng is not to be had: the same
// interface as Image.cpp, on stb_image and stb_image_write. Being a header
// library, it is compiled here, so the PNG fuzz target builds it too, with
// the fuzzer's instrumentation.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/assets/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace eng {
namespace {
constexpr int kMaxSide = 4096;  // as the desktop decoder

// Lets unique_ptr close the file on every way out, early returns included; it is not called for a
// null handle.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void appendToFile(void* context, void* data, int size) {
  std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(context));
}

// Each chunk's stated length within the bytes there are. stb_image grows its
// buffer to what a chunk states before it reads the chunk, so one forged
// length in a small file would ask for gigabytes (the browser has two).
bool chunksFit(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSignature = 8, kHead = 8, kCrc = 4;  // head: length and type
  for (std::size_t at = kSignature; at + kHead <= size;) {
    const std::size_t length = std::size_t{data[at]} << 24 | std::size_t{data[at + 1]} << 16 |
                               std::size_t{data[at + 2]} << 8 | std::size_t{data[at + 3]};
    if (length > size - at - kHead) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    at += kHead + length + kCrc;
  }
  return true;
}
}  // namespace

std::optional<Image> decodePngMemory(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int w = 0;
  int h = 0;
  const int len = static_cast<int>(size);
  if (!chunksFit(data, size)) return std::nullopt;
  if (!stbi_info_from_memory(data, len, &w, &h, nullptr) || w <= 0 || h <= 0 || w > kMaxSide ||
      h > kMaxSide) {
    return std::nullopt;
  }
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image out;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return out;
}

bool writePngFile(const std::string& fullPath, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return false;
  }
  File f(std::fopen(fullPath.c_str(), "wb"));
  if (!f) return false;
  const int ok = stbi_write_png_to_func(appendToFile, f.get(), image.width, image.height, 4,
                                        image.rgba.data(), image.width * 4);
  // Some bytes may still sit in the stream's buffer, so a full disk can show up only at the flush.
  return ok != 0 && std::fflush(f.get()) == 0 && !std::ferror(f.get());
}

}  // namespace eng
