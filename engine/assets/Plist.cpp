#include "engine/assets/Plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace eng {
namespace {
constexpr int kMaxDepth = 64;  // a hostile file must not blow the stack

PlistValue convert(plist_t node, int depth) {
  PlistValue out;
  if (!node || depth > kMaxDepth) return out;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t b = 0;
      plist_get_bool_val(node, &b);
      out.value = b != 0;
      break;
    }
    case PLIST_UINT: {
      std::uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // libplist keeps negative integers in the same node as two's complement.
      out.value = static_cast<double>(static_cast<std::int64_t>(v));
      break;
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      out.value = v;
      break;
    }
    case PLIST_STRING: {
      char* s = nullptr;
      plist_get_string_val(node, &s);
      out.value = std::string(s ? s : "");
      std::free(s);
      break;
    }
    case PLIST_ARRAY: {
      PlistArray a;
      const std::uint32_t n = plist_array_get_size(node);
      a.reserve(n);
      for (std::uint32_t i = 0; i < n; ++i) a.push_back(convert(plist_array_get_item(node, i), depth + 1));
      out.value = std::move(a);
      break;
    }
    case PLIST_DICT: {
      PlistDict d;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      while (it) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        if (!key) break;
        d.emplace(key, convert(val, depth + 1));
        std::free(key);
      }
      std::free(it);
      out.value = std::move(d);
      break;
    }
    default:
      break;
  }
  return out;
}
}  // namespace

double PlistValue::number(double fallback) const {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&value)) {
    char* end = nullptr;
    const double v = std::strtod(s->c_str(), &end);
    if (end != s->c_str()) return v;
  }
  return fallback;
}

const PlistValue* PlistValue::find(const std::string& key) const {
  const PlistDict* d = dict();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

std::optional<PlistValue> readPlistMemory(const char* data, std::size_t size) {
  if (!data || size == 0 || size > (64u << 20)) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(data, static_cast<std::uint32_t>(size), &root);
  if (!root) return std::nullopt;
  PlistValue v = convert(root, 0);
  plist_free(root);
  return v;
}

std::optional<PlistValue> readPlistFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return readPlistMemory(bytes.data(), bytes.size());
}

}  // namespace eng
