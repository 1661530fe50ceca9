/*
 * Formats a line and hands it to the installed sink, or to stderr when none is set. log() and
 * logOnce() share emit(), and logOnce() first checks its key against a process-wide set.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace eng {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}

void emit(const char* format, va_list args) {
  char buffer[1024];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return;
  // vsnprintf returns the untruncated length: 2000 is cut to the 1023 characters stored. The view
  // points into buffer, so a sink must copy what it keeps.
  std::string_view line(buffer,
                        std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

std::unordered_set<std::string>& saidOnce() {
  static std::unordered_set<std::string> said;
  return said;
}
}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(format, args);
  va_end(args);
}

void logOnce(const std::string& key, const char* format, ...) {
  // The key alone decides: a different message under a used key is dropped.
  if (!saidOnce().insert(key).second) return;
  va_list args;
  va_start(args, format);
  emit(format, args);
  va_end(args);
}

LogSink setLogSink(LogSink s) {
  LogSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void forgetLoggedOnce() {
  saidOnce().clear();
}

}  // namespace eng
