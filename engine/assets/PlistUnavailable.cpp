// The browser build has no property-list reader yet (libplist does not build
// for WebAssembly): every particle system and sprite sheet reads as damaged,
// which costs its one effect and says so in the log.
#include "engine/assets/Plist.h"
#include "engine/core/Log.h"

namespace eng {

// No reader, so no value ever holds more than nothing.
double PlistValue::number(double fallback) const {
  return fallback;
}

const PlistValue* PlistValue::find(const std::string&) const {
  return nullptr;
}

std::optional<PlistValue> readPlistFile(const std::string& fullPath) {
  log("plist: %s not read: this build has no property-list reader", fullPath.c_str());
  return std::nullopt;
}

std::optional<PlistValue> readPlistMemory(const char*, std::size_t) {
  log("plist: not read: this build has no property-list reader");
  return std::nullopt;
}

}  // namespace eng
