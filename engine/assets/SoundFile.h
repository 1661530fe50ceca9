#pragma once
// A quick look at a sound file before it is played, so that a missing, cut or
// foreign file is named in the log even where nothing decodes it (headless).
#include <optional>
#include <string>

namespace eng {

// What is wrong with the WAV or MP3 file at fullPath ("missing", "empty",
// "cut short", "not a WAV file", ...), or nothing when it looks whole.
std::optional<std::string> soundFileProblem(const std::string& fullPath);
std::optional<std::string> soundBytesProblem(const std::string& bytes, bool wav);

}  // namespace eng
