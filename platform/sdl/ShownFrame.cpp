/*
 * Decides whether a new frame, given as a game list and an overlay list, differs from the one last
 * passed to remember(). That call copies both lists, with each texture reduced to its id, and
 * later frames are compared with the copies, either exactly or within a tolerance. Both
 * comparisons answer false until remember() has run, and again after forget().
 */
#include "platform/sdl/ShownFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/Texture.h"

namespace platform {

namespace {

constexpr std::uint64_t kNoTexture = ~std::uint64_t{0};

std::uint64_t idOf(const eng::DrawBatch& b) {
  return b.texture ? b.texture->id() : kNoTexture;
}

}  // namespace

bool ShownFrame::same(const eng::DrawList& list, const Kept& kept) {
  const auto& v = list.vertices();
  const auto& b = list.batches();
  // Sizes come first: std::equal reads as many kept elements as the list has.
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

// Steps are measured from the remembered frame, which this leaves untouched, so a slow drift adds
// up: with maxStep 1, moves of 0.4 a frame pass twice and fail at 1.2.
bool ShownFrame::near(const eng::DrawList& list, const Kept& kept, float maxStep,
                      int maxColourStep) {
  const auto& v = list.vertices();
  const auto& b = list.batches();
  if (v.size() != kept.vertices.size() || b.size() != kept.batches.size() ||
      list.indices() != kept.indices)
    return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (!(Batch{idOf(b[i]), b[i].blend, b[i].firstIndex, b[i].indexCount} == kept.batches[i]))
      return false;
  }
  // The bytes are promoted to int before subtracting, so 3 - 5 gives -2, not 254.
  auto close = [&](std::uint8_t x, std::uint8_t y) { return std::abs(x - y) <= maxColourStep; };
  for (std::size_t i = 0; i < v.size(); ++i) {
    const eng::DrawVertex& x = v[i];
    const eng::DrawVertex& y = kept.vertices[i];
    if (!(x.uv == y.uv) || std::fabs(x.position.x - y.position.x) > maxStep ||
        std::fabs(x.position.y - y.position.y) > maxStep || !close(x.color.r, y.color.r) ||
        !close(x.color.g, y.color.g) || !close(x.color.b, y.color.b) ||
        !close(x.color.a, y.color.a))
      return false;
  }
  return true;
}

bool ShownFrame::changesOnlySlowly(const eng::DrawList& game, const eng::DrawList& overlay,
                                   float maxStep, int maxColourStep) const {
  return valid_ && near(game, game_, maxStep, maxColourStep) &&
         near(overlay, overlay_, maxStep, maxColourStep);
}

// Pixels are not copied, so a change to them under the same id goes unnoticed.
void ShownFrame::keep(const eng::DrawList& list, Kept& into) {
  into.vertices.assign(list.vertices().begin(), list.vertices().end());
  into.indices.assign(list.indices().begin(), list.indices().end());
  into.batches.clear();
  for (const eng::DrawBatch& b : list.batches())
    into.batches.push_back({idOf(b), b.blend, b.firstIndex, b.indexCount});
}

// Without valid_, two empty lists would match a new object's empty copies.
bool ShownFrame::matches(const eng::DrawList& game, const eng::DrawList& overlay) const {
  return valid_ && same(game, game_) && same(overlay, overlay_);
}

void ShownFrame::remember(const eng::DrawList& game, const eng::DrawList& overlay) {
  keep(game, game_);
  keep(overlay, overlay_);
  valid_ = true;
}

}  // namespace platform
