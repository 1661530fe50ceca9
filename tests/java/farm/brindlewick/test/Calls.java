package farm.brindlewick.test;

import java.util.HashMap;
import java.util.Map;

/** What the stand-in host classes were called with, read back by the native tests. */
public final class Calls {
  private static final Map<String, Integer> counts = new HashMap<>();
  private static final Map<String, String> lastArgs = new HashMap<>();

  /** The answer the stand-in gives to "isInterstialClosed". */
  public static boolean interstitialClosed;

  private Calls() {}

  public static synchronized void hit(String method) {
    counts.merge(method, 1, Integer::sum);
  }

  public static synchronized void hit(String method, String arg) {
    hit(method);
    lastArgs.put(method, arg);
  }

  public static synchronized int count(String method) {
    return counts.getOrDefault(method, 0);
  }

  public static synchronized String lastArg(String method) {
    return lastArgs.get(method);
  }

  public static synchronized void reset() {
    counts.clear();
    lastArgs.clear();
    interstitialClosed = false;
  }
}
