package farm.brindlewick.test;

/**
 * Java calling into native code, as the engine's thread does on Android: the
 * native side's work then runs inside one native frame, where every local
 * reference it forgets stays alive until the frame returns.
 */
public final class NativeLoop {
  private NativeLoop() {}

  private static native void body();

  public static void enter() {
    body();
  }
}
