/*
 * Takes over decoded pixels and numbers each texture as it is built.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace eng {

Texture::Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
                 int density)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      density_(density > 0 ? density : 1),
      rgba_(std::move(rgba)) {
  // Atomic, so textures built on several threads at once still get different ids.
  static std::atomic<std::uint64_t> next{1};
  id_ = next++;
}

}  // namespace eng
