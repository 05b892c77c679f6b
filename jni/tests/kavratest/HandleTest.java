package kavratest;

import kavra.Kavra;
import kavra.NativeFileDescriptor;

/**
 * Handles: creation order, disposed slots that are never reused, and the
 * fixed results of every entry on an empty slot or a handle that no creation
 * call returned. Runs in its own virtual machine, so the list starts empty.
 */
public final class HandleTest {
  private static final Kavra k = new Kavra();

  public static void main(String[] args) throws Exception {
    handlesAreIndicesThatAreNeverReused();
    emptySlotsGiveFixedValues();
    memoryThatRunsOutGivesFailures();
    Check.finish("HandleTest");
  }

  static void handlesAreIndicesThatAreNeverReused() {
    Check.equal(0, k.createKavra(3, 2, 1, 7), "first handle");
    Check.equal(1, k.createKavra(3, 2, 1, 7), "second handle");
    Check.equal(2, k.createKavra(3, 2, 1, 7), "third handle");
    k.dispose(1);
    Check.equal(3, k.createKavra(3, 2, 1, 7), "handle after a dispose");
    Check.equal(0, k.cycle(1, new float[] {1, 2, 3}), "cycle on a disposed slot");
    k.dispose(1);  // twice: harmless
    Check.equal(4, k.createKavraWithParameters(
        new String[] {"NUM_SENSORS", "NUM_NEEDS"}, new Object[] {"2", "1"}),
        "handles from both creation methods share the list");
    // The neighbours of the disposed slot still work.
    Check.equal(2, k.addResponse(0), "network 0 is alive");
    Check.equal(2, k.addResponse(2), "network 2 is alive");
    // Counts whose net would not fit any machine's memory are refused
    // without using a handle: 2^31 motors of some 350 bytes, and 8 TB of the
    // goal values of a million motors for a million needs.
    Check.equal(-1, k.createKavra(1, Integer.MAX_VALUE, 1, 1), "too many responses");
    Check.equal(-1, k.createKavra(1, 1 << 20, 1 << 20, 1), "too many responses and needs");
    Check.equal(-1, k.createKavra(Integer.MAX_VALUE, Integer.MAX_VALUE, Integer.MAX_VALUE, 1),
        "every count at its largest");
    // Large counts that fit are built and run.
    Check.equal(5, k.createKavra(3_000_000, 2, 3, 1), "3 million sensors");
    Check.that(k.cycle(5, new float[3_000_000]) >= 0, "a cycle of 3 million sensors");
    k.dispose(5);
    Check.equal(6, k.createKavra(1, 1, 1, 1), "the next handle");
  }

  /**
   * Requests that fit the machine but not the process fail with their
   * failure values, and the virtual machine runs on. (Not under the
   * sanitizers, whose shadow memory needs more address space than the limit.)
   */
  static void memoryThatRunsOutGivesFailures() throws Exception {
    String preload = System.getenv("LD_PRELOAD");
    if (preload != null && preload.contains("asan")) return;
    Child.Result r = Child.runInAGigabyte("outOfMemory", Scratch.path("out-of-memory.net"));
    Check.equal(0, r.status, "creations and a table that run out of memory fail; "
        + "the process runs on: " + r.err);
  }

  static void emptySlotsGiveFixedValues() throws Exception {
    int[] empty = {1, -1, Integer.MIN_VALUE, 6, 1000, Integer.MAX_VALUE};
    float[] sensors = {0.5f, 0.5f, 0.5f};
    boolean[] mask = {true, true, true};
    String file = Scratch.path("empty-slot.net");
    NativeFileDescriptor fd = new NativeFileDescriptor(Scratch.path("empty-slot.fd"), "w+b");
    Check.that(fd.open(), "open a descriptor");
    for (int h : empty) {
      String s = "handle " + h + ": ";
      k.dispose(h);
      Check.equal(0, k.cycle(h, sensors), s + "cycle");
      Check.equal(-1, k.addResponse(h), s + "addResponse");
      Check.same(0.0, k.getResponsePotential(h, 0), s + "getResponsePotential");
      Check.that(!k.overrideResponse(h, 0), s + "overrideResponse");
      k.clearResponseOverride(h);
      Check.same(0.0, k.getNeed(h, 0), s + "getNeed");
      k.setNeed(h, 0, 0.5);
      Check.equal(-1, k.addGoal(h, 0, sensors, 0, 1, 0.5), s + "addGoal with response");
      Check.equal(-1, k.addGoal(h, 0, sensors, 0, 0.5), s + "addGoal");
      Check.equal(-1, k.findGoal(h, 0, sensors, 0, 1), s + "findGoal with response");
      Check.equal(-1, k.findGoal(h, 0, sensors, 0), s + "findGoal");
      Check.equal(-1, k.getNumGoals(h, 0), s + "getNumGoals");
      Check.that(!k.isGoalEnabled(h, 0, 0), s + "isGoalEnabled");
      Check.that(!k.enableGoal(h, 0, 0), s + "enableGoal");
      Check.that(!k.disableGoal(h, 0, 0), s + "disableGoal");
      Check.that(!k.removeGoal(h, 0, 0), s + "removeGoal");
      Check.that(!k.save(h, file), s + "save by name");
      Check.that(!k.load(h, file), s + "load by name");
      Check.that(!k.save(h, fd), s + "save to a descriptor");
      Check.that(!k.load(h, fd), s + "load from a descriptor");
      k.clearWorkingMemory(h);
      k.clearLongTermMemory(h);
      k.clear(h);
      Check.that(!k.print_jni(h, file), s + "print_jni");
      Check.equal(-1, k.addSensorMode(h, mask), s + "addSensorMode");
      Check.equal(-1, k.addSensorMode(h, mask, 0.5f), s + "addSensorMode with resolution");
      k.setEffectEventInterval(h, 0, 0, 5, 0.5f);
      k.setEffectEventIntervals(h, 0, 2);
    }
    Check.that(!new java.io.File(file).exists(), "no entry on an empty slot wrote a file");
    Check.equal(0, fd.tell(), "no entry on an empty slot wrote to the descriptor");
    Check.that(fd.close(), "close the descriptor");
  }
}
