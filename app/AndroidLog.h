#pragma once
// The Android log, or its stand-in on the desktop (stderr, "D/tag: text").
namespace app {

enum class LogPriority { Debug = 3, Info = 4, Warn = 5, Error = 6 };

void androidLog(LogPriority priority, const char* tag, const char* text);
// The desktop stand-in drops lines below this priority (the game in a window
// keeps its debug lines for --verbose). Android's own log filters itself.
void setDesktopLogThreshold(LogPriority lowest);

}  // namespace app
