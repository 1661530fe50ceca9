#pragma once
// A host for tests and traces: records every call that reached it, in order,
// with its argument and its answer; what it answers and which methods it lacks
// are set by the test.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/HostChannel.h"

namespace bridge {

struct HostCall {
  std::string method;
  std::optional<std::string> arg;
  std::optional<bool> result;
};

class RecordingHost : public HostChannel {
 public:
  bool callVoid(const HostMethod& method, const char* stringArg) override;
  bool callBoolean(const HostMethod& method, bool& result) override;

  void setInterstitialClosed(bool closed) { interstitialClosed_ = closed; }
  void setStoreLinksHidden(bool hidden) { storeLinksHidden_ = hidden; }
  void setRestTime(bool due) { restTime_ = due; }
  // The host lacks this method (by name) from now on.
  void setMissing(const std::string& method) { missing_.insert(method); }
  void setAllMissing() { allMissing_ = true; }
  bool isMissing(const std::string& method) const;

  const std::vector<HostCall>& calls() const { return calls_; }
  std::size_t count(const std::string& method) const;
  void clear() { calls_.clear(); }

  // Called after each recorded call (the trace writes it out).
  std::function<void(const HostCall&)> onCall;

 private:
  void record(HostCall call);
  std::vector<HostCall> calls_;
  std::set<std::string> missing_;
  bool allMissing_ = false;
  bool interstitialClosed_ = false;
  bool storeLinksHidden_ = false;
  bool restTime_ = false;
};

}  // namespace bridge
