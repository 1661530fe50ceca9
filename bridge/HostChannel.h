#pragma once
// How the calls reach a host: JNI on Android, the desktop host in a window, a
// recording host in tests and replays. Each call is one lookup of the static
// method by class, name and signature; a method that is not there is skipped
// silently and reports false.
#include "bridge/HostMethods.h"

namespace bridge {

class HostChannel {
 public:
  virtual ~HostChannel() = default;
  // stringArg is passed only for methods that take a string ("openURL").
  // Returns false when the method was not found (and so not called).
  virtual bool callVoid(const HostMethod& method, const char* stringArg) = 0;
  // Returns false when not found; result is then false too.
  virtual bool callBoolean(const HostMethod& method, bool& result) = 0;
};

// The channel the game's calls go through; null means no host (every call skipped).
void setHostChannel(HostChannel* channel);
HostChannel* hostChannel();

}  // namespace bridge
