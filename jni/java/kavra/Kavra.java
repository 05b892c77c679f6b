package kavra;

/**
 * Goal-seeking neural networks held by the native library kavra_jni.
 *
 * <p>Networks are addressed by integer handles returned by the creation
 * methods. A handle stays valid until {@link #dispose}; after that, and for
 * any value no creation call returned, every method does nothing and returns
 * -1 (0 for {@link #cycle}), 0.0 or false. Networks are not freed by garbage
 * collection. The library is not synchronised: call it from one thread at a
 * time.
 */
public class Kavra {
  static {
    System.loadLibrary("kavra_jni");
  }

  /** A network with these counts and seed; returns its handle. */
  public native int createKavra(int numSensors, int numResponses, int numNeeds, int randomSeed);

  /**
   * A network from named parameters: each name with the value at the same
   * index, a String, or for "SENSOR_MODE" a String[] of one mask entry per
   * sensor ("1" for a sensor in the mode) followed by the resolution.
   * Returns the handle, or -1 when the arguments are unusable.
   */
  public native int createKavraWithParameters(String[] names, Object[] values);

  public native void dispose(int handle);

  /** One cycle on the first numSensors values; returns the chosen response. */
  public native int cycle(int handle, float[] sensors);

  public native int addResponse(int handle);

  public native double getResponsePotential(int handle, int response);

  public native boolean overrideResponse(int handle, int response);

  public native void clearResponseOverride(int handle);

  public native double getNeed(int handle, int needIndex);

  /** need must lie in 0..1. */
  public native void setNeed(int handle, int needIndex, double need);

  public native int addGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      int response, double goalValue);

  public native int addGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      double goalValue);

  /** A response of -1 finds a goal whatever its response. */
  public native int findGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      int response);

  public native int findGoal(int handle, int needIndex, float[] sensors, int sensorMode);

  public native int getNumGoals(int handle, int needIndex);

  public native boolean isGoalEnabled(int handle, int needIndex, int goalIndex);

  public native boolean enableGoal(int handle, int needIndex, int goalIndex);

  public native boolean disableGoal(int handle, int needIndex, int goalIndex);

  public native boolean removeGoal(int handle, int needIndex, int goalIndex);

  public native boolean load(int handle, String fileName);

  /** Loads from the descriptor's open stream, which stays open. */
  public native boolean load(int handle, NativeFileDescriptor fd);

  public native boolean save(int handle, String fileName);

  /** Saves to the descriptor's open stream, which stays open. */
  public native boolean save(int handle, NativeFileDescriptor fd);

  public native void clearWorkingMemory(int handle);

  public native void clearLongTermMemory(int handle);

  public native void clear(int handle);

  /** Prints the network's text dump to the file, or to standard output for "stdout". */
  public native boolean print_jni(int handle, String fileName);

  public native int addSensorMode(int handle, boolean[] mask);

  public native int addSensorMode(int handle, boolean[] mask, float resolution);

  /** Sets one effect event interval of a level and its weight. */
  public native void setEffectEventInterval(int handle, int level, int index, int interval,
      float weight);

  /** Gives a level count intervals of 2^level and recomputes every level's weights. */
  public native void setEffectEventIntervals(int handle, int level, int count);
}
