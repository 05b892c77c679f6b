package kavratest;

import java.util.Arrays;
import kavra.Kavra;

/** The network entry points: cycle, responses, needs, goals, sensor modes, memory. */
public final class NetworkEntriesTest {
  private static final Kavra k = Nets.k;

  public static void main(String[] args) throws Exception {
    cycleReadsExactlyTheNetworksSensors();
    refusedArraysLeaveTheNetworkAlone();
    responsesAndOverrides();
    needsAndGoals();
    goalsReduceNeeds();
    sensorModes();
    effectEventIntervals();
    memory();
    Check.finish("NetworkEntriesTest");
  }

  static void cycleReadsExactlyTheNetworksSensors() throws Exception {
    int longer = k.createKavra(3, 3, 1, 11);
    int exact = k.createKavra(3, 3, 1, 11);
    boolean same = true;
    for (int t = 0; t < 60; t++) {
      float[] s = Nets.pattern(t, 3);
      float[] five = {s[0], s[1], s[2], 9.0f, -9.0f};
      same &= k.cycle(longer, five) == k.cycle(exact, s);
    }
    Check.that(same, "a 5-float array on 3 sensors chooses as the first 3 do");
    Check.that(Arrays.equals(Nets.saved(longer), Nets.saved(exact)),
        "a 5-float array on 3 sensors leaves the same network as the first 3");
  }

  static void refusedArraysLeaveTheNetworkAlone() throws Exception {
    int h = k.createKavra(3, 2, 1, 5);
    Nets.run(h, 20, 3);
    byte[] before = Nets.saved(h);
    Check.equal(0, k.cycle(h, new float[2]), "cycle with a short array");
    Check.equal(0, k.cycle(h, new float[0]), "cycle with an empty array");
    Check.equal(0, k.cycle(h, null), "cycle with null");
    Check.equal(-1, k.addGoal(h, 0, new float[2], 0, 0.5), "addGoal with a short array");
    Check.equal(-1, k.addGoal(h, 0, null, 0, 1, 0.5), "addGoal with null");
    Check.equal(-1, k.findGoal(h, 0, new float[1], 0), "findGoal with a short array");
    Check.equal(-1, k.findGoal(h, 0, null, 0, -1), "findGoal with null");
    Check.equal(-1, k.addSensorMode(h, new boolean[2]), "addSensorMode with a short mask");
    Check.equal(-1, k.addSensorMode(h, null, 0.5f), "addSensorMode with null");
    Check.that(!k.save(h, (String) null), "save to a null name");
    Check.that(!k.load(h, (String) null), "load from a null name");
    Check.that(!k.print_jni(h, null), "print_jni to a null name");
    Check.that(!k.save(h, (kavra.NativeFileDescriptor) null), "save to a null descriptor");
    Check.that(!k.load(h, (kavra.NativeFileDescriptor) null), "load from a null descriptor");
    Check.that(Arrays.equals(before, Nets.saved(h)), "refused calls change nothing");

    // A network emptied by clear has no net to cycle until it is loaded again.
    String file = Scratch.path("refused.net");
    Check.that(k.save(h, file), "save before clear");
    k.clear(h);
    Check.equal(0, k.cycle(h, new float[] {1, 1, 1}), "cycle on a cleared network");
    Check.that(k.load(h, file), "load after clear");
    Check.that(Arrays.equals(before, Nets.saved(h)), "load restores the cleared network");
  }

  static void responsesAndOverrides() throws Exception {
    int h = k.createKavra(2, 3, 1, 3);
    Check.equal(3, k.addResponse(h), "addResponse on 3 responses");
    Check.equal(4, k.addResponse(h), "addResponse again");
    Check.equal(5, Nets.file(h).numResponses, "saved response count");
    Check.same(0.0, k.getResponsePotential(h, 4), "potential of a new response");
    for (int r = 0; r < 5; r++) {
      Check.that(k.overrideResponse(h, r), "override " + r);
      Check.equal(r, k.cycle(h, Nets.pattern(r, 2)), "overridden cycle gives " + r);
    }
    Check.that(k.overrideResponse(h, 2), "override 2");
    Check.that(!k.overrideResponse(h, 5), "override beyond the responses");
    Check.that(!k.overrideResponse(h, -1), "override -1");
    Check.equal(2, k.cycle(h, Nets.pattern(0, 2)), "a refused override keeps the earlier one");
    for (int r : new int[] {-1, 5, Integer.MAX_VALUE}) {
      Check.same(0.0, k.getResponsePotential(h, r), "potential of response " + r);
    }
    for (int r = 0; r < 5; r++) {
      double p = k.getResponsePotential(h, r);
      Check.that(!Double.isNaN(p) && p >= 0.0, "potential of response " + r + " is " + p);
    }

    // clearResponseOverride: the twin without an override chooses the same.
    int a = k.createKavra(2, 3, 1, 8);
    int b = k.createKavra(2, 3, 1, 8);
    Nets.run(a, 10, 2);
    Nets.run(b, 10, 2);
    int chosen = k.cycle(b, Nets.pattern(10, 2));
    Check.that(k.overrideResponse(a, (chosen + 1) % 3), "override before clearing");
    k.clearResponseOverride(a);
    Check.equal(chosen, k.cycle(a, Nets.pattern(10, 2)), "cleared override");
  }

  static void needsAndGoals() throws Exception {
    int h = k.createKavra(3, 3, 2, 21);
    Check.same(0.0, k.getNeed(h, 1), "a new need");
    k.setNeed(h, 1, 0.7);
    Check.same(0.7, k.getNeed(h, 1), "need after setNeed");
    Check.same(0.0, k.getNeed(h, 0), "the other need");
    for (int need : new int[] {-1, 2, Integer.MAX_VALUE}) {
      k.setNeed(h, need, 0.3);
      Check.same(0.0, k.getNeed(h, need), "a need the network does not have: " + need);
    }
    Check.same(0.7, k.getNeed(h, 1), "need 1 untouched");
    Check.same(0.0, k.getNeed(h, 0), "need 0 untouched");

    float[] p0 = {1, 0, 0};
    float[] p1 = {0, 1, 0};
    float[] p2 = {0, 0, 1};
    Check.equal(0, k.getNumGoals(h, 0), "no goals yet");
    Check.equal(0, k.addGoal(h, 0, p0, 0, 0.5), "goal without response");
    Check.equal(1, k.addGoal(h, 0, p1, 0, 2, 0.25), "goal with response");
    Check.equal(2, k.getNumGoals(h, 0), "two goals");
    Check.equal(0, k.getNumGoals(h, 1), "the other need has none");
    Check.equal(0, k.findGoal(h, 0, p0, 0), "find the goal without response");
    Check.equal(1, k.findGoal(h, 0, p1, 0), "find the goal with response");
    Check.equal(1, k.findGoal(h, 0, p1, 0, 2), "find it with its response");
    Check.equal(-1, k.findGoal(h, 0, p1, 0, 1), "another response finds nothing");
    Check.equal(-1, k.findGoal(h, 0, p2, 0), "another pattern finds nothing");
    for (float[] p : new float[][] {p0, p1, p2}) {
      Check.equal(k.findGoal(h, 0, p, 0), k.findGoal(h, 0, p, 0, -1),
          "response -1 finds as the overload without response");
    }
    Check.equal(-1, k.addGoal(h, 0, p2, 7, 0.5), "a sensor mode that does not exist");
    Check.equal(-1, k.findGoal(h, 0, p0, -3), "a negative sensor mode");
    Check.equal(2, k.getNumGoals(h, 0), "refused goals were not added");

    Check.that(k.isGoalEnabled(h, 0, 1), "a new goal is enabled");
    Check.that(k.disableGoal(h, 0, 1), "disable");
    Check.that(!k.isGoalEnabled(h, 0, 1), "disabled");
    Check.that(k.enableGoal(h, 0, 1), "enable");
    Check.that(k.isGoalEnabled(h, 0, 1), "enabled again");
    for (int g : new int[] {-1, 2, 100}) {
      Check.that(!k.isGoalEnabled(h, 0, g), "isGoalEnabled of goal " + g);
      Check.that(!k.enableGoal(h, 0, g), "enableGoal of goal " + g);
      Check.that(!k.disableGoal(h, 0, g), "disableGoal of goal " + g);
      Check.that(!k.removeGoal(h, 0, g), "removeGoal of goal " + g);
    }
    Check.that(k.removeGoal(h, 0, 0), "remove goal 0");
    Check.equal(1, k.getNumGoals(h, 0), "one goal left");
    Check.equal(0, k.findGoal(h, 0, p1, 0, 2), "the former goal 1 is goal 0");
    Check.contains(Nets.dump(h), "<goalValue>0.250000</goalValue>", "the goal in the dump");
  }

  static void goalsReduceNeeds() {
    // A goal without response: meeting its pattern reduces the need, not below 0.
    int h = k.createKavra(2, 2, 1, 4);
    float[] food = {1, 1};
    Check.equal(0, k.addGoal(h, 0, food, 0, 0.4), "food goal");
    k.setNeed(h, 0, 0.3);
    k.cycle(h, new float[] {0, 0});
    Check.same(0.3, k.getNeed(h, 0), "need away from the goal");
    k.cycle(h, food);
    Check.same(0.0, k.getNeed(h, 0), "need at the goal");

    // A goal with a response: the pattern, then the response, in one cycle.
    int r = k.createKavra(2, 5, 1, 4);
    Check.equal(0, k.addGoal(r, 0, food, 0, 4, 0.5), "goal with response 4");
    k.setNeed(r, 0, 0.8);
    Check.that(k.overrideResponse(r, 1), "override 1");
    k.cycle(r, food);
    Check.same(0.8, k.getNeed(r, 0), "another response leaves the need");
    Check.that(k.overrideResponse(r, 4), "override 4");
    k.cycle(r, food);
    Check.near(0.3, k.getNeed(r, 0), 1e-12, "pattern and response reduce the need");
  }

  static void sensorModes() throws Exception {
    int h = k.createKavra(3, 2, 1, 6);
    boolean[] outer = {true, false, true};
    Check.equal(0, k.addSensorMode(h, outer, 0.25f), "first mode");
    Check.equal(0, k.addSensorMode(h, outer, 0.25f), "the same mode again");
    Check.equal(0, k.addSensorMode(h, new boolean[] {true, false, true, true, true}, 0.25f),
        "a longer mask is read for 3 sensors");
    Check.equal(1, k.addSensorMode(h, outer, 0.5f), "same mask, another resolution");
    Check.equal(2, k.addSensorMode(h, new boolean[] {true, false, false}), "default resolution");
    NetworkFile f = Nets.file(h);
    Check.equal(3, f.modes.size(), "saved modes");
    Check.that(Arrays.equals(outer, f.modes.get(1).mask), "mask of mode 1");
    Check.same(0.5f, f.modes.get(1).resolution, "resolution of mode 1");
    Check.same(f.sensorResolution, f.modes.get(2).resolution, "mode 2 has SENSOR_RESOLUTION");
    Check.contains(Nets.dump(h), "<mode>0</mode><mask>101</mask><resolution>0.250000</resolution>",
        "mode 0 in the dump");

    // Goals under a mode match the masked pattern.
    Check.equal(0, k.addGoal(h, 0, new float[] {1, 5, 1}, 2, 0.5), "goal under mode 2");
    Check.equal(0, k.findGoal(h, 0, new float[] {1, -7, 0}, 2), "masked sensors are ignored");

    k.cycle(h, new float[] {1, 1, 1});
    Check.equal(-1, k.addSensorMode(h, new boolean[] {false, true, false}),
        "no mode once receptors exist");
    Check.equal(-1, k.addSensorMode(h, outer, 0.25f), "not even an existing one");
  }

  static void effectEventIntervals() throws Exception {
    int h = k.createKavra(2, 2, 1, 10);
    NetworkFile fresh = Nets.file(h);
    k.setEffectEventIntervals(h, 2, 4);
    NetworkFile f = Nets.file(h);
    Check.equal("[4, 4, 4, 4]", Arrays.toString(f.intervals.get(2)), "row 2 intervals");
    Check.equal("[0.25, 0.25, 0.25, 0.25]", Arrays.toString(f.weights.get(2)), "row 2 weights");
    for (int level : new int[] {0, 1, 3}) {
      Check.that(Arrays.equals(fresh.intervals.get(level), f.intervals.get(level)),
          "row " + level + " intervals kept");
      Check.that(Arrays.equals(fresh.weights.get(level), f.weights.get(level)),
          "row " + level + " weights recomputed from its intervals");
    }

    k.setEffectEventInterval(h, 0, 1, 5, 0.5f);
    NetworkFile g = Nets.file(h);
    Check.equal("[1, 5, 3]", Arrays.toString(g.intervals.get(0)), "row 0 with interval 5");
    Check.same(0.5, g.weights.get(0)[1], "weight stored widened");
    Check.same(f.weights.get(0)[0], g.weights.get(0)[0], "other weight 0 kept");
    Check.same(f.weights.get(0)[2], g.weights.get(0)[2], "other weight 2 kept");
    k.setEffectEventInterval(h, 1, 0, -1, 0.1f);
    Check.equal(-1L, Nets.file(h).intervals.get(1)[0], "interval sign-extended to 64 bits");
    Check.same((double) 0.1f, Nets.file(h).weights.get(1)[0], "weight 0.1f widened");

    // A later resize recomputes every row's weights from the intervals.
    k.setEffectEventIntervals(h, 3, 2);
    NetworkFile r = Nets.file(h);
    Check.equal("[8, 8]", Arrays.toString(r.intervals.get(3)), "row 3 resized");
    Check.near(1.0 / 1 / (1.0 / 1 + 1.0 / 5 + 1.0 / 3), r.weights.get(0)[0], 1e-12,
        "row 0 weight 0 recomputed");

    // Levels, indices and counts that name nothing change nothing.
    byte[] before = Nets.saved(h);
    k.setEffectEventInterval(h, -1, 0, 7, 0.3f);
    k.setEffectEventInterval(h, 4, 0, 7, 0.3f);
    k.setEffectEventInterval(h, 0, 3, 7, 0.3f);
    k.setEffectEventInterval(h, 0, -1, 7, 0.3f);
    k.setEffectEventInterval(h, Integer.MAX_VALUE, Integer.MAX_VALUE, 7, 0.3f);
    k.setEffectEventIntervals(h, -1, 2);
    k.setEffectEventIntervals(h, 4, 2);
    k.setEffectEventIntervals(h, 0, -1);
    // 2^31 intervals with their weights take 32 GiB: refused where the
    // machine has less (and not tried where it has more).
    if (physicalMemory() < (1L << 31) * 16) k.setEffectEventIntervals(h, 0, Integer.MAX_VALUE);
    Check.that(Arrays.equals(before, Nets.saved(h)), "out-of-range intervals change nothing");

    // Counts that fit are taken, however far past any fixed bound.
    int wide = k.createKavra(2, 2, 1, 3);
    k.setEffectEventIntervals(wide, 1, 5000);
    Check.equal(5000, Nets.file(wide).intervals.get(1).length, "5000 intervals of level 1");
    Nets.run(wide, 10, 2);
    k.dispose(wide);

    // A count of 0 empties the row; the network still cycles.
    k.setEffectEventIntervals(h, 1, 0);
    Check.equal(0, Nets.file(h).intervals.get(1).length, "row 1 emptied");
    Nets.run(h, 20, 2);
    // Networks with changed rows are saved and loaded back whole.
    String path = Scratch.path("intervals.net");
    Check.that(k.save(h, path), "save with changed rows");
    int back = k.createKavra(1, 1, 1, 1);
    Check.that(k.load(back, path), "load with changed rows");
    Check.that(Arrays.equals(Scratch.bytes(path), Nets.saved(back)), "rows round trip");

    // Odd intervals and weights are the caller's to choose; the network runs on and
    // its file still loads.
    int odd = k.createKavra(2, 3, 1, 12);
    k.setEffectEventInterval(odd, 0, 0, 0, 2.0f);
    k.setEffectEventInterval(odd, 1, 2, -1, -0.5f);
    k.setEffectEventInterval(odd, 2, 1, Integer.MAX_VALUE, Float.NaN);
    k.setEffectEventIntervals(odd, 3, 1);
    k.addGoal(odd, 0, new float[] {1, 1}, 0, 1, 0.5);
    for (int t = 0; t < 60; t++) {
      k.setNeed(odd, 0, 1.0);
      int chosen = k.cycle(odd, Nets.pattern(t, 2));
      Check.that(chosen >= 0 && chosen < 3, "a response of the network: " + chosen);
    }
    String oddPath = Scratch.path("odd-intervals.net");
    Check.that(k.save(odd, oddPath), "save with odd intervals");
    int oddBack = k.createKavra(1, 1, 1, 1);
    Check.that(k.load(oddBack, oddPath), "load with odd intervals");

    // A row shortened under enablings that wait on its later timers, and a
    // goal of no number: what save writes, load takes back.
    int busy = k.createKavra(3, 3, 1, 21);
    k.addGoal(busy, 0, new float[] {1, 0, 0.5f}, 0, 2, 1.0);
    k.addGoal(busy, 0, new float[] {0, 0.5f, 1}, 0, Double.NaN);
    for (int t = 0; t < 300; t++) {
      if (t % 20 == 0) k.setNeed(busy, 0, 1.0);
      k.cycle(busy, Nets.pattern(t, 3));
    }
    k.setEffectEventIntervals(busy, 0, 1);
    String busyPath = Scratch.path("shortened.net");
    Check.that(k.save(busy, busyPath), "save after a row was shortened");
    int busyBack = k.createKavra(1, 1, 1, 1);
    Check.that(k.load(busyBack, busyPath), "load after a row was shortened");
    Check.that(Arrays.equals(Scratch.bytes(busyPath), Nets.saved(busyBack)),
        "the shortened row round trips");
    Check.equal(Arrays.toString(Nets.run(busy, 30, 3)), Arrays.toString(Nets.run(busyBack, 30, 3)),
        "the loaded network goes on as the saved one");
  }

  /** Bytes of the machine's physical memory. */
  static long physicalMemory() {
    return ((com.sun.management.OperatingSystemMXBean)
        java.lang.management.ManagementFactory.getOperatingSystemMXBean()).getTotalMemorySize();
  }

  static void memory() throws Exception {
    int a = k.createKavra(3, 3, 1, 9);
    int b = k.createKavra(3, 3, 1, 9);
    k.addGoal(a, 0, new float[] {1, 1, 1}, 0, 0.5);
    k.addGoal(b, 0, new float[] {1, 1, 1}, 0, 0.5);
    for (int t = 0; t < 300; t++) {
      float[] s = Nets.pattern(t, 3);
      k.setNeed(a, 0, 1.0);
      k.setNeed(b, 0, 1.0);
      k.cycle(a, s);
      k.cycle(b, s);
    }
    int learned = Nets.mediators(Nets.dump(a));
    Check.that(learned > 0, "mediators were learned: " + learned);
    k.clearWorkingMemory(a);
    Check.equal(learned, Nets.mediators(Nets.dump(a)), "working memory kept the mediators");
    Check.that(!Arrays.equals(Nets.saved(a), Nets.saved(b)), "working memory was cleared");
    k.clearLongTermMemory(b);
    Check.equal(0, Nets.mediators(Nets.dump(b)), "long-term memory lost the mediators");
    Check.contains(Nets.dump(b), "<receptor><id>", "receptors stay");
    k.clear(a);
    Check.contains(Nets.dump(a), "<numSensors>0</numSensors>", "clear empties the net");
  }
}
