package kavratest;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CyclicBarrier;
import kavra.Kavra;
import kavra.NativeFileDescriptor;

/**
 * Eight threads at once, each with networks of its own: creating them (by
 * counts and by named parameters), cycling, saving and loading them by name
 * and through descriptors, and disposing of them, many rounds, while the
 * handle list grows. Every thread's networks must behave exactly as the same
 * networks run alone, and no two creations may share a handle.
 */
public final class ThreadTest {
  private static final Kavra k = Nets.k;
  private static final int THREADS = 8;
  private static final int ROUNDS = 30;
  private static final int CYCLES = 40;
  private static final int SENSORS = 3;

  /** What a network of a seed does when it runs alone. */
  private static final class Reference {
    final String responses;
    final byte[] saved;

    Reference(String responses, byte[] saved) {
      this.responses = responses;
      this.saved = saved;
    }
  }

  public static void main(String[] args) throws Exception {
    Reference[] alone = new Reference[THREADS];
    for (int t = 0; t < THREADS; t++) alone[t] = runAlone(t);

    ConcurrentLinkedQueue<String> failures = new ConcurrentLinkedQueue<>();
    ConcurrentLinkedQueue<Integer> handles = new ConcurrentLinkedQueue<>();
    CyclicBarrier start = new CyclicBarrier(THREADS);
    List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < THREADS; t++) {
      final int seed = t;
      Thread thread = new Thread(() -> {
        try {
          start.await();
          for (int round = 0; round < ROUNDS; round++) {
            oneRound(seed, round, alone[seed], handles, failures);
          }
        } catch (Throwable e) {
          failures.add("thread " + seed + ": " + e);
        }
      });
      threads.add(thread);
      thread.start();
    }
    for (Thread thread : threads) thread.join();

    for (String failure : failures) Check.that(false, failure);
    Check.equal(0, failures.size(), "failed rounds");
    Set<Integer> distinct = new HashSet<>(handles);
    Check.equal(handles.size(), distinct.size(), "handles given to the threads are distinct");
    Check.that(!distinct.contains(-1), "every creation got a handle");
    Check.equal(THREADS * ROUNDS * 3, handles.size(), "handles given");
    Check.finish("ThreadTest");
  }

  /** A network with a goal, driven by the shared pattern. */
  static int create(int seed) {
    int h = k.createKavra(SENSORS, 3, 1, seed);
    k.addGoal(h, 0, new float[] {1, 0, 0.5f}, 0, 2, 1.0);
    k.setNeed(h, 0, 1.0);
    return h;
  }

  static String cycle(int h) {
    int[] responses = new int[CYCLES];
    for (int t = 0; t < CYCLES; t++) responses[t] = k.cycle(h, Nets.pattern(t, SENSORS));
    return Arrays.toString(responses);
  }

  static Reference runAlone(int seed) throws IOException {
    int h = create(seed);
    String responses = cycle(h);
    String path = Scratch.path("alone-" + seed + ".net");
    Check.that(k.save(h, path), "save the reference network of seed " + seed);
    k.dispose(h);
    return new Reference(responses, Scratch.bytes(path));
  }

  static void oneRound(int seed, int round, Reference alone, ConcurrentLinkedQueue<Integer> handles,
      ConcurrentLinkedQueue<String> failures) throws IOException {
    String where = "thread " + seed + " round " + round + ": ";
    int h = create(seed);
    handles.add(h);
    String responses = cycle(h);
    if (!responses.equals(alone.responses)) failures.add(where + "responses " + responses);

    String path = Scratch.path("thread-" + seed + ".net");
    if (!k.save(h, path)) failures.add(where + "save by name");
    if (!Arrays.equals(alone.saved, Scratch.bytes(path))) failures.add(where + "saved bytes");

    // A network made by named parameters, loaded through a descriptor.
    int copy = k.createKavraWithParameters(
        new String[] {"NUM_SENSORS", "NUM_NEEDS"}, new Object[] {"1", "1"});
    handles.add(copy);
    NativeFileDescriptor fd =
        new NativeFileDescriptor(Scratch.path("thread-" + seed + ".fd"), "w+b");
    if (!fd.open()) failures.add(where + "open a descriptor");
    if (!k.save(h, fd) || !fd.seek(0) || !k.load(copy, fd)) {
      failures.add(where + "save and load through a descriptor");
    }
    if (!fd.close()) failures.add(where + "close the descriptor");
    if (!k.load(copy, path)) failures.add(where + "load by name");
    if (!cycle(copy).equals(cycle(h))) failures.add(where + "the loaded network continues alike");

    // A short-lived network: creation and disposal while others cycle.
    int brief = k.createKavra(1, 1, 1, round);
    handles.add(brief);
    k.dispose(brief);
    if (k.addResponse(brief) != -1) failures.add(where + "a disposed handle still answers");

    k.dispose(copy);
    k.dispose(h);
  }
}
