/*
 * Tells fault reports from other log lines by their shape alone, and reads the variable that asks
 * for the whole log.
 */
#include "app/QuietLog.h"

#include <cctype>

namespace app {

bool isFaultReport(std::string_view line) {
  if (line.starts_with("missing ")) return true;
  // One word of letters, starting small ("audio", "openURL"), then ": ".
  const std::size_t colon = line.find(": ");
  // "audio: no device" passes, while a line without ": " or with nothing before it fails.
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::islower(static_cast<unsigned char>(line[0]))) return false;
  for (const char c : line.substr(0, colon)) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool logWanted(const char* variable) {
  return variable != nullptr && variable[0] != '\0' && std::string_view(variable) != "0";
}

}  // namespace app
