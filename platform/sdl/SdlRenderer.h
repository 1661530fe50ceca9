#pragma once
// eng::Renderer on an SDL_Renderer. The window and the offscreen screenshots
// both draw through this class, so a screenshot shows what the window shows.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace platform {

class SdlRenderer : public eng::Renderer {
 public:
  // Behind whatever the frame leaves uncovered.
  static constexpr SDL_Color kClearColor{40, 40, 40, 255};
  // A GPU copy not drawn for this many frames is dropped: its Texture may be
  // gone for good, and if not it is simply uploaded again.
  static constexpr std::uint64_t kEvictAfterFrames = 300;

  struct Stats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls since the last render()
    int uploads = 0;        // textures uploaded, ever
    std::size_t residentTextures = 0;
  };

  // The SDL renderer stays the caller's and must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Starts a frame: clears the output, then draws the list.
  void render(const eng::DrawList& list, eng::Size designSize) override;
  // Draws over what the frame already holds (the window's overlays).
  void renderOver(const eng::DrawList& list, eng::Size designSize);

  // Uploads ahead pictures about to be drawn: those not on the GPU yet, about
  // kUploadPixelsPerFrame a call (at least one picture), so a scene change
  // spreads its uploads over the frames before it. Pictures already uploaded
  // are kept from eviction while they are wanted.
  void uploadAhead(const std::vector<std::shared_ptr<eng::Texture>>& wanted);
  static constexpr std::int64_t kUploadPixelsPerFrame = 512 * 1024;

  // Frees every copy the last render() did not draw: for a target drawn now
  // and then (screenshots), where age in frames says nothing.
  void releaseTexturesNotInLastFrame();

  const Stats& stats() const { return stats_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct Resident {
    SDL_Texture* texture = nullptr;  // null: the upload failed, do not retry
    std::uint64_t lastUsedFrame = 0;
  };

  void drawBatches(const eng::DrawList& list, eng::Size designSize);
  void prepareSoftwareQuads(const eng::DrawList& list);
  SDL_Texture* residentTexture(const eng::Texture& texture);
  void evictUnused();
  void evictOlderThan(std::uint64_t frames);

  SDL_Renderer* renderer_;
  bool software_;
  std::unordered_map<std::uint64_t, Resident> resident_;
  std::vector<SDL_Vertex> vertices_;
  // The software path's blits and tiles, and each batch's (first index, index count) in them.
  std::vector<SDL_Vertex> tiledVertices_;
  std::vector<int> tiledIndices_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tiledBatches_;
  std::uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace platform
