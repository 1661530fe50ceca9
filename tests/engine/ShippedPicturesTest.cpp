// The pictures the build ships are packed for the page's decoder: each row
// filtered by none, sub or up, which stb_image in WebAssembly undoes a word
// at a time, never by average or Paeth, which it predicts byte by byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

// Each row's filter byte, or nothing when the file is not a plain 8-bit PNG.
std::vector<std::uint8_t> rowFilters(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  std::vector<std::uint8_t> compressed;
  std::uint32_t width = 0, height = 0, channels = 0;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = bigEndian(&file[at]);
    if (at + 12 + length > file.size()) return {};
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR") {
      width = bigEndian(data);
      height = bigEndian(data + 4);
      const std::map<int, std::uint32_t> perColourType{{0, 1}, {2, 3}, {3, 1}, {4, 2}, {6, 4}};
      if (data[8] != 8 || data[12] != 0 || !perColourType.count(data[9])) return {};
      channels = perColourType.at(data[9]);
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const std::size_t stride = std::size_t{width} * channels + 1;
  std::vector<std::uint8_t> raw(stride * height);
  uLongf size = static_cast<uLongf>(raw.size());
  if (raw.empty() ||
      uncompress(raw.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) !=
          Z_OK ||
      size != raw.size()) {
    return {};
  }
  std::vector<std::uint8_t> filters;
  for (std::size_t row = 0; row < height; ++row) filters.push_back(raw[row * stride]);
  return filters;
}

TEST(ShippedPictures, RowsAreFilteredOnlyByNoneSubOrUp) {
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(BW_TEST_ASSET_DIR)) {
    if (entry.path().extension() != ".png") continue;
    const std::vector<std::uint8_t> filters = rowFilters(entry.path());
    ASSERT_FALSE(filters.empty()) << entry.path() << " does not read as a plain PNG";
    int slow = 0;
    for (std::uint8_t f : filters) slow += f > 2;
    EXPECT_EQ(slow, 0) << entry.path() << ": rows by average or Paeth";
    ++checked;
  }
  EXPECT_GT(checked, 300) << "the plain and the crisp pictures";
}

}  // namespace
