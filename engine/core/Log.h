#pragma once
// The engine's log: printf style; where the lines go is the platform's choice
// (stderr in the window, the trace when headless).
#include <functional>
#include <string_view>

namespace eng {

using LogSink = std::function<void(std::string_view line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
