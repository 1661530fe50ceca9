#pragma once
// What one frame draws: textured triangles in design space, in painter's order,
// grouped into batches that share a texture and a blend mode. The list is kept
// and reused from frame to frame, so steady-state drawing allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

class Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive };

struct DrawVertex {
  Vec2 position;  // design units, origin bottom left
  Vec2 uv;        // 0..1, origin top left of the texture
  Color4B color;  // multiplies the texel; alpha carries the node's opacity
};

struct DrawBatch {
  const Texture* texture = nullptr;
  BlendMode blend = BlendMode::Alpha;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class DrawList {
 public:
  void clear();
  // A quad given by its four corners (bottom left, bottom right, top right, top left).
  void addQuad(const Texture* texture, BlendMode blend, const DrawVertex corners[4]);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawBatch> batches_;
};

}  // namespace eng
