/*
 * Holds copies of the last remembered game and overlay lists and compares new lists with them
 * element by element. remember() replaces both copies and makes them valid; matches() needs that
 * validity, which forget() takes away, and agreement in both lists.
 */
#include "platform/sdl/ShownFrame.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace platform {

namespace {

// Stands for a batch without a texture; the comparison relies on no real texture having this id.
constexpr std::uint64_t kNoTexture = ~std::uint64_t{0};

std::uint64_t idOf(const eng::DrawBatch& b) {
  return b.texture ? b.texture->id() : kNoTexture;
}

}  // namespace

bool ShownFrame::same(const eng::DrawList& list, const Kept& kept) {
  const auto& v = list.vertices();
  const auto& b = list.batches();
  // The sizes go first: std::equal reads as many kept elements as the list has, and would run past
  // the end of a shorter copy.
  return v.size() == kept.vertices.size() && b.size() == kept.batches.size() &&
         list.indices() == kept.indices &&
         std::equal(v.begin(), v.end(), kept.vertices.begin(),
                    [](const eng::DrawVertex& x, const eng::DrawVertex& y) {
                      return x.position == y.position && x.uv == y.uv && x.color == y.color;
                    }) &&
         std::equal(b.begin(), b.end(), kept.batches.begin(),
                    [](const eng::DrawBatch& x, const Batch& y) {
                      return Batch{idOf(x), x.blend, x.firstIndex, x.indexCount} == y;
                    });
}

void ShownFrame::keep(const eng::DrawList& list, Kept& into) {
  into.vertices.assign(list.vertices().begin(), list.vertices().end());
  into.indices.assign(list.indices().begin(), list.indices().end());
  into.batches.clear();
  for (const eng::DrawBatch& b : list.batches())
    into.batches.push_back({idOf(b), b.blend, b.firstIndex, b.indexCount});
}

bool ShownFrame::matches(const eng::DrawList& game, const eng::DrawList& overlay) const {
  return valid_ && same(game, game_) && same(overlay, overlay_);
}

void ShownFrame::remember(const eng::DrawList& game, const eng::DrawList& overlay) {
  keep(game, game_);
  keep(overlay, overlay_);
  valid_ = true;
}

}  // namespace platform
