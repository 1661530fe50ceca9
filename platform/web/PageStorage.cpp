#include "platform/web/PageStorage.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

// clang-format off
// The length in UTF-8 bytes of what is kept; -1 for nothing kept, -2 when the
// browser refuses the page its storage.
EM_JS(int, bw_storage_length, (const char* key), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -2;
  }
});
// Copies at most `size` - 1 bytes and a terminating zero into `out`.
EM_JS(void, bw_storage_copy, (const char* key, char* out, int size), {
  try {
    stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || "", out, size);
  } catch (e) {
    stringToUTF8("", out, size);
  }
});
// 0 when kept; 1 when the storage is full, 2 when there is none.
EM_JS(int, bw_storage_write, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 0;
  } catch (e) {
    return e && e.name === "QuotaExceededError" ? 1 : 2;
  }
});
// clang-format on

constexpr const char* kNoStorage = "the browser keeps no storage for this page";

}  // namespace

std::optional<std::string> readPageStorage(const char* key, std::size_t limit,
                                           std::string& problem) {
  const int length = bw_storage_length(key);
  if (length == -1) return std::nullopt;
  if (length < 0) {
    problem = kNoStorage;
    return std::nullopt;
  }
  const std::size_t wanted = std::min(static_cast<std::size_t>(length), limit);
  std::string text(wanted + 1, '\0');
  bw_storage_copy(key, text.data(), static_cast<int>(text.size()));
  // stringToUTF8 stops before a character that would not fit whole.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

bool writePageStorage(const char* key, const std::string& text, std::string& error) {
  switch (bw_storage_write(key, text.c_str())) {
    case 0:
      return true;
    case 1:
      error = "the browser's storage for this page is full";
      return false;
    default:
      error = kNoStorage;
      return false;
  }
}

}  // namespace platform
