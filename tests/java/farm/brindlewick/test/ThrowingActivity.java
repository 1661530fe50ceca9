package farm.brindlewick.test;

/** A host whose every method is found and throws. */
public final class ThrowingActivity {
  private ThrowingActivity() {}

  private static RuntimeException fail(String method) {
    Calls.hit("ThrowingActivity." + method);
    return new IllegalStateException(method + " failed on purpose");
  }

  public static void showAddBanner() {
    throw fail("showAddBanner");
  }

  public static void hideAddBanner() {
    throw fail("hideAddBanner");
  }

  public static void showExitDialogue() {
    throw fail("showExitDialogue");
  }

  public static void requestNewInterstitial() {
    throw fail("requestNewInterstitial");
  }

  public static void showAdmobInterstitial() {
    throw fail("showAdmobInterstitial");
  }

  public static boolean isInterstialClosed() {
    throw fail("isInterstialClosed");
  }

  public static void openURL(String address) {
    throw fail("openURL");
  }
}
