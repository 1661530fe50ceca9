package farm.brindlewick.test;

/** A host class that cannot be initialised: its static initialiser throws. */
public final class BrokenActivity {
  static {
    if (Boolean.parseBoolean("true")) {
      throw new IllegalStateException("this activity never initialises");
    }
  }

  private BrokenActivity() {}

  public static void showAddBanner() {
    Calls.hit("BrokenActivity.showAddBanner");
  }

  public static boolean isInterstialClosed() {
    Calls.hit("BrokenActivity.isInterstialClosed");
    return true;
  }

  public static void openURL(String address) {
    Calls.hit("BrokenActivity.openURL");
  }
}
