#pragma once
// PNG decoding (libpng's simplified API). Failure is a value, never a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, top row first
};

// Reads only a regular file of at most kMaxPngBytes; when it gives nothing,
// `problem` (when given) says why in a few words.
std::optional<Image> decodePngFile(const std::string& fullPath, std::string* problem = nullptr);
inline constexpr std::size_t kMaxPngBytes = 64u << 20;  // far above any picture we ship
std::optional<Image> decodePngMemory(const std::uint8_t* data, std::size_t size);
// Writes an RGBA image; returns false when the file cannot be written.
bool writePngFile(const std::string& fullPath, const Image& image);

}  // namespace eng
