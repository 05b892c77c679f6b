package kavratest;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The head of a saved network file (format 10): parameters, derived tables,
 * counts, seed and sensor modes. Lets tests see what a network holds exactly,
 * to the bit, where the text dump rounds to six decimals.
 */
final class NetworkFile {
  static final String[] DOUBLE_PARAMETERS = {
    "MIN_ENABLEMENT", "INITIAL_ENABLEMENT", "DRIVE_ATTENUATION",
    "FIRING_STRENGTH_LEARNING_DAMPER", "LEARNING_DECREASE_VELOCITY",
    "LEARNING_INCREASE_VELOCITY", "RESPONSE_RANDOMNESS", "UTILITY_ASYMPTOTE",
  };
  static final String[] INT_PARAMETERS = {
    "DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL", "DEFAULT_NUM_EFFECT_EVENT_INTERVALS",
    "MAX_MEDIATORS", "MAX_MEDIATOR_LEVEL", "MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL",
    "MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL",
  };

  /** One sensor mode record. */
  static final class Mode {
    int index;
    boolean[] mask;
    float resolution;
    int[] subsets;
    int[] supersets;
  }

  int format;
  final Map<String, Double> doubles = new LinkedHashMap<>();
  final Map<String, Integer> ints = new LinkedHashMap<>();
  float sensorResolution;
  int learnMediatorGoalValueMinLevel;
  boolean learnReceptorGoalValue;
  final List<long[]> intervals = new ArrayList<>();
  final List<double[]> weights = new ArrayList<>();
  long[] maxLearningIntervals;
  int numSensors;
  int numResponses;
  int numNeeds;
  long randomSeed;
  final List<Mode> modes = new ArrayList<>();

  static NetworkFile read(Path path) throws IOException {
    return parse(Files.readAllBytes(path));
  }

  static NetworkFile parse(byte[] bytes) {
    ByteBuffer b = ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN);
    NetworkFile f = new NetworkFile();
    f.format = b.getInt();
    b.position(b.position() + 40);
    for (String name : DOUBLE_PARAMETERS) f.doubles.put(name, b.getDouble());
    for (String name : INT_PARAMETERS) f.ints.put(name, b.getInt());
    f.sensorResolution = b.getFloat();
    f.learnMediatorGoalValueMinLevel = b.getInt();
    f.learnReceptorGoalValue = b.get() != 0;
    int rows = f.ints.get("MAX_MEDIATOR_LEVEL") + 1;
    for (int level = 0; level < rows; level++) {
      long[] row = new long[b.getInt()];
      for (int k = 0; k < row.length; k++) row[k] = b.getLong();
      f.intervals.add(row);
    }
    for (int level = 0; level < rows; level++) {
      double[] row = new double[f.intervals.get(level).length];
      for (int k = 0; k < row.length; k++) row[k] = b.getDouble();
      f.weights.add(row);
    }
    f.maxLearningIntervals = new long[rows];
    for (int level = 0; level < rows; level++) f.maxLearningIntervals[level] = b.getLong();
    f.numSensors = b.getInt();
    f.numResponses = b.getInt();
    f.numNeeds = b.getInt();
    f.randomSeed = b.getLong();
    int count = b.getInt();
    for (int i = 0; i < count; i++) {
      Mode m = new Mode();
      m.index = b.getInt();
      m.mask = new boolean[b.getInt()];
      for (int j = 0; j < m.mask.length; j++) m.mask[j] = b.get() != 0;
      m.resolution = b.getFloat();
      m.subsets = new int[b.getInt()];
      for (int j = 0; j < m.subsets.length; j++) m.subsets[j] = b.getInt();
      m.supersets = new int[b.getInt()];
      for (int j = 0; j < m.supersets.length; j++) m.supersets[j] = b.getInt();
      f.modes.add(m);
    }
    return f;
  }
}
