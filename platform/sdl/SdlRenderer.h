#pragma once
// eng::Renderer on an SDL_Renderer. The window and the offscreen screenshots
// both draw through this class, so a screenshot shows what the window shows.
#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "platform/sdl/FrameDamage.h"

namespace platform {

class SdlRenderer : public eng::Renderer {
 public:
  // Behind whatever the frame leaves uncovered.
  static constexpr SDL_Color kClearColor{40, 40, 40, 255};
  // A GPU copy not drawn for this many frames is dropped: its Texture may be
  // gone for good, and if not it is simply uploaded again.
  static constexpr std::uint64_t kEvictAfterFrames = 300;

  struct Stats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls of the last render() or renderChanged()
    int uploads = 0;        // textures uploaded, ever
    std::size_t residentTextures = 0;
    // The last renderChanged(): the rectangles drawn (0 when nothing
    // changed) and their pixels; the whole output when drawn whole.
    std::size_t regionsDrawn = 0;
    long long pixelsDrawn = 0;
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

  // Draws the lists in order, as render() and renderOver() would. On the
  // software renderer, whose output keeps its pixels, only the rectangles
  // where this frame differs from the last one drawn this way are drawn
  // (see FrameDamage.h); the rest already shows it.
  void renderChanged(std::initializer_list<const eng::DrawList*> lists, eng::Size designSize);
  // Shows what renderChanged() drew: on a software window only its
  // rectangles, nothing at all when nothing changed.
  void present();
  // The output's pixels are gone (exposed, resized, back from the
  // background): the next renderChanged() draws the whole frame.
  void forgetDrawnFrame() { drawnValid_ = false; }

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
  bool isSoftware() const { return software_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct Resident {
    SDL_Texture* texture = nullptr;  // null: the upload failed, do not retry
    std::uint64_t lastUsedFrame = 0;
    // Every texel this one colour (a shade): the software path fills its
    // quads with the colour instead, which a clip cannot change.
    bool uniform = false;
    SDL_Color colour{0, 0, 0, 0};
  };

  void drawBatches(const eng::DrawList& list, eng::Size designSize);
  bool toOutput(const eng::DrawList& list, eng::Size designSize, int& outW, int& outH);
  void submit(const eng::DrawList& list, const SDL_Rect* region);
  void prepareSoftwareQuads(const eng::DrawList& list, int outW, int outH);
  void keepFrameTexturesAlive(const eng::DrawList& list);
  SDL_Texture* residentTexture(const eng::Texture& texture);
  // The one colour of a picture whose texels are all alike, else null.
  const SDL_Color* uniformColour(const eng::Texture* texture) const;
  // The colour a batch is filled with instead of its picture, else null.
  const SDL_Color* fillsInstead(const eng::DrawBatch& batch) const;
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
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tiledBatchVertices_;  // (first, count)
  // Per quad of the list: what it draws, and its (first index, index count)
  // in the tiles; per batch, its (first quad, quad count).
  std::vector<DrawnQuad> quads_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> quadIndices_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> batchQuads_;
  std::vector<int> regionIndices_;
  // What the output shows, for renderChanged().
  eng::DrawList combined_;
  std::vector<DrawnQuad> drawnQuads_;
  bool drawnValid_ = false;
  int drawnW_ = 0, drawnH_ = 0;
  std::vector<SDL_Rect> regions_;
  bool drewWhole_ = false;
  std::uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace platform
