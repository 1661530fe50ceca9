#pragma once
// The reading the game's own small text files share (the settings, the
// diary): one line at a time, numbered for the message, control bytes refused
// (a file with them was not written by us or a text editor), blanks and
// comments passed over.
#include <functional>
#include <string>
#include <string_view>

namespace app {

// Spaces and tabs off both ends, and the carriage return an editor may leave.
std::string_view trimBlanks(std::string_view s);

// A scene's name as the files keep it: letters, digits and '_', at most 64.
bool isChoreName(std::string_view name);

// Gives `line` (trimmed) and `at` ("line 3: ") for each line that is neither
// blank nor begins with one of `commentMarks`. Stops at the first problem:
// a control byte, or what `line` returned; empty when every line was read.
using LineReader = std::function<std::string(std::string_view line, const std::string& at)>;
std::string readTextLines(std::string_view bytes, std::string_view commentMarks,
                          const LineReader& line);

}  // namespace app
