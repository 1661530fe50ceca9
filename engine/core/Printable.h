#pragma once
// Text from outside (a script, a file name, a command line) said on a
// terminal: bytes outside printable ASCII as \xNN, so an escape sequence in
// it is shown, never obeyed; cut after `most` characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

std::string printable(std::string_view text, std::size_t most = 160);

}  // namespace eng
