#pragma once
// In the window the log is for whoever looks into a problem: the chores'
// own diagnostics ("You pressed back button") go to standard error only
// with --verbose or BRINDLEWICK_LOG, while a report of a fault (a missing
// image, no audio device, a damaged settings file) always does. Fault reports
// are the engine's and the platform's lines, which name their subject first:
// "audio: ...", "settings: ...", "missing image: ...".
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

bool isFaultReport(std::string_view line);
// Where the log goes on the desktop, window or headless: every fault report
// once (a fault every scene meets again is not repeated), or with `verbose`
// every line; each with its control bytes escaped, since a file name or a
// script can hold anything.
eng::LogSink terminalLog(bool verbose, std::FILE* to = stderr);
// BRINDLEWICK_LOG asks for the whole log when set to anything but "" or "0".
bool logWanted(const char* variable);

}  // namespace app
