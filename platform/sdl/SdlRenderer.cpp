#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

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

bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), software_(isSoftware(renderer)) {}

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
  evictUnused();
}

void SdlRenderer::renderOver(const eng::DrawList& list, eng::Size designSize) {
  drawBatches(list, designSize);
}

void SdlRenderer::drawBatches(const eng::DrawList& list, eng::Size designSize) {
  if (list.batches().empty() || designSize.width <= 0 || designSize.height <= 0) return;
  int outW = 0;
  int outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return;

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

  const std::vector<SDL_Vertex>* drawVertices = &vertices_;
  const std::vector<int>* drawIndices = &list.indices();
  if (software_) {
    prepareSoftwareQuads(list);
    drawVertices = &tiledVertices_;
    drawIndices = &tiledIndices_;
  }

  const auto& indices = *drawIndices;
  for (std::size_t b = 0; b < list.batches().size(); ++b) {
    eng::DrawBatch batch = list.batches()[b];
    if (software_) {
      batch.firstIndex = tiledBatches_[b].first;
      batch.indexCount = tiledBatches_[b].second;
    }
    if (batch.indexCount == 0 ||
        static_cast<std::size_t>(batch.firstIndex) + batch.indexCount > indices.size()) {
      continue;
    }
    const SDL_BlendMode mode =
        batch.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
      texture = residentTexture(*batch.texture);
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture, mode);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, texture, drawVertices->data(),
                       static_cast<int>(drawVertices->size()), indices.data() + batch.firstIndex,
                       static_cast<int>(batch.indexCount));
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

}  // namespace

// SDL's software renderer copies a pair of triangles as a blit when the
// second holds the rectangle's top-left and bottom-right corners; any other
// pair goes through its per-pixel triangle path, which is several times
// slower and, in SDL 2.26, loses texture precision over large triangles (a
// full-screen picture starts over from its left edge about 80% across). So a
// quad the blit can copy goes whole, corners in that order; every other quad
// is cut into tiles no larger than kMaxTile pixels. Quads are
// parallelograms, so interpolating the corners is exact.
void SdlRenderer::prepareSoftwareQuads(const eng::DrawList& list) {
  constexpr float kMaxTile = 128;
  tiledVertices_.clear();
  tiledIndices_.clear();
  tiledBatches_.clear();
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
      if (isBlittable(bl, br, tr, tl)) {
        for (const SDL_Vertex* v : {&tl, &tr, &br, &bl}) {
          SDL_Vertex c = *v;
          c.tex_coord = {onTexelEdge(c.tex_coord.x, texW), onTexelEdge(c.tex_coord.y, texH)};
          tiledVertices_.push_back(c);
        }
        // (TL, TR, BR), then (TL, BR, BL): the second names the blit's corners.
        for (int k : {0, 1, 2, 0, 2, 3}) tiledIndices_.push_back(base + k);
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
          const int a = base + y * (nx + 1) + x;  // bottom left of the tile
          const int c = a + nx + 1;               // top left
          for (int k : {a, a + 1, c + 1, a, c + 1, c}) tiledIndices_.push_back(k);
        }
      }
    }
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
    SDL_UpdateTexture(entry.texture, nullptr, texture.pixels().data(), texture.pixelWidth() * 4);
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
