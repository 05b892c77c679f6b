package kavratest;

import java.io.IOException;
import kavra.Kavra;

/** Shared helpers: a small environment to cycle networks in, dumps and saved bytes. */
final class Nets {
  static final Kavra k = new Kavra();
  private static int files;

  private Nets() {}

  /** Sensor vector of step t of a short repeating pattern over `n` sensors. */
  static float[] pattern(int t, int n) {
    float[] s = new float[n];
    for (int i = 0; i < n; i++) s[i] = ((t + i) % 3) * 0.5f;
    return s;
  }

  /** Runs `cycles` cycles of the pattern; returns the responses. */
  static int[] run(int h, int cycles, int n) {
    int[] responses = new int[cycles];
    for (int t = 0; t < cycles; t++) responses[t] = k.cycle(h, pattern(t, n));
    return responses;
  }

  static String dump(int h) throws IOException {
    String path = Scratch.path("dump" + (files++) + ".txt");
    Check.that(k.print_jni(h, path), "print_jni to " + path);
    return Scratch.text(path);
  }

  static byte[] saved(int h) throws IOException {
    String path = Scratch.path("net" + (files++) + ".net");
    Check.that(k.save(h, path), "save to " + path);
    return Scratch.bytes(path);
  }

  static NetworkFile file(int h) throws IOException {
    return NetworkFile.parse(saved(h));
  }

  /** Number of top-level mediators of a dump. */
  static int mediators(String dump) {
    int count = 0;
    for (String line : dump.split("\n")) {
      if (line.equals("<mediator>")) count++;
    }
    return count;
  }
}
