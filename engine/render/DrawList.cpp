/*
 * Gathers quads into shared vertex and index arrays; only the last batch can grow, so drawing
 * order is kept.
 */
#include "engine/render/DrawList.h"

namespace eng {

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, const DrawVertex corners[4]) {
  const auto base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(corners[i]);
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
    batches_.push_back({texture, blend, static_cast<std::uint32_t>(indices_.size()), 0});
  }
  // Two triangles sharing a diagonal; a second quad, with base 4, adds 4 5 6 4 6 7.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  batches_.back().indexCount += 6;
}

}  // namespace eng
