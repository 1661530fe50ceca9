#pragma once
// Decoded RGBA pixels shared by every sprite that shows them. Sprites hold a
// shared_ptr, so a texture always outlives the sprites that draw it.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture {
 public:
  // rgba: width * height * 4 bytes, straight (not premultiplied) alpha, top row first.
  // A picture drawn at `density` pixels a unit (2 for the crisp set of a large
  // window) measures width / density by height / density units, so its sprite,
  // and every hit box, has the same size in either set.
  Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba, int density = 1);
  // A copy would share the id, and with it the renderer's GPU copy.
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& path() const { return path_; }
  // In design units (texture rectangles are measured in these).
  int width() const { return width_ / density_; }
  int height() const { return height_ / density_; }
  // The pixels that are uploaded.
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  int density() const { return density_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // Unique for the life of the process; renderers key their GPU copies by it.
  std::uint64_t id() const { return id_; }

 private:
  std::string path_;
  int width_;   // pixels
  int height_;  // pixels
  int density_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t id_;
};

}  // namespace eng
