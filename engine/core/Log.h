#pragma once
// The engine's log: printf style; where the lines go is the platform's choice
// (stderr in the window, the trace when headless).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

using LogSink = std::function<void(std::string_view line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, but only the first time for `key` in this process: a broken file
// that every scene asks for again is named once, not once a scene.
void logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Every key logOnce has seen is forgotten, as in a fresh process.
void forgetLoggedOnce();

}  // namespace eng
