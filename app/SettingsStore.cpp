/*
 * Wraps the two places settings can be kept in the same pair of load and save functions, so the
 * caller need not know which it has. Both go through readSettings and writeSettings, and so share
 * one text format and one set of checks.
 */
#include "app/SettingsStore.h"

#include <memory>
#include <utility>

namespace app {

SettingsStore fileStore(std::string path) {
  if (path.empty()) {
    // With nowhere to write, load gives defaults with a problem, while save reports success so
    // that no error follows each change.
    return {[] {
              SettingsRead read;
              read.problem = "no HOME, so nothing is kept";
              return read;
            },
            [](const bridge::PlayerSettings&, std::string&) { return true; }};
  }
  return {[path] { return loadSettingsFile(path); },
          [path](const bridge::PlayerSettings& s, std::string& error) {
            return saveSettingsFile(path, s, error);
          }};
}

SettingsStore textStore(TextStore text) {
  // Both functions hold the one TextStore, which lives as long as either of them does.
  auto shared = std::make_shared<TextStore>(std::move(text));
  return {[shared] {
            std::string problem;
            // One byte past the limit is enough to know it is too large.
            const std::optional<std::string> bytes = shared->read(kMaxSettingsBytes + 1, problem);
            SettingsRead read;
            if (!bytes) {
              // No bytes and no problem means a first visit; no bytes with a problem means the
              // storage failed, and nothingSaved stays false.
              read.problem = shared->name + ": " + (problem.empty() ? "none saved yet" : problem);
              read.nothingSaved = problem.empty();
              return read;
            }
            read = readSettings(*bytes);
            if (!read.problem.empty()) read.problem = shared->name + ": " + read.problem;
            return read;
          },
          [shared](const bridge::PlayerSettings& s, std::string& error) {
            if (shared->write(writeSettings(s), error)) return true;
            error = shared->name + ": " + error;
            return false;
          }};
}

}  // namespace app
