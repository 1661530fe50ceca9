#include "bridge/Host.h"

#include "bridge/HostChannel.h"

namespace bridge {
namespace {

HostChannel* current = nullptr;

// A call with no host, or to a method the host lacks, is simply skipped.
void callVoid(const HostMethod& method, const char* stringArg = nullptr) {
  if (current != nullptr) {
    current->callVoid(method, stringArg);
  }
}

bool callBoolean(const HostMethod& method) {
  bool result = false;
  if (current == nullptr || !current->callBoolean(method, result)) {
    return false;
  }
  return result;
}

}  // namespace

void setHostChannel(HostChannel* channel) {
  current = channel;
}
HostChannel* hostChannel() {
  return current;
}

void showAddBanner() {
  callVoid(kShowAddBanner);
}
void hideAddBanner() {
  callVoid(kHideAddBanner);
}
void showExitDialogue() {
  callVoid(kShowExitDialogue);
}
// Every channel sees a string, never null, so none has to guard against it.
void openURL(const char* address) {
  callVoid(kOpenURL, address != nullptr ? address : "");
}
void openGrownUpsCorner() {
  callVoid(kOpenGrownUpsCorner);
}
void requestNewInterstitial() {
  callVoid(kRequestNewInterstitial);
}
void showAdmobInterstitial() {
  callVoid(kShowAdmobInterstitial);
}
bool isInterstialClosed() {
  return callBoolean(kIsInterstialClosed);
}
bool areStoreLinksHidden() {
  return callBoolean(kAreStoreLinksHidden);
}
bool isRestTime() {
  return callBoolean(kIsRestTime);
}

}  // namespace bridge
