/*
 * Turns what the environment asks for into the name of a catalogue folder under lang/, or an empty
 * string for English. languagesFromEnvironment gathers the names as written; chooseLanguage then
 * bares each one, checks it and looks on disk for its catalogue. A wanted name becomes part of a
 * path only after isLanguageName has passed it. languagesIn puts the folders that exist through
 * the same two checks.
 */
#include "app/Language.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Catalogue.h"

namespace app {
namespace {
// "de_DE.UTF-8@euro" is "de_DE"; "pt-BR" (as a browser writes it) is "pt_BR".
std::string bareName(std::string name) {
  // find gives npos, the largest value, for an absent mark, so min takes the earlier mark, or
  // keeps the whole name when there is neither.
  name = name.substr(0, std::min(name.find('.'), name.find('@')));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}
bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
bool isPlainLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX";
}
// Folder names are letters and one underscore: a wanted name is never a path.
bool isLanguageName(const std::string& name) {
  if (name.empty() || name.size() > 16) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  });
}
}  // namespace

std::vector<std::string> languagesFromEnvironment(
    const std::function<const char*(const char*)>& getVariable) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getVariable(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  std::vector<std::string> wanted;
  // "C.UTF-8" is bared to "C" and returns here, before LANGUAGE is looked at.
  if (isPlainLocale(bareName(locale))) return wanted;
  if (const char* list = getVariable("LANGUAGE")) {
    std::string rest = list;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      // An empty entry is skipped: "de::fr" gives de, then fr.
      if (colon != 0) wanted.push_back(rest.substr(0, colon));
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
  }
  wanted.push_back(locale);
  return wanted;
}

std::string chooseLanguage(const std::vector<std::string>& wanted, const std::string& root) {
  const auto hasWords = [&](const std::string& language) {
    return isFile(root + "/" + eng::Catalogue::pathFor(language));
  };
  for (const std::string& asked : wanted) {
    const std::string name = bareName(asked);
    // A plain locale or English ends the search even when more names follow: en, de gives empty,
    // not de.
    if (isPlainLocale(name)) return {};
    if (!isLanguageName(name)) continue;  // not a locale's name: never a path
    const std::string language = name.substr(0, name.find('_'));
    if (language == "en") return {};
    if (hasWords(name)) return name;
    if (!language.empty() && hasWords(language)) return language;
  }
  return {};
}

std::vector<std::string> languagesIn(const std::string& root) {
  std::vector<std::string> found;
  std::error_code ec;
  // With ec passed, a missing lang folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root + "/lang", ec)) {
    const std::string name = entry.path().filename().string();
    if (isLanguageName(name) && isFile(root + "/" + eng::Catalogue::pathFor(name)))
      found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  // Put in after the sort so that it stays first.
  found.insert(found.begin(), "en");
  return found;
}

}  // namespace app
