#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace eng {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void log(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  std::string_view line(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

LogSink setLogSink(LogSink s) {
  LogSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

}  // namespace eng
