/*
 * Reads and writes the settings as text. Loading goes from the file's bytes through readSettings,
 * which has readTextLines split them into lines and hands each key and value to apply; saving goes
 * from writeSettings to an atomic replacement. The first problem met stops the reading and gives
 * back plain defaults, so settings are never half taken from a damaged file. A setting added here
 * needs both a branch in apply and a line in writeSettings, or it will not survive a restart.
 */
#include "app/SettingsFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/TextLines.h"
#include "engine/core/RegularFile.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using bridge::PlayerSettings;

// tolower is undefined for a negative char, so each byte goes through unsigned char first.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<bool> onOff(std::string_view value) {
  const std::string v = lower(value);
  if (v == "on" || v == "true" || v == "yes" || v == "1") return true;
  if (v == "off" || v == "false" || v == "no" || v == "0") return false;
  return std::nullopt;
}

std::optional<int> percent(std::string_view value) {
  // The length limit comes before the arithmetic, so n cannot overflow: "1000" is refused here,
  // while "007" passes and gives 7.
  if (value.empty() || value.size() > 3) return std::nullopt;
  int n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > PlayerSettings::kMaxVolume) return std::nullopt;
  return n;
}

// Empty (the system's), or letters and one underscore: never a path.
bool isLanguageName(std::string_view value) {
  // An empty value runs no loop and is accepted.
  if (value.size() > 16) return false;
  for (const char c : value) {
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// One `key = value` of a known section; an unknown key is a later version's
// and is passed over. Returns what was wrong, or empty.
std::string apply(const std::string& section, const std::string& key, std::string_view value,
                  PlayerSettings& s) {
  // Sets the field only when the word is understood; otherwise the field is left as it was and the
  // message goes back through apply to the reader.
  auto flag = [&](bool& out) -> std::string {
    const auto v = onOff(value);
    if (!v) return key + " must be on or off, not \"" + std::string(value) + "\"";
    out = *v;
    return {};
  };
  if (section == "sound") {
    if (key == "music") return flag(s.music);
    if (key == "sounds") return flag(s.sounds);
    if (key == "volume") {
      const auto v = percent(value);
      if (!v)
        return "volume must be a whole number from 0 to 100, not \"" + std::string(value) + "\"";
      s.volume = *v;
    }
  } else if (section == "screen") {
    if (key == "fullscreen") return flag(s.fullscreen);
  } else if (section == "play") {
    if (key == "one_button") return flag(s.oneButton);
    if (key == "larger_pointer") return flag(s.largerPointer);
    if (key == "reduced_motion") return flag(s.reducedMotion);
  } else if (section == "words") {
    if (key == "language") {
      if (!isLanguageName(value))
        return "language must be a language's code such as de or pt_BR, not \"" +
               std::string(value) + "\"";
      s.language = value;
    }
  } else if (section == "family") {
    if (key == "classroom") return flag(s.classroom);
    if (key == "hide_store") return flag(s.hideStore);
    if (key == "rest_minutes") {
      const auto v = percent(value);
      // percent does the digit check, so a rest choice above kMaxVolume would be refused here even
      // if it were in kRestChoices. "15" parses but is not among the choices, and 0 is let through
      // separately.
      if (!v || (*v != 0 && std::find(std::begin(PlayerSettings::kRestChoices),
                                      std::end(PlayerSettings::kRestChoices),
                                      *v) == std::end(PlayerSettings::kRestChoices)))
        return "rest_minutes must be 0, 10, 20 or 30, not \"" + std::string(value) + "\"";
      s.restMinutes = *v;
    }
  } else if (section == "progress") {
    if (key == "chore") {
      // isChoreName refuses an empty name, so the empty value, meaning no chore reached, has to be
      // allowed before it is asked.
      if (!value.empty() && !isChoreName(value))
        return "chore must be a scene name, not \"" + std::string(value) + "\"";
      s.reachedChore = value;
    }
  }
  return {};
}

// Builds a fresh PlayerSettings, so nothing read before the problem leaks into the result.
SettingsRead broken(std::string problem) {
  return {PlayerSettings{}, std::move(problem)};
}

}  // namespace

SettingsRead readSettings(std::string_view bytes) {
  // The size is checked first, before any of the bytes are scanned.
  if (bytes.size() > kMaxSettingsBytes) return broken("larger than 64 KiB");
  // trimBlanks does not strip newlines, so a file of blank lines is caught by the search. A file
  // of comments alone is not empty: it gives the defaults and no problem.
  if (trimBlanks(bytes).find_first_not_of("\r\n \t") == std::string_view::npos)
    return broken("empty");
  PlayerSettings s;
  std::string section;
  const std::string problem =
      readTextLines(bytes, "#;", [&](std::string_view line, const std::string& at) -> std::string {
        // front and back need a line with something in it, which readTextLines ensures by skipping
        // blank ones.
        if (line.front() == '[') {
          if (line.back() != ']' || line.size() < 3) return at + "a section needs [name]";
          // "[ Sound ]" becomes "sound", so apply can compare against lower-case names alone.
          section = lower(trimBlanks(line.substr(1, line.size() - 2)));
          return {};
        }
        // Only the first = divides the line: "a = b = c" has the key "a" and the value "b = c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return at + "expected key = value";
        const std::string key = lower(trimBlanks(line.substr(0, eq)));
        if (key.empty()) return at + "a value without a key";
        if (section.empty()) return at + key + " comes before any [section]";
        // A key given twice is applied twice, so the later line wins.
        if (std::string wrong = apply(section, key, trimBlanks(line.substr(eq + 1)), s);
            !wrong.empty())
          return at + wrong;
        return {};
      });
  if (!problem.empty()) return broken(problem);
  return {s, {}};
}

// Section and key names must match those apply compares against, since an unknown key is passed
// over without a problem. An empty language is written as "language = ", trimmed on reading to
// "language =", and comes back as an empty value, which apply accepts; an empty chore does the
// same.
std::string writeSettings(const PlayerSettings& s) {
  auto onOffText = [](bool b) { return b ? "on" : "off"; };
  std::ostringstream out;
  out << "# Brindlewick Farm: the grown-ups' corner writes this file.\n"
      << "[sound]\n"
      << "music = " << onOffText(s.music) << "\n"
      << "sounds = " << onOffText(s.sounds) << "\n"
      << "volume = " << s.volume << "\n"
      << "\n[screen]\n"
      << "fullscreen = " << onOffText(s.fullscreen) << "\n"
      << "\n[play]\n"
      << "one_button = " << onOffText(s.oneButton) << "\n"
      << "larger_pointer = " << onOffText(s.largerPointer) << "\n"
      << "reduced_motion = " << onOffText(s.reducedMotion) << "\n"
      << "\n[words]\n"
      << "language = " << s.language << "\n"
      << "\n[family]\n"
      << "classroom = " << onOffText(s.classroom) << "\n"
      << "hide_store = " << onOffText(s.hideStore) << "\n"
      << "rest_minutes = " << s.restMinutes << "\n"
      << "\n[progress]\n"
      << "chore = " << s.reachedChore << "\n";
  return out.str();
}

std::string settingsPath(const char* xdgConfigHome, const char* home) {
  fs::path base;
  // A relative folder is passed over, not joined to anything: with "conf" here and "/home/kit" as
  // home, the result is /home/kit/.config/brindlewick/settings.ini.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home != nullptr && home[0] == '/') {
    base = fs::path(home) / ".config";
  } else {
    return {};
  }
  return (base / "brindlewick" / "settings.ini").string();
}

SettingsRead loadSettingsFile(const std::string& path) {
  // A pipe here would hold the game before its window opens; a device would never end.
  const eng::FileRead file = eng::readRegularFile(path, kMaxSettingsBytes);
  // Asked before ok() so that a first run is marked with nothingSaved; any other fault below
  // leaves that false and counts as a real problem.
  if (file.fault == eng::FileFault::Missing) {
    SettingsRead first = broken(path + ": none saved yet");
    first.nothingSaved = true;
    return first;
  }
  if (!file.ok()) return broken(path + ": " + file.problem);
  SettingsRead read = readSettings(file.bytes);
  // readSettings knows only line numbers, so the path is put in front here.
  if (!read.problem.empty()) read.problem = path + ": " + read.problem;
  return read;
}

bool saveSettingsFile(const std::string& path, const PlayerSettings& settings, std::string& error) {
  return replaceFileAtomically(path, writeSettings(settings), error);
}

}  // namespace app
