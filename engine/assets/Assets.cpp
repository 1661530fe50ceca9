#include "engine/assets/Assets.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

#include "engine/assets/Image.h"
#include "engine/assets/Preloader.h"
#include "engine/assets/TransparentBleed.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::string& rootPath() {
  static std::string r = "assets";
  return r;
}
int& densityValue() {
  static int d = 1;
  return d;
}
std::string& languageValue() {
  static std::string l;
  return l;
}
// Every decodePicture call by path, on any thread: what a run decodes is
// counted, not timed.
struct DecodeTally {
  std::mutex mutex;
  std::map<std::string, int> byPath;
};
DecodeTally& decodeTally() {
  static DecodeTally tally;
  return tally;
}
Preloader*& preloaderHook() {
  static Preloader* p = nullptr;
  return p;
}
std::string joinRoot(const std::string& root, const std::string& relative) {
  return root.empty() ? relative : root + "/" + relative;
}
std::shared_ptr<Texture> toTexture(const std::string& relative, DecodedPicture picture) {
  return std::make_shared<Texture>(relative, picture.image.width, picture.image.height,
                                   std::move(picture.image.rgba), picture.density);
}
std::unordered_map<std::string, std::shared_ptr<Texture>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<Texture>> c;
  return c;
}
constexpr const char* kPlaceholderPath = "<missing>";
constexpr int kMaxPlaceholderSide = 4096;

// A loud magenta-and-white checker, so a missing picture is obvious on screen.
std::shared_ptr<Texture> makeChecker(int w, int h) {
  const auto width = static_cast<std::size_t>(w);
  std::vector<std::uint8_t> px(width * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p =
          &px[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
      p[0] = 255;
      p[1] = dark ? 0 : 255;
      p[2] = 255;
      p[3] = 255;
    }
  }
  return std::make_shared<Texture>(kPlaceholderPath, w, h, std::move(px));
}
const std::shared_ptr<Texture>& placeholder() {
  static const std::shared_ptr<Texture> tex =
      makeChecker(Assets::kPlaceholderSize, Assets::kPlaceholderSize);
  return tex;
}
// One checker per size, shared by every broken picture of that size.
std::shared_ptr<Texture> placeholderOfSize(int w, int h) {
  static std::map<std::pair<int, int>, std::shared_ptr<Texture>> bySize;
  auto& tex = bySize[{w, h}];
  if (!tex) tex = makeChecker(w, h);
  return tex;
}

struct SizeIndex {
  bool loaded = false;
  std::unordered_map<std::string, std::pair<int, int>> sizes;
};
SizeIndex& sizeIndex() {
  static SizeIndex index;
  return index;
}

// Reads the index lazily, so its one complaint goes to the log the run has set up.
// A root without an index (a test's scratch folder) simply knows no sizes.
void loadSizeIndex() {
  SizeIndex& index = sizeIndex();
  if (index.loaded) return;
  index.loaded = true;
  std::ifstream in(Assets::fullPath(Assets::kSizeIndex), std::ios::binary);
  if (!in) return;
  std::string line;
  int lineNo = 0, bad = 0, firstBad = 0;
  while (std::getline(in, line) && lineNo < 100000) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t');
    const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    int w = 0, h = 0;
    bool ok = tab2 != std::string::npos && tab1 > 0;
    if (ok) {
      const char* b = line.data();
      const auto end2 = line.find('\t', tab2 + 1);
      const std::size_t hEnd = end2 == std::string::npos ? line.size() : end2;
      const auto rw = std::from_chars(b + tab1 + 1, b + tab2, w);
      const auto rh = std::from_chars(b + tab2 + 1, b + hEnd, h);
      ok = rw.ec == std::errc() && rw.ptr == b + tab2 && rh.ec == std::errc() &&
           rh.ptr == b + hEnd && w > 0 && h > 0 && w <= kMaxPlaceholderSide &&
           h <= kMaxPlaceholderSide;
    }
    if (!ok) {
      if (bad++ == 0) firstBad = lineNo;
      continue;
    }
    index.sizes[line.substr(0, tab1)] = {w, h};
  }
  if (bad > 0)
    log("assets: the image size index %s is damaged (line %d, %d bad lines)", Assets::kSizeIndex,
        firstBad, bad);
}
}  // namespace

void Assets::setRoot(std::string root) {
  // What was decoded and indexed is the old root's.
  if (root != rootPath()) cache().clear();
  rootPath() = std::move(root);
  sizeIndex() = SizeIndex{};
}
const std::string& Assets::root() {
  return rootPath();
}

std::string Assets::fullPath(const std::string& relative) {
  return joinRoot(rootPath(), relative);
}

namespace {
std::optional<DecodedPicture> decodeOneSet(const std::string& root, const std::string& relative,
                                           int density) {
  std::optional<DecodedPicture> picture;
  if (density > 1) {
    // Only a picture of whole units is taken; anything else is not ours.
    auto crisp = decodePngFile(joinRoot(root, Assets::kCrispFolder + relative));
    if (crisp && crisp->width % density == 0 && crisp->height % density == 0) {
      picture = DecodedPicture{std::move(*crisp), density};
    }
  }
  if (!picture) {
    if (auto img = decodePngFile(joinRoot(root, relative)))
      picture = DecodedPicture{std::move(*img), 1};
  }
  return picture;
}
}  // namespace

std::optional<DecodedPicture> decodePicture(const std::string& root, const std::string& relative,
                                            int density, const std::string& language) {
  {
    DecodeTally& tally = decodeTally();
    std::lock_guard lock(tally.mutex);
    ++tally.byPath[relative];
  }
  std::optional<DecodedPicture> picture;
  // Only pictures with words have a variant: for the rest this is one failed open.
  if (!language.empty() &&
      isRegularFile(joinRoot(root, Assets::languageFolder(language) + relative)))
    picture = decodeOneSet(root, Assets::languageFolder(language) + relative, density);
  if (!picture) picture = decodeOneSet(root, relative, density);
  // Here, once, rather than in every renderer at every upload.
  if (picture) bleedIntoTransparent(picture->image);
  return picture;
}

std::map<std::string, int> pictureDecodeCounts() {
  DecodeTally& tally = decodeTally();
  std::lock_guard lock(tally.mutex);
  return tally.byPath;
}

void Assets::setDensity(int density) {
  density = density == 2 ? 2 : 1;  // the two sets the build makes
  if (density == densityValue()) return;
  densityValue() = density;
  cache().clear();
}

int Assets::density() {
  return densityValue();
}

void Assets::setLanguage(std::string language) {
  if (language == languageValue()) return;
  languageValue() = std::move(language);
  cache().clear();
}

const std::string& Assets::language() {
  return languageValue();
}

std::string Assets::languageFolder(const std::string& language) {
  return "lang/" + language + "/";
}

std::shared_ptr<Texture> Assets::texture(const std::string& relative) {
  auto it = cache().find(relative);
  if (it != cache().end()) return it->second;
  std::shared_ptr<Texture> tex;
  std::optional<DecodedPicture> picture;
  if (Preloader* preloader = preloaderHook()) picture = preloader->take(relative);
  if (!picture) picture = decodePicture(rootPath(), relative, densityValue(), languageValue());
  if (picture) {
    tex = toTexture(relative, std::move(*picture));
  } else if (const auto known = knownImageSize(relative)) {
    // Keeping the picture's size keeps its hit box, so the chore still plays.
    log("missing or broken image: %s (shown as a %dx%d placeholder)", relative.c_str(),
        known->first, known->second);
    tex = placeholderOfSize(known->first, known->second);
  } else {
    log("missing or broken image: %s", relative.c_str());
    tex = placeholder();
  }
  cache().emplace(relative, tex);
  return tex;
}

std::shared_ptr<Texture> Assets::placeholderTexture() {
  return placeholder();
}

bool Assets::isPlaceholder(const Texture& texture) {
  return texture.path() == kPlaceholderPath;
}

std::optional<std::pair<int, int>> Assets::knownImageSize(const std::string& relative) {
  loadSizeIndex();
  const auto& sizes = sizeIndex().sizes;
  auto it = sizes.find(relative);
  if (it == sizes.end()) return std::nullopt;
  return it->second;
}

bool isRegularFile(const std::string& fullPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fullPath, ec);
}

void Assets::setPreloader(Preloader* preloader) {
  preloaderHook() = preloader;
}

std::shared_ptr<Texture> Assets::cached(const std::string& relative) {
  auto it = cache().find(relative);
  return it == cache().end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Assets::adopt(const std::string& relative, DecodedPicture picture) {
  if (auto tex = cached(relative)) return tex;
  auto tex = toTexture(relative, std::move(picture));
  cache().emplace(relative, tex);
  return tex;
}

std::size_t Assets::releaseUnused() {
  return std::erase_if(cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

void Assets::clearTextureCache() {
  cache().clear();
}

}  // namespace eng
