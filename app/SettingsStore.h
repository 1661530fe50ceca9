#pragma once
// Where the game keeps the settings and the chore reached between runs: the
// desktop's settings file, or the page's storage in the browser. Both hold
// the same text (app/SettingsFile.h), so a damaged or missing one gives the
// defaults and its one problem, never a broken game.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/SettingsFile.h"
#include "bridge/PlayerSettings.h"

namespace app {

struct SettingsStore {
  std::function<SettingsRead()> load;
  // False with `error` filled when the settings cannot be kept.
  std::function<bool(const bridge::PlayerSettings&, std::string& error)> save;
};

// The settings file at `path`; an empty path keeps nothing (no HOME).
SettingsStore fileStore(std::string path);

// A store that keeps the settings as one text under a name.
struct TextStore {
  std::string name;  // where it is, for the messages
  // The text kept (at most `limit` bytes of it); nothing with `problem`
  // empty when none is kept yet, or filled when it cannot be read.
  std::function<std::optional<std::string>(std::size_t limit, std::string& problem)> read;
  std::function<bool(const std::string& text, std::string& error)> write;
};
SettingsStore textStore(TextStore text);

}  // namespace app
