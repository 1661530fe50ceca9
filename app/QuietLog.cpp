#include "app/QuietLog.h"

#include <cctype>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/core/Printable.h"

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

eng::LogSink terminalLog(bool verbose, std::FILE* to) {
  // Some hundreds of distinct faults at most; a run that makes more says no more.
  constexpr std::size_t kMostFaults = 1000;
  auto said = std::make_shared<std::unordered_set<std::string>>();
  return [verbose, to, said](std::string_view line) {
    constexpr std::size_t kLongest = 600;
    if (!verbose) {
      if (!isFaultReport(line) || said->size() >= kMostFaults) return;
      if (!said->emplace(line).second) return;
    }
    const std::string shown = eng::printable(line, kLongest);
    std::fprintf(to, "%s\n", shown.c_str());
  };
}

bool logWanted(const char* variable) {
  return variable != nullptr && variable[0] != '\0' && std::string_view(variable) != "0";
}

}  // namespace app
