#pragma once
// Which language the game speaks: the first the system (or the page, or
// --language) asks for that the asset folder has words for; else English.
#include <functional>
#include <string>
#include <vector>

namespace app {

// The languages the environment asks for, most wanted first, as gettext reads
// them: LANGUAGE's colon list, then the first set of LC_ALL, LC_MESSAGES and
// LANG. LANGUAGE counts only beside a locale that is not C or POSIX.
// getVariable gives a variable's value, or null when it is unset.
std::vector<std::string> languagesFromEnvironment(
    const std::function<const char*(const char*)>& getVariable);

// The folder under lang/ in root of the first wanted language that has a
// catalogue there: "de_DE.UTF-8" takes de_DE, else de. English, C, POSIX or
// nothing found: empty (the plain pictures and the words as written).
std::string chooseLanguage(const std::vector<std::string>& wanted, const std::string& root);

// "en", then every language whose catalogue root holds, in the order of
// their names: what the grown-ups' corner offers.
std::vector<std::string> languagesIn(const std::string& root);

}  // namespace app
