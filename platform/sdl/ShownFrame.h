#pragma once
// What the window shows now, kept so that a frame drawing the very same
// picture need not be drawn again: a still screen costs no redraws.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace platform {

class ShownFrame {
 public:
  // True when the two lists draw exactly what the remembered ones drew.
  bool matches(const eng::DrawList& game, const eng::DrawList& overlay) const;
  // True when the lists draw the same pictures as the remembered ones, each
  // corner moved at most `maxStep` design units and each colour channel
  // changed at most `maxColourStep`: the slow swing of a pulse, a rocking
  // title, a hand drifting. Nothing appeared, vanished or changed picture.
  bool changesOnlySlowly(const eng::DrawList& game, const eng::DrawList& overlay, float maxStep,
                         int maxColourStep) const;
  void remember(const eng::DrawList& game, const eng::DrawList& overlay);
  // The window's content is gone (exposed, resized): the next frame draws.
  void forget() { valid_ = false; }

 private:
  struct Batch {
    std::uint64_t textureId;  // ids, not pointers: a freed texture's address comes back
    eng::BlendMode blend;
    std::uint32_t firstIndex, indexCount;
    bool operator==(const Batch&) const = default;
  };
  struct Kept {
    std::vector<eng::DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;
  };
  static bool same(const eng::DrawList& list, const Kept& kept);
  static bool near(const eng::DrawList& list, const Kept& kept, float maxStep, int maxColourStep);
  static void keep(const eng::DrawList& list, Kept& into);

  Kept game_, overlay_;
  bool valid_ = false;
};

}  // namespace platform
