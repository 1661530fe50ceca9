#pragma once
// The calls the scenes make into the host activity. Each skips silently when
// the host lacks the method.
namespace bridge {

void showAddBanner();
void hideAddBanner();
void showExitDialogue();
void openURL(const char* address);
void openGrownUpsCorner();
void requestNewInterstitial();
void showAdmobInterstitial();
// False when the host lacks the method.
bool isInterstialClosed();
// False when the host lacks the method: the store buttons show.
bool areStoreLinksHidden();
// False when the host lacks the method: play goes on.
bool isRestTime();

}  // namespace bridge
