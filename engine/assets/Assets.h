#pragma once
// The asset root and the caches that outlive scenes: each image is decoded
// once while scenes use or expect it, and shared by path (releaseUnused).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/assets/Image.h"
#include "engine/render/Texture.h"

namespace eng {

class Preloader;

// A picture decoded for one density, not yet a texture.
struct DecodedPicture {
  Image image;
  int density = 1;
};
// The crisp picture when density > 1 asks for it and it is whole units, else
// the plain one, its transparent edges bled (TransparentBleed.h); nothing when
// neither decodes. A language's own variant (a picture with words, under
// Assets::languageFolder) comes before the plain set's. Reads no global but
// the count below: safe on any thread. `problem` (when given) says why the
// plain picture gave nothing.
std::optional<DecodedPicture> decodePicture(const std::string& root, const std::string& relative,
                                            int density, const std::string& language = {},
                                            std::string* problem = nullptr);
// How often decodePicture has decoded (or tried) each picture in this process.
std::map<std::string, int> pictureDecodeCounts();

class Assets {
 public:
  // Another root empties the texture cache: its pictures were the old root's.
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

  // The language the pictures with words are drawn in (a folder name under
  // "lang/", such as "de" or "pt_BR"; empty: the plain set, in English). A
  // change empties the cache, as a density change does.
  static void setLanguage(std::string language);
  static const std::string& language();
  static std::string languageFolder(const std::string& language);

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

  // The preloading hook: on a cache miss texture() first takes the preloader's
  // decode of the picture (null: none). adopt() puts a decoded picture into the
  // cache, or returns the one already there; null (and nothing cached) for a
  // picture whose size the index contradicts. Main thread only, as all of this.
  static void setPreloader(Preloader* preloader);
  static std::shared_ptr<Texture> cached(const std::string& relative);
  static std::shared_ptr<Texture> adopt(const std::string& relative, DecodedPicture picture);

  // Lets go of every cached picture that nothing else holds (no sprite, no
  // preloader); one asked for again is decoded again. Placeholders stay, so
  // a broken picture is reported once. Returns how many went.
  static std::size_t releaseUnused();
  // Forgets the pictures that were missing (their placeholders stay with the
  // sprites that drew them), so the next ask looks for the file again: one
  // that arrived since (the page's later packages). Returns how many.
  static std::size_t forgetMissing();
  // Drops every cached texture (tests only; live sprites keep theirs).
  static void clearTextureCache();
};

}  // namespace eng
