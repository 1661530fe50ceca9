#include "engine/assets/SpriteFrameCache.h"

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
  const auto root = readPlistFile(Assets::fullPath(relativePlist));
  const PlistValue* texPath = root ? root->find("texture") : nullptr;
  const PlistValue* list = root ? root->find("frames") : nullptr;
  if (!texPath || !texPath->string() || !list || !list->dict()) {
    log("missing or malformed sprite sheet: %s", relativePlist.c_str());
    return 0;
  }
  auto texture = Assets::texture(*texPath->string());
  int added = 0;
  for (const auto& [name, entry] : *list->dict()) {
    // Clang 14 cannot capture a structured binding in a lambda: the lambda
    // captures a plain reference instead.
    const PlistValue& f = entry;
    if (!f.dict()) continue;
    auto num = [&f](const char* key) {
      const PlistValue* v = f.find(key);
      return v ? static_cast<float>(v->number()) : 0.0f;
    };
    const Rect r{num("x"), num("y"), num("width"), num("height")};
    if (r.size.width <= 0 || r.size.height <= 0) continue;
    frames()[name] = std::make_shared<SpriteFrame>(SpriteFrame{name, texture, r});
    ++added;
  }
  return added;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) {
  auto it = frames().find(name);
  return it == frames().end() ? nullptr : it->second;
}

void SpriteFrameCache::clear() { frames().clear(); }

}  // namespace eng
