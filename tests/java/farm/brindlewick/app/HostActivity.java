package farm.brindlewick.app;

import farm.brindlewick.test.Calls;

/** Stands in for the app's activity: the six methods the game calls, each recorded. */
public final class HostActivity {
  private HostActivity() {}

  public static void showAddBanner() {
    Calls.hit("showAddBanner");
  }

  public static void hideAddBanner() {
    Calls.hit("hideAddBanner");
  }

  public static void showExitDialogue() {
    Calls.hit("showExitDialogue");
  }

  public static void requestNewInterstitial() {
    Calls.hit("requestNewInterstitial");
  }

  public static void showAdmobInterstitial() {
    Calls.hit("showAdmobInterstitial");
  }

  public static boolean isInterstialClosed() {
    Calls.hit("isInterstialClosed");
    return Calls.interstitialClosed;
  }
}
