package kavratest;

/** Minimal test harness: counts failed checks and sets the exit status. */
final class Check {
  private static int checks;
  private static int failures;

  private Check() {}

  static void that(boolean condition, String what) {
    checks++;
    if (!condition) {
      failures++;
      System.err.println("FAILED: " + what);
      StackTraceElement[] trace = new Throwable().getStackTrace();
      for (int i = 1; i < trace.length && i < 4; i++) {
        System.err.println("    at " + trace[i]);
      }
    }
  }

  static void equal(long expected, long actual, String what) {
    that(expected == actual, what + ": expected " + expected + ", got " + actual);
  }

  static void equal(Object expected, Object actual, String what) {
    that(expected == null ? actual == null : expected.equals(actual),
        what + ": expected <" + expected + ">, got <" + actual + ">");
  }

  /** Bit-exact comparison of doubles. */
  static void same(double expected, double actual, String what) {
    that(Double.compare(expected, actual) == 0,
        what + ": expected " + expected + ", got " + actual);
  }

  static void near(double expected, double actual, double tolerance, String what) {
    that(Math.abs(expected - actual) <= tolerance,
        what + ": expected " + expected + " +- " + tolerance + ", got " + actual);
  }

  static void contains(String text, String part, String what) {
    that(text != null && text.contains(part), what + ": <" + part + "> not found in <"
        + (text == null ? null : text.length() > 2000 ? text.substring(0, 2000) + "..." : text)
        + ">");
  }

  /** Prints the summary and ends the process: status 1 when a check failed. */
  static void finish(String suite) {
    System.out.println(suite + ": " + checks + " checks, " + failures + " failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
