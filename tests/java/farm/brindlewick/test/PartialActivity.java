package farm.brindlewick.test;

/**
 * A host that has some of the methods in the wrong shape and lacks the rest, so
 * each lookup fails for its own reason. "showAdmobInterstitial" is the one that
 * is right, to show that the others fail by their own lookup and not the class's.
 */
public final class PartialActivity {
  private PartialActivity() {}

  // hideAddBanner: absent.

  /** Not static. */
  public void showAddBanner() {
    Calls.hit("PartialActivity.showAddBanner");
  }

  /** Takes an argument the game does not pass. */
  public static void showExitDialogue(int unused) {
    Calls.hit("PartialActivity.showExitDialogue");
  }

  /** Returns something the game does not expect. */
  public static int requestNewInterstitial() {
    Calls.hit("PartialActivity.requestNewInterstitial");
    return 1;
  }

  public static void showAdmobInterstitial() {
    Calls.hit("PartialActivity.showAdmobInterstitial");
  }

  /** An int, not a boolean. */
  public static int isInterstialClosed() {
    Calls.hit("PartialActivity.isInterstialClosed");
    return 1;
  }

  /** Takes an Object, not a String. */
  public static void openURL(Object address) {
    Calls.hit("PartialActivity.openURL");
  }
}
