/*
 * Turns a sheet's property list into named frames in one process-wide map.
 * addSpriteFramesWithFile() reads the list and passes it to addSpriteFrames(), which loads the
 * sheet's texture once, checks each rectangle against its size and stores the frames that fit.
 * Lookups share ownership of a frame, and each frame shares its texture, so both outlive clear()
 * while someone holds them.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/Plist.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::unordered_map<std::string, std::shared_ptr<SpriteFrame>>& frames() {
  static std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> f;
  return f;
}
}  // namespace

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& relativePlist) {
  std::string problem;
  const auto root = readPlistFile(Assets::fullPath(relativePlist), &problem);
  if (!root) {
    logOnce("sheet " + Assets::fullPath(relativePlist),
            "missing or malformed sprite sheet: %s (%s)", relativePlist.c_str(), problem.c_str());
    return 0;
  }
  return addSpriteFrames(*root, relativePlist);
}

int SpriteFrameCache::addSpriteFrames(const PlistValue& root, const std::string& sheetName) {
  const PlistValue* texPath = root.find("texture");
  const PlistValue* list = root.find("frames");
  // Checked before the texture is loaded, so a malformed list costs no picture.
  if (!texPath || !texPath->string() || !list || !list->dict()) {
    logOnce("sheet " + Assets::fullPath(sheetName), "missing or malformed sprite sheet: %s",
            sheetName.c_str());
    return 0;
  }
  auto texture = Assets::texture(*texPath->string());
  const float texW = static_cast<float>(texture->width()),
              texH = static_cast<float>(texture->height());
  int added = 0, refused = 0;
  for (const auto& entry : *list->dict()) {
    const std::string& name = entry.first;
    const PlistValue& f = entry.second;  // a plain reference: Clang 14 cannot capture a binding
    // A missing, non-finite or out-of-range number becomes -1, which the test below refuses in any
    // of the four fields.
    auto num = [&f](const char* key) {
      const PlistValue* v = f.find(key);
      const double x = v ? v->number(-1) : -1;
      return std::isfinite(x) && x >= -1 && x <= 1e6 ? static_cast<float>(x) : -1.0f;
    };
    const Rect r{num("x"), num("y"), num("width"), num("height")};
    // A frame must lie inside its sheet: anything else is a damaged file, not a picture.
    if (!f.dict() || r.origin.x < 0 || r.origin.y < 0 || r.size.width <= 0 || r.size.height <= 0 ||
        r.maxX() > texW || r.maxY() > texH) {
      ++refused;
      continue;
    }
    // Names are shared by all sheets: a later frame replaces an earlier one of the same name,
    // while holders of the old frame keep it.
    frames()[name] = std::make_shared<SpriteFrame>(SpriteFrame{name, texture, r});
    ++added;
  }
  if (refused > 0)
    logOnce("sheet " + Assets::fullPath(sheetName),
            "sheet: %s has %d frames outside the sheet or without a size; they are left out",
            sheetName.c_str(), refused);
  return added;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) {
  auto it = frames().find(name);
  return it == frames().end() ? nullptr : it->second;
}

void SpriteFrameCache::clear() {
  frames().clear();
}

}  // namespace eng
