#pragma once
// The host activity's static Java methods that the game calls.
namespace bridge {

enum class HostClass { HostActivity, EngineActivity };

struct HostMethod {
  HostClass owner;
  const char* name;
  const char* signature;
};

// JNI class paths of the two activities.
inline constexpr const char* kHostActivityClass = "farm/brindlewick/app/HostActivity";
inline constexpr const char* kEngineActivityClass = "farm/brindlewick/engine/EngineActivity";

inline constexpr HostMethod kShowAddBanner{HostClass::HostActivity, "showAddBanner", "()V"};
inline constexpr HostMethod kHideAddBanner{HostClass::HostActivity, "hideAddBanner", "()V"};
inline constexpr HostMethod kShowExitDialogue{HostClass::HostActivity, "showExitDialogue", "()V"};
inline constexpr HostMethod kOpenURL{HostClass::EngineActivity, "openURL", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kRequestNewInterstitial{HostClass::HostActivity,
                                                    "requestNewInterstitial", "()V"};
inline constexpr HostMethod kShowAdmobInterstitial{HostClass::HostActivity, "showAdmobInterstitial",
                                                   "()V"};
// The title's corner button; a host without a grown-ups' corner skips it.
inline constexpr HostMethod kOpenGrownUpsCorner{HostClass::HostActivity, "openGrownUpsCorner",
                                                "()V"};
inline constexpr HostMethod kIsInterstialClosed{HostClass::HostActivity, "isInterstialClosed",
                                                "()Z"};
// Asked by the title as it opens: true where a grown-up has hidden the store
// buttons. A host without it shows them.
inline constexpr HostMethod kAreStoreLinksHidden{HostClass::HostActivity, "areStoreLinksHidden",
                                                 "()Z"};
// Asked by every next button's route: true when the rest time a grown-up set
// has run out, so the route leads to the rest picture. A host without it never rests.
inline constexpr HostMethod kIsRestTime{HostClass::HostActivity, "isRestTime", "()Z"};

// Every method above: the one list the bridges, the replay's parser and their
// tests read, so a method added here is known everywhere.
inline constexpr const HostMethod* kAllHostMethods[] = {
    &kShowAddBanner,          &kHideAddBanner,
    &kShowExitDialogue,       &kOpenURL,
    &kRequestNewInterstitial, &kShowAdmobInterstitial,
    &kOpenGrownUpsCorner,     &kIsInterstialClosed,
    &kAreStoreLinksHidden,    &kIsRestTime,
};

}  // namespace bridge
