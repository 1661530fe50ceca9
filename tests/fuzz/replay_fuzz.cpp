// The replay parser, and the escaping of what it says about a bad line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = platform::parseReplay(text);
  // The result holds either an error or the commands, never both.
  if (const auto* error = std::get_if<platform::ReplayError>(&parsed)) {
    const std::string shown = platform::printable(error->message);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    for (char c : shown)
      if (c < 0x20 || c > 0x7E) std::abort();
    if (shown.size() > 200) std::abort();
  } else {
    for (const auto& c : std::get<std::vector<platform::ReplayCommand>>(parsed)) {
      // Either end may be absent, and the coordinate limit applies just to ends without a name.
      for (const auto* p : {&c.from, &c.to})
        if (*p && (*p)->name.empty() &&
            (std::abs((*p)->xy.x) > 1e5f || std::abs((*p)->xy.y) > 1e5f))
          std::abort();
    }
  }
  return 0;
}
