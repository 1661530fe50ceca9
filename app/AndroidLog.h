#pragma once
// The Android log, or its stand-in on the desktop (stderr, "D/tag: text").
namespace app {

enum class LogPriority { Debug = 3, Info = 4, Warn = 5, Error = 6 };

void androidLog(LogPriority priority, const char* tag, const char* text);

}  // namespace app
