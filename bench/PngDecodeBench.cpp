// Which PNG decoder the desktop should use: every picture of the asset
// folder decoded with libpng's simplified API (what the game uses) and with
// stb_image (what the browser build uses, packaged as libstb-dev), in turns,
// from memory so that the file system is not timed. Prints each decoder's
// best and median round over the whole folder.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pixelsFromLibpng(const Bytes& file) {
  png_image img;
  // libpng's simplified API wants the control struct zeroed and its version set before the first
  // read call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) return {};
  // The format is chosen between the two read calls: it makes libpng convert whatever the file
  // holds to four 8-bit channels, and PNG_IMAGE_SIZE depends on it. A 100 by 50 picture then needs
  // 20000 bytes.
  img.format = PNG_FORMAT_RGBA;
  Bytes out(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means tightly packed rows, the same layout stb_image returns, so main can
  // compare the two vectors byte for byte.
  if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) return {};
  return out;
}

Bytes pixelsFromStb(const Bytes& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels whatever the file has. channels only receives the
  // file's own count, so the size below uses 4 instead.
  unsigned char* pixels =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
  if (!pixels) return {};
  // Width and height are widened before multiplying, so the product is not computed in int.
  Bytes out(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return out;
}

std::size_t decodeWithLibpng(const Bytes& file) {
  return pixelsFromLibpng(file).size();
}

// As the browser build uses it: stb's buffer, then the copy an Image needs.
std::size_t decodeWithStb(const Bytes& file) {
  return pixelsFromStb(file).size();
}

template <class Decode>
double roundSeconds(const std::vector<Bytes>& files, Decode decode, std::size_t& bytes) {
  const auto start = std::chrono::steady_clock::now();
  // Reset on each call, so the caller ends up with one round's total, not the sum of all rounds. A
  // picture that fails to decode adds 0.
  bytes = 0;
  for (const Bytes& f : files) bytes += decode(f);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : BW_BENCH_ASSET_DIR;
  // Text that is not a number becomes 0 and is raised to 1, so the sorted times below have at
  // least one entry.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  std::vector<Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || entry.path().extension() != ".png" ||
        path.find("/@2x/") != std::string::npos) {
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int differ = 0;
  // This comparison runs before any timing. A picture that both decoders fail on gives two empty
  // vectors and counts as equal.
  for (const Bytes& f : files) differ += pixelsFromLibpng(f) != pixelsFromStb(f) ? 1 : 0;
  std::vector<double> png, stb;
  std::size_t pngBytes = 0, stbBytes = 0;
  // The decoders alternate within each round, so a slow spell of the machine tends to touch both.
  for (int r = 0; r < rounds; ++r) {
    png.push_back(roundSeconds(files, decodeWithLibpng, pngBytes));
    stb.push_back(roundSeconds(files, decodeWithStb, stbBytes));
  }
  std::sort(png.begin(), png.end());
  std::sort(stb.begin(), stb.end());
  // After sorting, index 0 is the best round and this is the median: 9 rounds give index 4, the
  // fifth time. An even count takes the upper of the middle two, so 4 rounds give index 2.
  const auto mid = static_cast<std::size_t>(rounds / 2);
  std::printf("png_decode_bench: %zu pictures, %.1f MiB decoded a round, %d rounds\n", files.size(),
              static_cast<double>(pngBytes) / (1024.0 * 1024.0), rounds);
  std::printf("  libpng    best %.1f ms, median %.1f ms\n", png[0] * 1e3, png[mid] * 1e3);
  std::printf("  stb_image best %.1f ms, median %.1f ms (%s; %d pictures' pixels differ)\n",
              stb[0] * 1e3, stb[mid] * 1e3,
              stbBytes == pngBytes ? "as many bytes" : "a different amount decoded", differ);
  return 0;
}
