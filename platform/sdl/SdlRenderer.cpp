#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace platform {

namespace {

// SDL's software renderer redraws an axis-aligned textured quad as a blit,
// which can mirror but not turn it: at 90° or 270° it comes out wrong. The
// tiles of a quad that must not be blitted get every other grid point moved
// by a sliver of a pixel, so no tile is an exact rectangle.
void keepTilesOffTheBlitPath(SDL_Vertex* grid, std::size_t count, int nx) {
  constexpr float kSliver = 1.0f / 64;
  const auto row = static_cast<std::size_t>(nx) + 1;
  for (std::size_t i = 0; i < count; ++i) {
    if ((i % row + i / row) % 2 == 1) grid[i].position.x += kSliver;
  }
}

bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), software_(drawsInSoftware(renderer)) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, entry] : resident_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

void SdlRenderer::render(const eng::DrawList& list, eng::Size designSize) {
  ++frame_;
  stats_.geometryCalls = 0;
  SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
  SDL_RenderClear(renderer_);
  drawBatches(list, designSize);
  // Drawn whole: whatever renderChanged() remembered no longer holds.
  drawnValid_ = false;
  drewWhole_ = true;
  evictUnused();
}

void SdlRenderer::renderOver(const eng::DrawList& list, eng::Size designSize) {
  drawBatches(list, designSize);
}

namespace {

void appendQuads(const eng::DrawList& from, eng::DrawList& to) {
  const auto& v = from.vertices();
  const auto& indices = from.indices();
  for (const eng::DrawBatch& batch : from.batches()) {
    const std::size_t end =
        std::min<std::size_t>(indices.size(), std::size_t{batch.firstIndex} + batch.indexCount);
    for (std::size_t i = batch.firstIndex; i + 6 <= end; i += 6) {
      const auto q = static_cast<std::size_t>(indices[i]);
      if (q + 3 < v.size()) to.addQuad(batch.texture, batch.blend, &v[q]);
    }
  }
}

long long pixels(const SDL_Rect& r) {
  return static_cast<long long>(r.w) * r.h;
}

}  // namespace

void SdlRenderer::renderChanged(std::initializer_list<const eng::DrawList*> lists,
                                eng::Size designSize) {
  ++frame_;
  stats_.geometryCalls = 0;
  combined_.clear();
  for (const eng::DrawList* list : lists) appendQuads(*list, combined_);
  int outW = 0;
  int outH = 0;
  const bool drawable = toOutput(combined_, designSize, outW, outH);
  SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
  if (!software_ || !drawable) {
    SDL_RenderClear(renderer_);
    if (drawable) submit(combined_, nullptr);
    drawnValid_ = false;
    drewWhole_ = true;
    regions_.assign(1, SDL_Rect{0, 0, outW, outH});
  } else {
    keepFrameTexturesAlive(combined_);  // uploaded first: what each picture is decides the damage
    prepareSoftwareQuads(combined_, outW, outH);
    const bool same = drawnValid_ && outW == drawnW_ && outH == drawnH_;
    regions_ = same ? damagedRegions(drawnQuads_, quads_, outW, outH)
                    : std::vector<SDL_Rect>{SDL_Rect{0, 0, outW, outH}};
    drewWhole_ = regions_.size() == 1 && regions_[0].w == outW && regions_[0].h == outH;
    if (drewWhole_) {
      SDL_RenderClear(renderer_);
      submit(combined_, nullptr);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      for (const SDL_Rect& r : regions_) {
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b,
                               kClearColor.a);
        SDL_RenderFillRect(renderer_, &r);
        submit(combined_, &r);
      }
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    std::swap(drawnQuads_, quads_);
    drawnValid_ = true;
    drawnW_ = outW;
    drawnH_ = outH;
  }
  stats_.regionsDrawn = regions_.size();
  stats_.pixelsDrawn = 0;
  for (const SDL_Rect& r : regions_) stats_.pixelsDrawn += pixels(r);
  evictUnused();
}

void SdlRenderer::present() {
  SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (!window || drewWhole_) {
    SDL_RenderPresent(renderer_);
  } else if (!regions_.empty()) {
    // The window's surface holds the whole frame: only the changed part goes out.
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window, regions_.data(), static_cast<int>(regions_.size()));
  }
  regions_.clear();
  drewWhole_ = false;
}

void SdlRenderer::keepFrameTexturesAlive(const eng::DrawList& list) {
  for (const eng::DrawBatch& batch : list.batches()) {
    if (batch.texture) residentTexture(*batch.texture);
  }
}

bool SdlRenderer::toOutput(const eng::DrawList& list, eng::Size designSize, int& outW, int& outH) {
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
    outW = outH = 0;
    return false;
  }
  if (list.batches().empty() || designSize.width <= 0 || designSize.height <= 0) return false;
  // Exact fit: design x grows right, design y grows up, output y grows down.
  const float sx = static_cast<float>(outW) / designSize.width;
  const float sy = static_cast<float>(outH) / designSize.height;
  const auto& source = list.vertices();
  vertices_.resize(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const eng::DrawVertex& v = source[i];
    vertices_[i] = SDL_Vertex{
        SDL_FPoint{v.position.x * sx, (designSize.height - v.position.y) * sy},
        SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.uv.x, v.uv.y}};
  }
  return true;
}

void SdlRenderer::drawBatches(const eng::DrawList& list, eng::Size designSize) {
  int outW = 0;
  int outH = 0;
  if (!toOutput(list, designSize, outW, outH)) return;
  if (software_) {
    keepFrameTexturesAlive(list);  // uploaded first, as renderChanged() does
    prepareSoftwareQuads(list, outW, outH);
  }
  submit(list, nullptr);
}

// One SDL_RenderGeometry a batch, handed only that batch's vertices; within
// a region, only the quads that reach it.
void SdlRenderer::submit(const eng::DrawList& list, const SDL_Rect* region) {
  const auto& listIndices = list.indices();
  for (std::size_t b = 0; b < list.batches().size(); ++b) {
    const eng::DrawBatch& batch = list.batches()[b];
    const SDL_Vertex* vertices = nullptr;
    int vertexCount = 0;
    const int* first = nullptr;
    int indexCount = 0;
    if (software_) {
      vertices = tiledVertices_.data() + tiledBatchVertices_[b].first;
      vertexCount = static_cast<int>(tiledBatchVertices_[b].second);
      if (region) {
        regionIndices_.clear();
        const auto [firstQuad, quadCount] = batchQuads_[b];
        for (std::uint32_t q = firstQuad; q < firstQuad + quadCount; ++q) {
          SDL_Rect meet;
          if (!SDL_IntersectRect(&quads_[q].bounds, region, &meet)) continue;
          const auto [from, count] = quadIndices_[q];
          regionIndices_.insert(regionIndices_.end(), tiledIndices_.begin() + from,
                                tiledIndices_.begin() + from + count);
        }
        first = regionIndices_.data();
        indexCount = static_cast<int>(regionIndices_.size());
      } else {
        first = tiledIndices_.data() + tiledBatches_[b].first;
        indexCount = static_cast<int>(tiledBatches_[b].second);
      }
    } else {
      if (batch.indexCount == 0 ||
          static_cast<std::size_t>(batch.firstIndex) + batch.indexCount > listIndices.size()) {
        continue;
      }
      // A batch's quads are consecutive: its vertices start at its first index.
      const int firstVertex = listIndices[batch.firstIndex];
      regionIndices_.resize(batch.indexCount);
      int last = firstVertex;
      for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
        const int index = listIndices[batch.firstIndex + i];
        last = std::max(last, index);
        regionIndices_[i] = index - firstVertex;
      }
      if (firstVertex < 0 || static_cast<std::size_t>(last) >= vertices_.size()) continue;
      vertices = vertices_.data() + firstVertex;
      vertexCount = last - firstVertex + 1;
      first = regionIndices_.data();
      indexCount = static_cast<int>(batch.indexCount);
    }
    if (indexCount == 0) continue;
    const SDL_BlendMode mode =
        batch.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    if (batch.texture && !(software_ && fillsInstead(batch))) {
      texture = residentTexture(*batch.texture);
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture, mode);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, first, indexCount);
    ++stats_.geometryCalls;
  }
}

namespace {

// An unturned, unmirrored, axis-aligned quad of one colour, its texture a
// sub-rectangle within 0..1: what SDL's software renderer can copy as a blit.
bool isBlittable(const SDL_Vertex& bl, const SDL_Vertex& br, const SDL_Vertex& tr,
                 const SDL_Vertex& tl) {
  auto same = [](SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  auto unit = [](float t) { return t >= 0.0f && t <= 1.0f; };
  // Screen y grows down, texture v grows down: the top edge is the smaller y and v.
  return bl.position.y == br.position.y && tl.position.y == tr.position.y &&
         bl.position.x == tl.position.x && br.position.x == tr.position.x &&
         bl.position.x < br.position.x && tl.position.y < bl.position.y &&
         bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.y == tr.tex_coord.y &&
         bl.tex_coord.x == tl.tex_coord.x && br.tex_coord.x == tr.tex_coord.x &&
         bl.tex_coord.x < br.tex_coord.x && tl.tex_coord.y < bl.tex_coord.y &&
         unit(tl.tex_coord.x) && unit(tl.tex_coord.y) && unit(br.tex_coord.x) &&
         unit(br.tex_coord.y) && same(bl.color, br.color) && same(bl.color, tr.color) &&
         same(bl.color, tl.color);
}

// The blit takes its source rectangle as u · width truncated to a whole
// texel, and k / w · w can come out a hair under k: a nudge of 1/256 texel
// keeps an edge that sits on a texel boundary on it.
float onTexelEdge(float t, int size) {
  if (size <= 0 || t >= 1.0f) return t;
  const float texel = t * static_cast<float>(size);
  const float whole = std::round(texel);
  if (std::fabs(texel - whole) > 1.0f / 64) return t;
  return std::min(1.0f, (whole + 1.0f / 256) / static_cast<float>(size));
}

// Whether SDL copies the blit (corners TL, TR, BR, BL as sent) at its own
// size: it truncates the source rectangle to whole texels and the target to
// whole pixels, and scales when the two differ. A scaled copy, clipped,
// starts its sampling afresh at the clip's edge, so it draws slightly
// differently from the same copy whole; one at its own size does not.
bool isCopyAtItsOwnSize(const SDL_Vertex* c, int texW, int texH) {
  const SDL_Vertex& tl = c[0];
  const SDL_Vertex& br = c[2];
  const int sx = static_cast<int>(tl.tex_coord.x * static_cast<float>(texW));
  const int sy = static_cast<int>(tl.tex_coord.y * static_cast<float>(texH));
  const int sw =
      static_cast<int>(br.tex_coord.x * static_cast<float>(texW) - static_cast<float>(sx));
  const int sh =
      static_cast<int>(br.tex_coord.y * static_cast<float>(texH) - static_cast<float>(sy));
  const int dw = static_cast<int>(br.position.x - tl.position.x);
  const int dh = static_cast<int>(br.position.y - tl.position.y);
  return sw == dw && sh == dh;
}

}  // namespace

// SDL's software renderer copies a pair of triangles as a blit when the
// second holds the rectangle's top-left and bottom-right corners; any other
// pair goes through its per-pixel triangle path, which is several times
// slower and, in SDL 2.26, loses texture precision over large triangles (a
// full-screen picture starts over from its left edge about 80% across). So a
// quad the blit can copy goes whole, corners in that order; every other quad
// is cut into tiles no larger than kMaxTile pixels. Quads are
// parallelograms, so interpolating the corners is exact.
void SdlRenderer::prepareSoftwareQuads(const eng::DrawList& list, int outW, int outH) {
  constexpr float kMaxTile = 128;
  tiledVertices_.clear();
  tiledIndices_.clear();
  tiledBatches_.clear();
  tiledBatchVertices_.clear();
  quads_.clear();
  quadIndices_.clear();
  batchQuads_.clear();
  const auto& indices = list.indices();
  auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    return SDL_Vertex{SDL_FPoint{a.position.x + (b.position.x - a.position.x) * t,
                                 a.position.y + (b.position.y - a.position.y) * t},
                      a.color,
                      SDL_FPoint{a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                                 a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
  };
  for (const eng::DrawBatch& batch : list.batches()) {
    const auto first = static_cast<int>(tiledIndices_.size());
    const auto firstQuad = static_cast<std::uint32_t>(quads_.size());
    // A batch's indices count from its own first vertex: SDL looks at every
    // vertex it is handed, so each call gets only its batch's.
    const auto batchVertex = static_cast<int>(tiledVertices_.size());
    // A picture of one colour is drawn as that colour, untextured: SDL drops
    // a stretched copy clipped to less than a texel, and fills clip exactly.
    // (SDL's software fills do not add light: additive ones stay copies.)
    const SDL_Color* uniform = fillsInstead(batch);
    const std::optional<SDL_Color> one =
        uniform ? std::optional<SDL_Color>(*uniform) : std::nullopt;
    auto fillWith = [&](SDL_Color texel, int from) {
      auto times = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a * b + 127) / 255);
      };
      for (std::size_t i = static_cast<std::size_t>(from); i < tiledVertices_.size(); ++i) {
        SDL_Color& c = tiledVertices_[i].color;
        c = {times(c.r, texel.r), times(c.g, texel.g), times(c.b, texel.b), times(c.a, texel.a)};
      }
    };
    const int texW = batch.texture ? batch.texture->pixelWidth() : 0;
    const int texH = batch.texture ? batch.texture->pixelHeight() : 0;
    const std::size_t end =
        std::min<std::size_t>(indices.size(), std::size_t{batch.firstIndex} + batch.indexCount);
    for (std::size_t i = batch.firstIndex; i + 6 <= end; i += 6) {
      const auto q = static_cast<std::size_t>(indices[i]);  // corners q..q+3: BL, BR, TR, TL
      if (q + 3 >= vertices_.size()) continue;
      const SDL_Vertex& bl = vertices_[q];
      const SDL_Vertex& br = vertices_[q + 1];
      const SDL_Vertex& tr = vertices_[q + 2];
      const SDL_Vertex& tl = vertices_[q + 3];
      const auto base = static_cast<int>(tiledVertices_.size());
      DrawnQuad drawn;
      drawn.texture = batch.texture ? batch.texture->id() : ~std::uint64_t{0};
      drawn.blend = static_cast<std::uint8_t>(batch.blend);
      drawn.corners[0] = bl;
      drawn.corners[1] = br;
      drawn.corners[2] = tr;
      drawn.corners[3] = tl;
      drawn.bounds = quadBounds(drawn.corners, outW, outH);
      const auto firstTiledIndex = static_cast<std::uint32_t>(tiledIndices_.size());
      auto record = [&] {
        quads_.push_back(drawn);
        quadIndices_.emplace_back(
            firstTiledIndex, static_cast<std::uint32_t>(tiledIndices_.size()) - firstTiledIndex);
      };
      if (isBlittable(bl, br, tr, tl)) {
        for (const SDL_Vertex* v : {&tl, &tr, &br, &bl}) {
          SDL_Vertex c = *v;
          c.tex_coord = {onTexelEdge(c.tex_coord.x, texW), onTexelEdge(c.tex_coord.y, texH)};
          tiledVertices_.push_back(c);
        }
        // (TL, TR, BR), then (TL, BR, BL): the second names the blit's corners.
        for (int k : {0, 1, 2, 0, 2, 3}) tiledIndices_.push_back(base - batchVertex + k);
        drawn.clipExact =
            !batch.texture || one || isCopyAtItsOwnSize(tiledVertices_.data() + base, texW, texH);
        if (one) fillWith(*one, base);
        record();
        continue;
      }
      const float along = std::hypot(br.position.x - bl.position.x, br.position.y - bl.position.y);
      const float across = std::hypot(tl.position.x - bl.position.x, tl.position.y - bl.position.y);
      const int nx = std::max(1, static_cast<int>(std::ceil(along / kMaxTile)));
      const int ny = std::max(1, static_cast<int>(std::ceil(across / kMaxTile)));
      for (int y = 0; y <= ny; ++y) {
        const float ty = static_cast<float>(y) / static_cast<float>(ny);
        const SDL_Vertex left = lerp(bl, tl, ty);
        const SDL_Vertex right = lerp(br, tr, ty);
        for (int x = 0; x <= nx; ++x)
          tiledVertices_.push_back(
              lerp(left, right, static_cast<float>(x) / static_cast<float>(nx)));
      }
      const bool screenAligned =
          (bl.position.y == br.position.y && bl.position.x == tl.position.x) ||
          (bl.position.x == br.position.x && bl.position.y == tl.position.y);
      if (screenAligned) {
        keepTilesOffTheBlitPath(tiledVertices_.data() + base,
                                tiledVertices_.size() - static_cast<std::size_t>(base), nx);
      }
      for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
          const int a = base - batchVertex + y * (nx + 1) + x;  // bottom left of the tile
          const int c = a + nx + 1;                             // top left
          for (int k : {a, a + 1, c + 1, a, c + 1, c}) tiledIndices_.push_back(k);
        }
      }
      if (one) fillWith(*one, base);
      record();  // triangles: SDL fills them pixel by pixel, clipped or not
    }
    batchQuads_.emplace_back(firstQuad, static_cast<std::uint32_t>(quads_.size()) - firstQuad);
    tiledBatchVertices_.emplace_back(static_cast<std::uint32_t>(batchVertex),
                                     static_cast<std::uint32_t>(tiledVertices_.size()) -
                                         static_cast<std::uint32_t>(batchVertex));
    tiledBatches_.emplace_back(
        static_cast<std::uint32_t>(first),
        static_cast<std::uint32_t>(tiledIndices_.size()) - static_cast<std::uint32_t>(first));
  }
}

SDL_Texture* SdlRenderer::residentTexture(const eng::Texture& texture) {
  auto found = resident_.find(texture.id());
  if (found != resident_.end()) {
    found->second.lastUsedFrame = frame_;
    return found->second.texture;
  }

  Resident entry;
  entry.lastUsedFrame = frame_;
  const std::size_t expected = static_cast<std::size_t>(texture.pixelWidth()) *
                               static_cast<std::size_t>(texture.pixelHeight()) * 4;
  if (texture.pixelWidth() > 0 && texture.pixelHeight() > 0 &&
      texture.pixels().size() == expected) {
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.pixelWidth(), texture.pixelHeight());
  }
  if (entry.texture) {
    // The pixels were bled into their transparent edges when decoded.
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), texture.pixelWidth() * 4);
    entry.uniform = true;
    for (std::size_t i = 4; i + 3 < expected && entry.uniform; i += 4)
      entry.uniform =
          std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(i),
                     pixels.begin() + static_cast<std::ptrdiff_t>(i) + 4, pixels.begin());
    if (entry.uniform) entry.colour = {pixels[0], pixels[1], pixels[2], pixels[3]};
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++stats_.uploads;
  } else {
    eng::log("renderer: cannot upload texture %s (%dx%d): %s", texture.path().c_str(),
             texture.pixelWidth(), texture.pixelHeight(), SDL_GetError());
  }
  resident_.emplace(texture.id(), entry);
  stats_.residentTextures = resident_.size();
  return entry.texture;
}

const SDL_Color* SdlRenderer::fillsInstead(const eng::DrawBatch& batch) const {
  return batch.blend == eng::BlendMode::Alpha ? uniformColour(batch.texture) : nullptr;
}

const SDL_Color* SdlRenderer::uniformColour(const eng::Texture* texture) const {
  if (!texture) return nullptr;
  const auto found = resident_.find(texture->id());
  return found != resident_.end() && found->second.texture && found->second.uniform
             ? &found->second.colour
             : nullptr;
}

void SdlRenderer::uploadAhead(const std::vector<std::shared_ptr<eng::Texture>>& wanted) {
  std::int64_t budget = kUploadPixelsPerFrame;
  bool uploaded = false;
  for (const auto& texture : wanted) {
    if (!texture) continue;
    if (auto found = resident_.find(texture->id()); found != resident_.end()) {
      found->second.lastUsedFrame = frame_;
      continue;
    }
    const std::int64_t pixels =
        static_cast<std::int64_t>(texture->pixelWidth()) * texture->pixelHeight();
    if (uploaded && pixels > budget) continue;
    residentTexture(*texture);
    uploaded = true;
    budget -= pixels;
  }
}

void SdlRenderer::evictUnused() {
  if (frame_ % 30 == 0) evictOlderThan(kEvictAfterFrames);
}

void SdlRenderer::releaseTexturesNotInLastFrame() {
  evictOlderThan(0);
}

void SdlRenderer::evictOlderThan(std::uint64_t frames) {
  for (auto it = resident_.begin(); it != resident_.end();) {
    if (frame_ - it->second.lastUsedFrame > frames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = resident_.erase(it);
    } else {
      ++it;
    }
  }
  stats_.residentTextures = resident_.size();
}

}  // namespace platform
