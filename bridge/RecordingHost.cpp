/*
 * A call to a method marked missing returns false and leaves no record; any other is appended to
 * the list, boolean ones with the answer preset for them, and then handed to onCall.
 */
#include "bridge/RecordingHost.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "bridge/HostMethods.h"

namespace bridge {

bool RecordingHost::isMissing(const std::string& method) const {
  return allMissing_ || missing_.contains(method);
}

bool RecordingHost::callVoid(const HostMethod& method, const char* stringArg) {
  if (isMissing(method.name)) {
    return false;
  }
  HostCall call{method.name, std::nullopt, std::nullopt};
  // A null argument stays nullopt, so it differs from an empty string.
  if (stringArg != nullptr) {
    call.arg = stringArg;
  }
  record(std::move(call));
  return true;
}

bool RecordingHost::callBoolean(const HostMethod& method, bool& result) {
  if (isMissing(method.name)) {
    result = false;
    return false;
  }
  const std::string_view name = method.name;
  // Every name but these two gets the interstitial's answer, so a new boolean method needs its own
  // branch here.
  result = name == kAreStoreLinksHidden.name ? storeLinksHidden_
           : name == kIsRestTime.name        ? restTime_
                                             : interstitialClosed_;
  record(HostCall{method.name, std::nullopt, result});
  return true;
}

std::size_t RecordingHost::count(const std::string& method) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const HostCall& c) { return c.method == method; }));
}

void RecordingHost::record(HostCall call) {
  // Stored before the callback runs, so onCall already finds this call in calls().
  calls_.push_back(call);
  if (onCall) {
    onCall(call);  // a copy: the callback may clear the record
  }
}

}  // namespace bridge
