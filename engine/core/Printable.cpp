/*
 * Builds an escaped copy one byte at a time, testing the limit before each byte.
 */
#include "engine/core/Printable.h"

namespace eng {

std::string printable(std::string_view text, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape begun one short of `most` still goes in whole, ending three past it, before the
    // dots.
    if (out.size() >= most) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace eng
