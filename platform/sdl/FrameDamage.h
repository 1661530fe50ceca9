#pragma once
// Where a frame differs from the one before it, so a target that keeps its
// pixels (SDL's software renderer on a window's surface) redraws only there.
// A quad that is the same in both frames, in the same order relative to the
// other unchanged quads, draws the same pixels; every other quad's box, old
// and new, is damaged. Redrawing a rectangle clips the quads that cross it,
// and SDL draws a scaled blit slightly differently once clipped, so a
// rectangle that cuts one grows to hold it whole: the damaged frame is then
// pixel for pixel the frame drawn whole.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

struct DrawnQuad {
  // What is drawn: the picture, its blend, its corners on the output.
  std::uint64_t texture = 0;
  std::uint8_t blend = 0;
  SDL_Vertex corners[4] = {};
  // The pixels its drawing may touch, within the output.
  SDL_Rect bounds{0, 0, 0, 0};
  // Clipped, it draws exactly the pixels it draws whole (a copy at its own
  // size, or triangles, which SDL fills pixel by pixel).
  bool clipExact = true;
};

// At most this many rectangles; more are merged.
inline constexpr std::size_t kMaxDamagedRegions = 8;
// Damage over this share of the output is drawn whole.
inline constexpr double kWholeFrameShare = 0.6;

// The rectangles to redraw on an output of width × height so that it shows
// `now` where it showed `before`: none when nothing changed, one covering the
// output when the change is that large.
std::vector<SDL_Rect> damagedRegions(const std::vector<DrawnQuad>& before,
                                     const std::vector<DrawnQuad>& now, int width, int height);

// The pixel box of a quad's corners, a pixel wider each way (SDL truncates
// positions), within the output.
SDL_Rect quadBounds(const SDL_Vertex corners[4], int width, int height);

}  // namespace platform
