/*
 * Compares the quad lists of two frames and returns the rectangles to redraw. Identical quads are
 * first paired in order, and the bounds of whatever stays unpaired, old or new, become the
 * starting regions. These are merged and grown in turn until none cuts a quad that must be drawn
 * whole, and a large total is swapped for the full output. No state is kept between calls. The
 * quads' bounds are read as given, so they must be filled in beforehand; quadBounds computes such
 * a box from the corners.
 */
#include "platform/sdl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform {

namespace {

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
         a.color.a == b.color.a;
}

// Bounds and clipExact are not compared, only what is drawn. A NaN coordinate equals nothing, so a
// quad holding one never pairs and counts as changed.
bool sameQuad(const DrawnQuad& a, const DrawnQuad& b) {
  if (a.texture != b.texture || a.blend != b.blend) return false;
  for (int i = 0; i < 4; ++i)
    if (!sameVertex(a.corners[i], b.corners[i])) return false;
  return true;
}

// Mixes the same fields sameQuad compares, but equal hashes only suggest a match and sameQuad
// still has to confirm it. Floats go in by their bits, so 0.0 and -0.0, equal to sameQuad, hash
// apart; a pair missed that way only adds damage.
std::uint64_t hashQuad(const DrawnQuad& q) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  auto bits = [](float f) {
    std::uint32_t u = 0;
    static_assert(sizeof u == sizeof f);
    __builtin_memcpy(&u, &f, sizeof u);
    return u;
  };
  mix(q.texture);
  mix(q.blend);
  for (const SDL_Vertex& v : q.corners) {
    mix(bits(v.position.x));
    mix(bits(v.position.y));
    mix(bits(v.tex_coord.x));
    mix(bits(v.tex_coord.y));
    mix(std::uint64_t{v.color.r} | std::uint64_t{v.color.g} << 8 | std::uint64_t{v.color.b} << 16 |
        std::uint64_t{v.color.a} << 24);
  }
  return h;
}

bool isEmpty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

long long area(const SDL_Rect& r) {
  return isEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h;
}

// An empty rectangle adds nothing. Without the two checks, the {0, 0, 0, 0} that gatherIntoCells
// starts each cell with would stretch every union to the origin.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely share an edge do not overlap: x 0 with width 10 and x 10 give 10 < 10,
// which is false.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return !isEmpty(a) && !isEmpty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Marks in `matched` the quads of each list that pair up, identical and in
// the same order: the longest run of pairs that keeps the order, found as the
// longest increasing sequence of old places taken in new order.
void matchQuads(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now,
                std::vector<bool>& beforeMatched, std::vector<bool>& nowMatched) {
  beforeMatched.assign(before.size(), false);
  nowMatched.assign(now.size(), false);
  std::size_t head = 0;
  while (head < before.size() && head < now.size() && sameQuad(before[head], now[head])) {
    beforeMatched[head] = nowMatched[head] = true;
    ++head;
  }
  // Counting head in the bound keeps the tail from taking quads the head has paired. With three
  // equal quads before and two now, head reaches 2, tail stays 0, and one old quad is left
  // unpaired.
  std::size_t tail = 0;
  while (tail + head < before.size() && tail + head < now.size() &&
         sameQuad(before[before.size() - 1 - tail], now[now.size() - 1 - tail])) {
    beforeMatched[before.size() - 1 - tail] = nowMatched[now.size() - 1 - tail] = true;
    ++tail;
  }
  const std::size_t beforeEnd = before.size() - tail, nowEnd = now.size() - tail;
  if (head >= beforeEnd || head >= nowEnd) return;

  // Each new quad's candidate: the first old one like it not yet taken.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> places;
  // Filled from the last place to the first, so back() is the earliest old place still free and
  // pop_back takes equal quads in drawing order.
  for (std::size_t i = beforeEnd; i-- > head;) places[hashQuad(before[i])].push_back(i);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (new, old)
  for (std::size_t j = head; j < nowEnd; ++j) {
    auto found = places.find(hashQuad(now[j]));
    if (found == places.end()) continue;
    auto& list = found->second;  // old places, last first
    while (!list.empty() && !sameQuad(before[list.back()], now[j])) list.pop_back();
    if (list.empty()) continue;
    pairs.emplace_back(j, list.back());
    list.pop_back();
  }
  // Longest increasing run of old places (patience sorting, with back links).
  std::vector<std::size_t> tops;  // index into pairs of the smallest end of each length
  // back[k] is the pair before k in the best run ending at k, or -1 at its start. For old places
  // 2, 0, 1 in new order, 0 replaces 2 as the end of length one, then 1 extends it; the walk back
  // marks 1 and 0, and the quad from place 2 counts as moved.
  std::vector<std::ptrdiff_t> back(pairs.size(), -1);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto at =
        std::lower_bound(tops.begin(), tops.end(), pairs[k].second,
                         [&](std::size_t t, std::size_t old) { return pairs[t].second < old; }) -
        tops.begin();
    if (at > 0) back[k] = static_cast<std::ptrdiff_t>(tops[static_cast<std::size_t>(at) - 1]);
    if (static_cast<std::size_t>(at) == tops.size())
      tops.push_back(k);
    else
      tops[static_cast<std::size_t>(at)] = k;
  }
  for (std::ptrdiff_t k = tops.empty() ? -1 : static_cast<std::ptrdiff_t>(tops.back()); k >= 0;
       k = back[static_cast<std::size_t>(k)]) {
    nowMatched[pairs[static_cast<std::size_t>(k)].first] = true;
    beforeMatched[pairs[static_cast<std::size_t>(k)].second] = true;
  }
}

// Many rectangles (a burst of sparkles) are first gathered into the cells of
// a coarse grid by their centres, so the pairwise merging below stays small.
void gatherIntoCells(std::vector<SDL_Rect>& regions) {
  constexpr std::size_t kMaxLoose = 256;
  constexpr int kCells = 4;
  if (regions.size() <= kMaxLoose) return;
  // Starting from 1 keeps the divisions below from dividing by zero.
  int right = 1, bottom = 1;
  for (const SDL_Rect& r : regions) {
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  std::vector<SDL_Rect> cells(kCells * kCells, SDL_Rect{0, 0, 0, 0});
  for (const SDL_Rect& r : regions) {
    // With right at 800, a rectangle at x 300 and 100 wide has its centre at 350, and 350 * 4 /
    // 800 gives column 1. A cell holds whole rectangles, so cells can overlap; mergeRegions joins
    // those afterwards.
    const int cx = std::clamp((r.x + r.w / 2) * kCells / right, 0, kCells - 1);
    const int cy = std::clamp((r.y + r.h / 2) * kCells / bottom, 0, kCells - 1);
    SDL_Rect& cell = cells[static_cast<std::size_t>(cy * kCells + cx)];
    cell = unite(cell, r);
  }
  regions.clear();
  for (const SDL_Rect& c : cells)
    if (!isEmpty(c)) regions.push_back(c);
}

// Merges rectangles that overlap, or that cost little more drawn as one;
// then, while there are too many, the pair whose union grows least.
void mergeRegions(std::vector<SDL_Rect>& regions) {
  // Two 10 × 10 boxes at x 0 and x 50 in one row have a union of 600 pixels, under 200 + 1024, so
  // they merge. At x 0 and x 200 the union is 2100, and they stay apart.
  constexpr long long kSlack = 32 * 32;
  gatherIntoCells(regions);
  // The search restarts after each merge because the larger rectangle may now meet ones already
  // passed over. Each merge removes a rectangle, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        const SDL_Rect u = unite(regions[i], regions[j]);
        if (overlaps(regions[i], regions[j]) ||
            area(u) <= area(regions[i]) + area(regions[j]) + kSlack) {
          regions[i] = u;
          regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  while (regions.size() > kMaxDamagedRegions) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < regions.size(); ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        const long long growth =
            area(unite(regions[i], regions[j])) - area(regions[i]) - area(regions[j]);
        if (best < 0 || growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    }
    // bj is greater than bi, so erasing it leaves the new union in its place.
    regions[bi] = unite(regions[bi], regions[bj]);
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

}  // namespace

SDL_Rect quadBounds(const SDL_Vertex corners[4], int width, int height) {
  float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].position.x);
    x1 = std::max(x1, corners[i].position.x);
    y0 = std::min(y0, corners[i].position.y);
    y1 = std::max(y1, corners[i].position.y);
  }
  // The limit is tested before the cast, since converting a float that does not fit an int is
  // undefined. Corners from x 10.4 to 19.2 on a wide enough output give left 9 and right 21; a
  // quad far outside gets zero width or height and is later skipped as empty.
  auto clampTo = [](float v, int limit) {
    if (!(v > 0)) return 0;  // NaN too
    return v >= static_cast<float>(limit) ? limit : static_cast<int>(v);
  };
  const int left = clampTo(std::floor(x0) - 1, width);
  const int top = clampTo(std::floor(y0) - 1, height);
  const int right = clampTo(std::ceil(x1) + 1, width);
  const int bottom = clampTo(std::ceil(y1) + 1, height);
  return {left, top, right - left, bottom - top};
}

std::vector<SDL_Rect> damagedRegions(const std::vector<DrawnQuad>& before,
                                     const std::vector<DrawnQuad>& now, int width, int height) {
  const SDL_Rect whole{0, 0, width, height};
  std::vector<bool> beforeMatched, nowMatched;
  matchQuads(before, now, beforeMatched, nowMatched);
  std::vector<SDL_Rect> regions;
  // Old boxes count too: a quad that moved or vanished leaves pixels behind that must be painted
  // over.
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!beforeMatched[i] && !isEmpty(before[i].bounds)) regions.push_back(before[i].bounds);
  for (std::size_t j = 0; j < now.size(); ++j)
    if (!nowMatched[j] && !isEmpty(now[j].bounds)) regions.push_back(now[j].bounds);
  if (regions.empty()) return regions;

  // Grow each rectangle over the inexact quads it cuts, until none is cut.
  for (bool grew = true; grew;) {
    // Merging belongs inside the loop: a grown rectangle may reach another, and a union may cut a
    // quad that neither part cut. The last pass grows nothing after its merge, so the limit on the
    // number of regions still holds at the end.
    mergeRegions(regions);
    grew = false;
    for (SDL_Rect& r : regions) {
      for (const DrawnQuad& q : now) {
        // Only the new frame's quads are tested, as they are the ones drawn again. One lying
        // wholly inside or outside the rectangle is not cut.
        if (q.clipExact || !overlaps(r, q.bounds) || contains(r, q.bounds)) continue;
        r = unite(r, q.bounds);
        grew = true;
      }
    }
  }
  // On a 1000 × 500 output the limit is 300000 pixels, so regions adding up to 350000 are replaced
  // by one covering everything.
  long long damaged = 0;
  for (const SDL_Rect& r : regions) damaged += area(r);
  if (static_cast<double>(damaged) > kWholeFrameShare * static_cast<double>(area(whole)))
    return {whole};
  return regions;
}

}  // namespace platform
