#pragma once
// Property lists as a small value tree. We ship XML lists only, so that is the
// one format read: a binary or otherwise unreadable list gives nothing.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

struct PlistValue {
  std::variant<std::monostate, bool, double, std::string, PlistArray, PlistDict> value;

  const PlistDict* dict() const { return std::get_if<PlistDict>(&value); }
  const PlistArray* array() const { return std::get_if<PlistArray>(&value); }
  const std::string* string() const { return std::get_if<std::string>(&value); }
  // Numbers, booleans and numeric strings read as numbers; anything else gives fallback.
  double number(double fallback = 0) const;
  // Looks a key up in a dictionary value; null when absent or not a dictionary.
  const PlistValue* find(const std::string& key) const;
};

// Null when the file is missing or is not a property list; then `problem`
// (when given) says which, in a few words.
std::optional<PlistValue> readPlistFile(const std::string& fullPath,
                                        std::string* problem = nullptr);
std::optional<PlistValue> readPlistMemory(const char* data, std::size_t size);

}  // namespace eng
