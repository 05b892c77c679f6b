import kavra.Kavra;

/**
 * The cost of crossing from Java into kavra_jni, next to the cost of a cycle:
 * a trivial entry (getNeed) called in a loop, and cycle on a network of 11
 * sensors, 6 responses and 2 needs with a goal on each need.
 *
 * <pre>java -cp kavra.jar:kavra-jni-call-bench.jar -Djava.library.path=DIR JniCallBench</pre>
 */
public class JniCallBench {
  public static void main(String[] args) {
    Kavra k = new Kavra();
    int h = k.createKavraWithParameters(
        new String[] {"NUM_SENSORS", "NUM_RESPONSES", "NUM_NEEDS", "RESPONSE_RANDOMNESS"},
        new Object[] {"11", "6", "2", "0.2"});
    float[] food = new float[11];
    food[6] = 0.5f;
    float[] water = new float[11];
    water[6] = 1.0f;
    boolean[] all = new boolean[11];
    java.util.Arrays.fill(all, true);
    boolean[] here = new boolean[11];
    here[6] = true;
    k.addSensorMode(h, all, 0.1f);
    k.addSensorMode(h, here, 0.01f);
    k.addGoal(h, 0, food, 1, 4, 1.0);
    k.addGoal(h, 1, water, 1, 5, 1.0);

    double sink = 0;
    for (int round = 0; round < 3; round++) {
      int calls = 20_000_000;
      long t0 = System.nanoTime();
      for (int i = 0; i < calls; i++) sink += k.getNeed(h, i & 1);
      long t1 = System.nanoTime();
      System.out.printf("getNeed through JNI: %.1f ns per call%n", (t1 - t0) / (double) calls);
    }

    float[] sensors = new float[11];
    int cycles = 3000;
    long t0 = System.nanoTime();
    for (int t = 0; t < cycles; t++) {
      for (int i = 0; i < 11; i++) sensors[i] = ((t / 3 + i * 7) % 3) * 0.5f;
      k.setNeed(h, 0, Math.min(1.0, k.getNeed(h, 0) + 0.02));
      k.setNeed(h, 1, Math.min(1.0, k.getNeed(h, 1) + 0.02));
      sink += k.cycle(h, sensors);
    }
    long t1 = System.nanoTime();
    System.out.printf("cycle through JNI: %.1f us per cycle (%d cycles from a fresh network)%n",
        (t1 - t0) / 1000.0 / cycles, cycles);
    if (sink == 42) System.out.println();
    k.dispose(h);
  }
}
