/*
 * Decodes UTF-8 in one pass: the lead byte gives the length, the first bits and the smallest code
 * that length may carry, each continuation byte adds six bits, and the checked code goes out as
 * one or two UTF-16 units. Every branch advances by at least one byte, so malformed input cannot
 * stall the loop.
 */
#include "bridge/Utf16.h"

#include <cstdint>

namespace bridge {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0U) == 0x80U;
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80U) {
      out.push_back(static_cast<char16_t>(lead));
      ++i;
      continue;
    }
    if ((lead & 0xE0U) == 0xC0U) {
      length = 2;
      code = lead & 0x1FU;
      // A code below this fits in one byte, so C0 80 counts as overlong and does not yield a NUL.
      minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
      length = 3;
      code = lead & 0x0FU;
      minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
      length = 4;
      code = lead & 0x07U;
      minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A broken sequence (truncated, overlong, a surrogate, past U+10FFFF)
    // becomes one replacement for the lead byte and the continuations read.
    std::size_t taken = 1;
    while (taken < length && i + taken < utf8.size() &&
           isContinuation(static_cast<unsigned char>(utf8[i + taken]))) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3FU);
      ++taken;
    }
    const bool valid = taken == length && code >= minimum && code <= 0x10FFFF &&
                       !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      out.push_back(kReplacement);
      // Skips only the bytes read, so the one that broke the sequence is decoded afresh: E2 82 41
      // gives U+FFFD, then 'A'.
      i += taken;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 becomes 0xF600 here; its upper bits 0x3D give D83D and its low ten bits 0x200 give
      // DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800U + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00U + (code & 0x3FFU)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

}  // namespace bridge
