#pragma once
// The asset root and the caches that outlive scenes: each image is decoded once
// per process and shared by path.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/Texture.h"

namespace eng {

class Assets {
 public:
  static void setRoot(std::string root);
  static const std::string& root();
  static std::string fullPath(const std::string& relative);

  // Pixels a design unit of the pictures loaded from now on: 2 takes each
  // picture from the crisp set under "@2x/" (falling back to the plain one),
  // at the same size in units. A change empties the cache, so the next scene
  // loads the new set; sprites that exist keep theirs.
  static void setDensity(int density);
  static int density();
  static constexpr const char* kCrispFolder = "@2x/";

  // Never null: a missing or undecodable image gives a placeholder and one log
  // line naming the path. The placeholder has the picture's own size when the
  // root's size index knows it (so hit boxes still work), else kPlaceholderSize.
  static std::shared_ptr<Texture> texture(const std::string& relative);
  static bool isPlaceholder(const Texture& texture);
  static std::shared_ptr<Texture> placeholderTexture();
  static constexpr int kPlaceholderSize = 64;

  // The index the asset build writes beside the pictures: one row per image,
  // "path<TAB>width<TAB>height[<TAB>note]". Read on first need after setRoot.
  static constexpr const char* kSizeIndex = "image-sizes.tsv";
  static std::optional<std::pair<int, int>> knownImageSize(const std::string& relative);

  // Drops every cached texture (tests only; live sprites keep theirs).
  static void clearTextureCache();
};

// Asset files are plain files: a path that names a device or a pipe (a damaged
// list can name anything) would block or never end, so it is not opened.
bool isRegularFile(const std::string& fullPath);

}  // namespace eng
