#include "engine/assets/Assets.h"

#include "engine/assets/Image.h"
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

void Assets::setRoot(std::string root) { rootPath() = std::move(root); }
const std::string& Assets::root() { return rootPath(); }

std::string Assets::fullPath(const std::string& relative) {
  if (rootPath().empty()) return relative;
  return rootPath() + "/" + relative;
}

void Assets::setDensity(int density) {
  density = density == 2 ? 2 : 1;  // the two sets the build makes
  if (density == densityValue()) return;
  densityValue() = density;
  cache().clear();
}

int Assets::density() { return densityValue(); }

std::shared_ptr<Texture> Assets::texture(const std::string& relative) {
  auto it = cache().find(relative);
  if (it != cache().end()) return it->second;
  std::shared_ptr<Texture> tex;
  if (const int d = densityValue(); d > 1) {
    // Only a picture of whole units is taken; anything else is not ours.
    auto crisp = decodePngFile(fullPath(kCrispFolder + relative));
    if (crisp && crisp->width % d == 0 && crisp->height % d == 0) {
      tex = std::make_shared<Texture>(relative, crisp->width, crisp->height,
                                      std::move(crisp->rgba), d);
    }
  }
  if (!tex) {
    if (auto img = decodePngFile(fullPath(relative))) {
      tex = std::make_shared<Texture>(relative, img->width, img->height, std::move(img->rgba));
    } else {
      log("missing image: %s", relative.c_str());
      tex = placeholder();
    }
  }
  cache().emplace(relative, tex);
  return tex;
}

std::shared_ptr<Texture> Assets::placeholderTexture() { return placeholder(); }

bool Assets::isPlaceholder(const Texture& texture) { return &texture == placeholder().get(); }

void Assets::clearTextureCache() { cache().clear(); }

}  // namespace eng
