#pragma once
// The settings file, $XDG_CONFIG_HOME/brindlewick/settings.ini: a few
// `key = value` lines under [sound], [screen], [play], [family] and
// [progress]. The reader is a
// pure function of the bytes, so any file, however damaged, gives settings
// and at most one problem; the writer replaces the file atomically, so a
// crash or a full disk never leaves half a file behind.
#include <string>
#include <string_view>

#include "bridge/PlayerSettings.h"

namespace app {

struct SettingsRead {
  bridge::PlayerSettings settings;
  // Empty when the bytes were read whole; otherwise what was wrong and where
  // (the settings are then the defaults).
  std::string problem;
  // Nothing was kept yet: the first visit, which is no fault.
  bool nothingSaved = false;
};

// Larger than this is not a settings file we wrote.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

SettingsRead readSettings(std::string_view bytes);
std::string writeSettings(const bridge::PlayerSettings& settings);

// $XDG_CONFIG_HOME/brindlewick/settings.ini, or ~/.config/... when the
// variable is unset, empty or relative (as the XDG rules say); empty when
// neither gives a folder.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// A missing, unreadable, empty or broken file gives the defaults and its
// problem (a missing one says so too: the first run).
SettingsRead loadSettingsFile(const std::string& path);
// Writes a temporary file beside the target and renames it over; makes the
// folder when needed. False with `error` filled when it cannot.
bool saveSettingsFile(const std::string& path, const bridge::PlayerSettings& settings,
                      std::string& error);

}  // namespace app
