package kavratest;

import java.util.Arrays;
import kavra.Kavra;

/** Creation from named parameters: every key, defaults, modes and refused arguments. */
public final class ParametersTest {
  private static final Kavra k = Nets.k;

  public static void main(String[] args) throws Exception {
    countsAndSeedDefault();
    everyParameterKey();
    derivedTablesFollowTheirInputs();
    largeSizesThatFitAreBuilt();
    sensorModeValues();
    namesThatAreNoKey();
    refusedArguments();
    assertionsOnTheCounts();
    Check.finish("ParametersTest");
  }

  static int create(Object... pairs) {
    String[] names = new String[pairs.length / 2];
    Object[] values = new Object[pairs.length / 2];
    for (int i = 0; i < names.length; i++) {
      names[i] = (String) pairs[2 * i];
      values[i] = pairs[2 * i + 1];
    }
    return k.createKavraWithParameters(names, values);
  }

  static void countsAndSeedDefault() throws Exception {
    int h = create("NUM_SENSORS", "4", "NUM_NEEDS", "1");
    Check.that(h >= 0, "created");
    NetworkFile f = Nets.file(h);
    Check.equal(4, f.numSensors, "numSensors");
    Check.equal(0, f.numResponses, "numResponses");
    Check.equal(1, f.numNeeds, "numNeeds");
    Check.equal(4517, f.randomSeed, "default seed");
    Check.equal(0, f.modes.size(), "no sensor mode");
    // The defaults of a network made by counts.
    NetworkFile byCounts = Nets.file(k.createKavra(4, 0, 1, 4517));
    Check.equal(byCounts.doubles, f.doubles, "default double parameters");
    Check.equal(byCounts.ints, f.ints, "default int parameters");

    f = Nets.file(create("NUM_SENSORS", "2", "NUM_RESPONSES", "6", "NUM_NEEDS", "3",
        "RANDOM_SEED", "-1"));
    Check.equal(6, f.numResponses, "NUM_RESPONSES");
    Check.equal(3, f.numNeeds, "NUM_NEEDS");
    Check.equal(-1L, f.randomSeed, "RANDOM_SEED -1 is every bit set");
    Check.equal(-1L, Nets.file(k.createKavra(2, 1, 1, -1)).randomSeed,
        "createKavra sign-extends the seed too");
    Check.equal(Integer.MIN_VALUE, Nets.file(k.createKavra(2, 1, 1, Integer.MIN_VALUE)).randomSeed,
        "the smallest int seed");
    f = Nets.file(create("RANDOM_SEED", "123456", "NUM_SENSORS", "2", "NUM_NEEDS", "1",
        "NUM_SENSORS", "3"));
    Check.equal(123456, f.randomSeed, "RANDOM_SEED");
    Check.equal(3, f.numSensors, "a key given twice: the later value stands");
    f = Nets.file(create("NUM_SENSORS", "2 sensors", "NUM_NEEDS", "1", "RANDOM_SEED", "x"));
    Check.equal(2, f.numSensors, "trailing characters are ignored");
    Check.equal(0, f.randomSeed, "unreadable text is 0");
  }

  static void everyParameterKey() throws Exception {
    String[][] doubles = {
      {"MIN_ENABLEMENT", "0.01"}, {"INITIAL_ENABLEMENT", "0.2"}, {"DRIVE_ATTENUATION", "0.3"},
      {"LEARNING_DECREASE_VELOCITY", "0.1"}, {"FIRING_STRENGTH_LEARNING_DAMPER", "0.4"},
      {"UTILITY_ASYMPTOTE", "12.5"}, {"RESPONSE_RANDOMNESS", "0.15"},
    };
    for (String[] d : doubles) {
      NetworkFile f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1", d[0], d[1]));
      Check.same(Double.parseDouble(d[1]), f.doubles.get(d[0]), d[0]);
    }
    NetworkFile f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1",
        "LEARNING_INCREASE_VELOCITY", "0.1"));
    Check.same(0.10000000149011612, f.doubles.get("LEARNING_INCREASE_VELOCITY"),
        "LEARNING_INCREASE_VELOCITY is rounded to single precision");
    f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1", "SENSOR_RESOLUTION", "0.3"));
    Check.same(0.3f, f.sensorResolution, "SENSOR_RESOLUTION");

    String[][] ints = {
      {"DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL", "5"},
      {"DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "4"}, {"MAX_MEDIATORS", "77"},
      {"MAX_MEDIATOR_LEVEL", "4"}, {"MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL", "2"},
      {"MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL", "2"},
    };
    for (String[] d : ints) {
      f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1", d[0], d[1]));
      Check.equal(Integer.parseInt(d[1]), (long) f.ints.get(d[0]), d[0]);
    }
    // The two goal-value learning parameters cannot be set here.
    NetworkFile defaults = Nets.file(k.createKavra(1, 0, 1, 1));
    f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1",
        "LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL", "0", "LEARN_RECEPTOR_GOAL_VALUE", "1"));
    Check.equal(defaults.learnMediatorGoalValueMinLevel, f.learnMediatorGoalValueMinLevel,
        "LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL keeps its default");
    Check.equal(defaults.learnReceptorGoalValue, f.learnReceptorGoalValue,
        "LEARN_RECEPTOR_GOAL_VALUE keeps its default");
  }

  /** Checks the derived tables: intervals (k+1)*2^L, weights 1/i normalised, learning limits. */
  static void checkTables(NetworkFile f, String what) {
    int levels = f.ints.get("MAX_MEDIATOR_LEVEL") + 1;
    int count = f.ints.get("DEFAULT_NUM_EFFECT_EVENT_INTERVALS");
    int equipped = f.ints.get("MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL");
    int factor = f.ints.get("DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL");
    Check.equal(levels, f.intervals.size(), what + ": interval rows");
    Check.equal(levels, f.weights.size(), what + ": weight rows");
    Check.equal(levels, f.maxLearningIntervals.length, what + ": maximum learning intervals");
    for (int level = 0; level < levels; level++) {
      long[] row = f.intervals.get(level);
      Check.equal(count, row.length, what + ": intervals of level " + level);
      double sum = 0;
      for (int i = 0; i < row.length; i++) {
        Check.equal((i + 1L) << level, row[i], what + ": interval " + level + "/" + i);
        sum += 1.0 / row[i];
      }
      for (int i = 0; i < row.length; i++) {
        Check.near(1.0 / row[i] / sum, f.weights.get(level)[i], 1e-12,
            what + ": weight " + level + "/" + i);
      }
      long max = (1L << level) * (level <= equipped ? 1 : factor);
      Check.equal(max, f.maxLearningIntervals[level], what + ": max learning " + level);
    }
  }

  /** Sizes that fit in memory are built, however far beyond any fixed bound. */
  static void largeSizesThatFitAreBuilt() throws Exception {
    NetworkFile f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1",
        "DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "5000"));
    Check.equal(5000, f.intervals.get(0).length, "5000 intervals a level");
    checkTables(f, "5000 intervals");
    int wide = create("NUM_SENSORS", "3000000", "NUM_NEEDS", "2", "NUM_RESPONSES", "2");
    Check.that(wide >= 0, "3 million sensors");
    Check.that(k.cycle(wide, new float[3000000]) >= 0, "a cycle of 3 million sensors");
    k.dispose(wide);
    f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1",
        "MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL", "-1", "MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL", "0"));
    Check.equal(-1, (long) f.ints.get("MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL"),
        "no level has responses");
    checkTables(f, "MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL -1");
  }

  static void derivedTablesFollowTheirInputs() throws Exception {
    NetworkFile f = Nets.file(create("NUM_SENSORS", "1", "NUM_NEEDS", "1",
        "MAX_MEDIATOR_LEVEL", "5"));
    Check.equal(6, f.intervals.size(), "MAX_MEDIATOR_LEVEL 5 gives 6 interval rows");
    checkTables(f, "MAX_MEDIATOR_LEVEL 5");
    // Inputs in any order: the tables match the final values.
    f = Nets.file(create("DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "2", "MAX_MEDIATOR_LEVEL", "2",
        "NUM_SENSORS", "1", "MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL", "1",
        "DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL", "3", "NUM_NEEDS", "1",
        "MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL", "2"));
    checkTables(f, "mixed order");
    Check.equal(12, f.maxLearningIntervals[2], "2^2 * 3 above the equipped level");
    f = Nets.file(create("MAX_MEDIATOR_LEVEL", "4", "DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "5",
        "NUM_SENSORS", "1", "NUM_NEEDS", "1"));
    checkTables(f, "count after level");
  }

  static void sensorModeValues() throws Exception {
    int h = create("SENSOR_MODE", new String[] {"1", "0", "1", "0", "0.5"},
        "NUM_SENSORS", "4", "NUM_NEEDS", "1",
        "SENSOR_MODE", new String[] {"2", "yes", "1", " 1", "0.1"},
        "SENSOR_MODE", new String[] {"1", "0", "1", "0", "0.5"});
    NetworkFile f = Nets.file(h);
    Check.equal(2, f.modes.size(), "an identical mode is added once");
    Check.that(Arrays.equals(new boolean[] {true, false, true, false}, f.modes.get(0).mask),
        "mask 1,0,1,0");
    Check.same(0.5f, f.modes.get(0).resolution, "resolution 0.5");
    Check.that(Arrays.equals(new boolean[] {false, false, true, true}, f.modes.get(1).mask),
        "\"2\" and \"yes\" are false, \" 1\" is true");
    Check.same(0.1f, f.modes.get(1).resolution, "resolution rounded to float");
    Check.contains(Nets.dump(h), "<mask>1010</mask><resolution>0.500000</resolution>",
        "mode 0 in the dump");
  }

  static void namesThatAreNoKey() throws Exception {
    NetworkFile plain = Nets.file(create("NUM_SENSORS", "2", "NUM_NEEDS", "1"));
    NetworkFile f = Nets.file(create("NUM_SENSORS", "2", "NUM_NEEDS", "1",
        "MAX_MEDIATOR_LEVE", "6", "max_mediators", "5", "NUM_RESPONSES ", "3", "", "1",
        "MIN_ENABLEMENT_", new String[] {"not", "a", "string"}));
    Check.equal(plain.ints, f.ints, "misspelt int keys are ignored");
    Check.equal(plain.doubles, f.doubles, "misspelt double keys are ignored");
    Check.equal(0, f.numResponses, "a key with a trailing blank is ignored");
  }

  static void refusedArguments() throws Exception {
    int before = k.createKavra(1, 0, 1, 1);
    String[] ok = {"NUM_SENSORS", "NUM_NEEDS"};
    Object[][] badValues = {
      null,
      {"2"},
      {"2", null},
      {"2", new String[] {"1"}},
      {"2", Integer.valueOf(1)},
    };
    for (Object[] values : badValues) {
      Check.equal(-1, k.createKavraWithParameters(ok, values),
          "values " + Arrays.deepToString(values));
    }
    Check.equal(-1, k.createKavraWithParameters(null, new Object[] {"1"}), "null names");
    Check.equal(-1, k.createKavraWithParameters(new String[] {"NUM_SENSORS", null},
        new Object[] {"1", "1"}), "a null name");
    Object[][] refused = {
      {"MAX_MEDIATOR_LEVEL", "-1"}, {"MAX_MEDIATOR_LEVEL", "31"},
      {"MAX_MEDIATOR_LEVEL", "2000000000"}, {"DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "-3"},
      {"MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL", "2147483647"},
      {"DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL", "-2"},
      // Real parameters that are no finite number, as text or once rounded.
      {"MIN_ENABLEMENT", "nan"}, {"INITIAL_ENABLEMENT", "inf"}, {"DRIVE_ATTENUATION", "-inf"},
      {"UTILITY_ASYMPTOTE", "1e309"}, {"LEARNING_INCREASE_VELOCITY", "1e39"},
      {"SENSOR_RESOLUTION", "-1e39"}, {"RESPONSE_RANDOMNESS", "NaN"},
      {"SENSOR_MODE", new String[] {"1", "1", "0.5"}},
      {"SENSOR_MODE", new String[] {"1", "1", "1", "1", "0.5"}},
      {"SENSOR_MODE", new String[] {}},
      {"SENSOR_MODE", new String[] {"1", null, "1", "0.5"}},
      {"SENSOR_MODE", "1,1,1,0.5"},
    };
    for (Object[] r : refused) {
      String what = r[0] + " " + (r[1] instanceof String[]
          ? Arrays.toString((String[]) r[1]) : r[1]);
      Check.equal(-1, create("NUM_SENSORS", "3", "NUM_NEEDS", "1", r[0], r[1]), what);
    }
    // Tables larger than any machine's memory (8 TB of motor goal values,
    // 1 TB of intervals) are refused before anything is allocated.
    Check.equal(-1, create("NUM_SENSORS", "3", "NUM_NEEDS", "1000000",
        "NUM_RESPONSES", "1000000"), "a million responses of a million needs");
    Check.equal(-1, create("NUM_SENSORS", "3", "NUM_NEEDS", "1", "MAX_MEDIATOR_LEVEL", "30",
        "DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "2147483647"), "2^31 intervals on 31 levels");
    Check.equal(-1, create("NUM_SENSORS", "3", "NUM_NEEDS", "1",
        "DEFAULT_NUM_EFFECT_EVENT_INTERVALS", "2147483647", "MAX_MEDIATOR_LEVEL", "30"),
        "31 levels of 2^31 intervals");
    // Refused calls added nothing to the list.
    Check.equal(before + 1, k.createKavra(1, 0, 1, 1), "no handle was used by refused calls");
  }

  static void assertionsOnTheCounts() throws Exception {
    String[][] cases = {
      {"numResponses >= 0", "NUM_SENSORS=4", "NUM_NEEDS=1", "NUM_RESPONSES=-1"},
      {"numSensors > 0"},
      {"numSensors > 0", "NUM_NEEDS=1", "NUM_RESPONSES=2"},
      {"numNeeds > 0", "NUM_SENSORS=2"},
      // Refused entries do not hide the counts' assertions.
      {"numSensors > 0", "MAX_MEDIATOR_LEVEL=31", "NUM_NEEDS=1"},
      {"numResponses >= 0", "NUM_SENSORS=2", "DEFAULT_NUM_EFFECT_EVENT_INTERVALS=-3",
          "NUM_NEEDS=1", "NUM_RESPONSES=-1"},
    };
    for (String[] c : cases) {
      String[] args = Arrays.copyOfRange(c, 1, c.length);
      Child.Result r = Child.run("create", args);
      Check.that(r.status != 0 && r.status != 3, "process ends for " + Arrays.toString(args));
      Check.contains(r.err, "Assertion `" + c[0] + "' failed.", "assertion text");
    }
    Child.Result fine = Child.run("create", "NUM_SENSORS=4", "NUM_NEEDS=1");
    Check.equal(0, fine.status, "a valid creation in a child");
  }
}
