#pragma once
// The words of one language: a compiled gettext catalogue (.mo), which the
// build makes from the translators' .po files. A word it lacks is said as
// written, so a missing or damaged catalogue costs the words, never the game.
#include <string>
#include <unordered_map>

namespace eng {

class Catalogue {
 public:
  Catalogue() = default;  // says every word as written

  // Reads the catalogue at fullPath; a file that is not one gives an empty
  // catalogue and one log line naming the file and what was wrong.
  static Catalogue read(const std::string& fullPath);

  // The translation of msgid, or msgid itself.
  std::string translate(const std::string& msgid) const;
  bool empty() const { return words_.empty(); }

  // Where a language's catalogue lies under the asset root.
  static std::string pathFor(const std::string& language);

 private:
  std::unordered_map<std::string, std::string> words_;
};

}  // namespace eng
