#include "engine/assets/Assets.h"

#include "engine/assets/Image.h"
#include "engine/assets/Preloader.h"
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
// A loud magenta-and-white checker, so a missing picture is obvious on screen.
const std::shared_ptr<Texture>& placeholder() {
  static const std::shared_ptr<Texture> tex = [] {
    const int n = Assets::kPlaceholderSize;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y * n + x)) * 4];
        p[0] = 255;
        p[1] = dark ? 0 : 255;
        p[2] = 255;
        p[3] = 255;
      }
    }
    return std::make_shared<Texture>("<missing>", n, n, std::move(px));
  }();
  return tex;
}
}  // namespace

void Assets::setRoot(std::string root) {
  rootPath() = std::move(root);
}
const std::string& Assets::root() {
  return rootPath();
}

std::string Assets::fullPath(const std::string& relative) {
  return joinRoot(rootPath(), relative);
}

std::optional<DecodedPicture> decodePicture(const std::string& root, const std::string& relative,
                                            int density) {
  if (density > 1) {
    // Only a picture of whole units is taken; anything else is not ours.
    auto crisp = decodePngFile(joinRoot(root, Assets::kCrispFolder + relative));
    if (crisp && crisp->width % density == 0 && crisp->height % density == 0) {
      return DecodedPicture{std::move(*crisp), density};
    }
  }
  if (auto img = decodePngFile(joinRoot(root, relative))) return DecodedPicture{std::move(*img), 1};
  return std::nullopt;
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

std::shared_ptr<Texture> Assets::texture(const std::string& relative) {
  auto it = cache().find(relative);
  if (it != cache().end()) return it->second;
  std::shared_ptr<Texture> tex;
  std::optional<DecodedPicture> picture;
  if (Preloader* preloader = preloaderHook()) picture = preloader->take(relative);
  if (!picture) picture = decodePicture(rootPath(), relative, densityValue());
  if (picture) {
    tex = toTexture(relative, std::move(*picture));
  } else {
    log("missing image: %s", relative.c_str());
    tex = placeholder();
  }
  cache().emplace(relative, tex);
  return tex;
}

std::shared_ptr<Texture> Assets::placeholderTexture() {
  return placeholder();
}

bool Assets::isPlaceholder(const Texture& texture) {
  return &texture == placeholder().get();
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

void Assets::clearTextureCache() {
  cache().clear();
}

}  // namespace eng
