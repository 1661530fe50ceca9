/*
 * Holds the line reader and the small text checks the settings reader is built on. readTextLines
 * walks the bytes without copying them and stops at the first problem, its own or the callback's.
 */
#include "app/TextLines.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {
constexpr std::size_t kLongestChoreName = 64;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes only from the end, so lines ending in CR LF read like those ending in
  // LF.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool isChoreName(std::string_view name) {
  if (name.empty() || name.size() > kLongestChoreName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::string readTextLines(std::string_view bytes, std::string_view commentMarks,
                          const LineReader& line) {
  int lineNumber = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view raw = bytes.substr(0, end);
    // "a\nb" drops two bytes and leaves "b"; a last line without a newline takes all that remains,
    // which ends the loop.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    for (const char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      // Checked on the raw line, before comments are skipped, so a control character inside a
      // comment is refused too.
      if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F) {
        return at + "a control character";
      }
    }
    const std::string_view text = trimBlanks(raw);
    // Skipped lines have already been counted, so reported numbers match the file.
    if (text.empty() || commentMarks.find(text.front()) != std::string_view::npos) continue;
    if (std::string problem = line(text, at); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace app
