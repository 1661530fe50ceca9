/*
 * Writes one tagged line to the Android log, or elsewhere to stderr when its priority reaches the
 * threshold.
 */
#include "app/AndroidLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#endif

namespace app {
namespace {
LogPriority threshold = LogPriority::Debug;
}  // namespace

void setDesktopLogThreshold(LogPriority lowest) {
  threshold = lowest;
}

void androidLog(LogPriority priority, const char* tag, const char* text) {
#ifdef __ANDROID__
  __android_log_write(static_cast<int>(priority), tag, text);
#else
  if (priority < threshold) return;
  // Indexed by the priority's number: Debug is 3 and picks 'D', Error is 6 and picks 'E'.
  static constexpr char kLetters[] = "??VDIWEF";
  std::fprintf(stderr, "%c/%s: %s\n", kLetters[static_cast<int>(priority)], tag, text);
#endif
}

}  // namespace app
