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
  // What is wrong with dir as an asset root ("no such folder", "not a folder",
  // "no image-sizes.tsv in it"), or nothing: a wrong folder is an error at start.
  static std::optional<std::string> rootProblem(const std::string& dir);

  // Drops every cached texture (tests only; live sprites keep theirs).
  static void clearTextureCache();
};

// Asset files are plain files: a path that names a device or a pipe (a damaged
// list can name anything) would block or never end, so it is not opened.
bool isRegularFile(const std::string& fullPath);

}  // namespace eng
