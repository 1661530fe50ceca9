package farm.brindlewick.engine;

import farm.brindlewick.test.Calls;

/** Stands in for the engine's activity base class: only "openURL" is called on it. */
public class EngineActivity {
  public static void openURL(String address) {
    Calls.hit("openURL", address);
  }
}
