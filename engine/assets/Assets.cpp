#include "engine/assets/Assets.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/assets/Image.h"
#include "engine/assets/Preloader.h"
#include "engine/assets/TransparentBleed.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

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
// The size the picture should have, when it has another: a folder of some
// other set of pictures would give the chore wrong hit boxes.
std::optional<std::pair<int, int>> sizeDisagreement(const std::string& relative,
                                                    const DecodedPicture& picture) {
  const auto known = Assets::knownImageSize(relative);
  if (!known || (picture.image.width == known->first * picture.density &&
                 picture.image.height == known->second * picture.density)) {
    return std::nullopt;
  }
  return known;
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
      // Squares of eight pixels: (8, 0) sums to 1 and is white, (8, 8) sums to 2 and is magenta.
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

// The flag tells a root whose index is absent or empty from one not yet looked at, which the empty
// map alone could not.
struct SizeIndex {
  bool loaded = false;
  std::unordered_map<std::string, std::pair<int, int>> sizes;
};
SizeIndex& sizeIndex() {
  static SizeIndex index;
  return index;
}

constexpr std::size_t kMaxSizeIndexBytes = 4u << 20;  // some hundred times the one we build

// Reads the index lazily, so its one complaint goes to the log the run has set up.
// Without it every picture still loads, but a broken one's placeholder loses
// its size (and so its hit box), which is said once.
void loadSizeIndex() {
  SizeIndex& index = sizeIndex();
  if (index.loaded) return;
  index.loaded = true;
  FileRead read = readRegularFile(Assets::fullPath(Assets::kSizeIndex), kMaxSizeIndexBytes);
  if (!read.ok()) {
    log("assets: the image size index %s is %s: a broken picture's stand-in will not have its size",
        Assets::kSizeIndex, read.problem.c_str());
    return;
  }
  std::istringstream in(std::move(read.bytes));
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
                                           int density, std::string* problem) {
  std::optional<DecodedPicture> picture;
  if (density > 1) {
    // Only a picture of whole units is taken; anything else is not ours.
    auto crisp = decodePngFile(joinRoot(root, Assets::kCrispFolder + relative));
    if (crisp && crisp->width % density == 0 && crisp->height % density == 0) {
      picture = DecodedPicture{std::move(*crisp), density};
    }
  }
  if (!picture) {
    if (auto img = decodePngFile(joinRoot(root, relative), problem))
      picture = DecodedPicture{std::move(*img), 1};
  }
  return picture;
}
}  // namespace

std::optional<DecodedPicture> decodePicture(const std::string& root, const std::string& relative,
                                            int density, const std::string& language,
                                            std::string* problem) {
  {
    DecodeTally& tally = decodeTally();
    std::lock_guard lock(tally.mutex);
    ++tally.byPath[relative];
  }
  std::optional<DecodedPicture> picture;
  // Only pictures with words have a variant: for the rest this is one failed open.
  std::error_code ec;
  if (!language.empty() && std::filesystem::is_regular_file(
                               joinRoot(root, Assets::languageFolder(language) + relative), ec))
    picture = decodeOneSet(root, Assets::languageFolder(language) + relative, density, nullptr);
  if (!picture) picture = decodeOneSet(root, relative, density, problem);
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
  // Compared after the clamp, so asking for 3 while at 1 changes nothing and keeps the cache.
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
  std::string problem;
  if (!picture)
    picture = decodePicture(rootPath(), relative, densityValue(), languageValue(), &problem);
  const auto wrongSize = picture ? sizeDisagreement(relative, *picture) : std::nullopt;
  if (picture && !wrongSize) {
    tex = toTexture(relative, std::move(*picture));
  } else if (wrongSize) {
    // Its own size would move the chore's hit boxes; the table's keeps them.
    log("assets: %s is %dx%d, but the size table says %dx%d: a picture of another set? (shown "
        "as a %dx%d placeholder)",
        relative.c_str(), picture->image.width / picture->density,
        picture->image.height / picture->density, wrongSize->first, wrongSize->second,
        wrongSize->first, wrongSize->second);
    tex = placeholderOfSize(wrongSize->first, wrongSize->second);
  } else if (const auto known = knownImageSize(relative)) {
    // Keeping the picture's size keeps its hit box, so the chore still plays.
    log("missing or broken image: %s: %s (shown as a %dx%d placeholder)", relative.c_str(),
        problem.c_str(), known->first, known->second);
    tex = placeholderOfSize(known->first, known->second);
  } else {
    log("missing or broken image: %s: %s", relative.c_str(), problem.c_str());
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

void Assets::setPreloader(Preloader* preloader) {
  preloaderHook() = preloader;
}

std::shared_ptr<Texture> Assets::cached(const std::string& relative) {
  auto it = cache().find(relative);
  return it == cache().end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Assets::adopt(const std::string& relative, DecodedPicture picture) {
  if (auto tex = cached(relative)) return tex;
  // Left to the scene's own ask, which names it, as a picture that failed.
  if (sizeDisagreement(relative, picture)) return nullptr;
  auto tex = toTexture(relative, std::move(picture));
  cache().emplace(relative, tex);
  return tex;
}

std::size_t Assets::releaseUnused() {
  return std::erase_if(cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t Assets::forgetMissing() {
  return std::erase_if(cache(), [](const auto& entry) { return isPlaceholder(*entry.second); });
}

void Assets::clearTextureCache() {
  cache().clear();
}

}  // namespace eng
