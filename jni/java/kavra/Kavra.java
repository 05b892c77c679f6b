package kavra;

/**
 * Goal-seeking neural networks held by the native library kavra_jni.
 *
 * <p>A network is created with a number of sensors, responses and needs.
 * Every {@link #cycle} takes one vector of sensor values and answers with one
 * response. Needs are values from 0 (satisfied) to 1; each need has goals:
 * sensor patterns, optionally followed by a response, that reduce the need
 * when they are met. The network learns which responses lead toward its
 * goals and chooses the response with the highest potential, with a
 * configurable share of random choice, unless the caller overrides it.
 *
 * <h2>Handles</h2>
 *
 * <p>Networks are addressed by integer handles returned by the two creation
 * methods: 0 for the first network of the process, then 1, 2 and so on. A
 * handle stays valid until {@link #dispose}; a disposed handle is never
 * given out again. Networks are not freed by garbage collection: dispose of
 * each one. Every method called with a disposed handle, or with a value that
 * no creation call returned, does nothing and returns its
 * <em>empty-slot value</em>: -1 for int results ({@code 0} for
 * {@link #cycle}), 0.0 for double results and false for boolean results.
 * No method throws a Java exception.
 *
 * <h2>Arguments</h2>
 *
 * <ul>
 *   <li><b>need index</b>: a need of the network, 0 to numNeeds - 1.
 *   <li><b>sensor values</b>: a float array of at least numSensors values,
 *       of which the first numSensors are used; a null or shorter array
 *       makes the call fail with the method's failure value.
 *   <li><b>sensor mode</b>: the index of a mode added with
 *       {@link #addSensorMode(int, boolean[])}. Before any mode is added
 *       only mode 0 may be named: the first cycle or goal operation then
 *       adds mode 0 over all sensors.
 *   <li><b>response</b>: 0 to numResponses - 1.
 *   <li><b>goal value</b>: how much meeting a goal reduces its need, 0 to 1.
 * </ul>
 *
 * <h2>Misuse that ends the process</h2>
 *
 * <p>Broken preconditions are assertions of the native library: they print
 * the source file, line and expression to standard error and end the whole
 * process, the Java virtual machine included. They are: a count of sensors
 * or needs of 0 or less, or a negative count of responses, at creation; a
 * need outside 0..1 in {@link #setNeed}; a need index outside the network's
 * needs in the goal methods ({@link #addGoal(int, int, float[], int, int,
 * double) addGoal}, {@link #findGoal(int, int, float[], int) findGoal},
 * {@link #getNumGoals}, {@link #isGoalEnabled}, {@link #enableGoal},
 * {@link #disableGoal}, {@link #removeGoal}); a goal whose response has no
 * motor (outside 0 to numResponses - 1); and a sensor mode other than 0
 * named in a goal method before any mode exists. Everything else that can
 * go wrong returns a failure value.
 *
 * <h2>Memory</h2>
 *
 * <p>Sizes have no fixed bounds: counts of sensors, responses, needs and
 * effect event intervals are refused (the method's failure value, nothing
 * changed) only when the tables they imply would not fit the machine's
 * physical memory. When memory runs out inside any method all the same, the
 * method returns its failure value instead of ending the virtual machine; a
 * network whose cycle ran out of memory part-way should then be disposed of.
 *
 * <h2>Threads</h2>
 *
 * <p>Creating, disposing of and looking up networks is safe from several
 * threads at once, each thread working on networks of its own. One network
 * must be used by one thread at a time: two threads calling methods on the
 * same handle at once, or disposing of a handle while another thread uses
 * it, is the caller's error and may corrupt the network or end the process.
 *
 * <p>Inside one {@link #cycle} of a large network the native library may
 * walk the drive phase (where the goals send motive back through the
 * network) on several threads of its own, shared by all the process's
 * networks; the results are the same to the bit as on the calling thread
 * alone, and the contract above stays. The number of those threads is the
 * number of cores, or the value of the environment variable
 * {@code KAVRA_THREADS} when that is a whole number from 1 to 1024, read
 * once when the threads are first needed; {@code KAVRA_THREADS=1} keeps
 * every cycle on the calling thread, for a program that runs many networks
 * at once on threads of its own.
 */
public class Kavra {
  static {
    System.loadLibrary("kavra_jni");
  }

  /**
   * A front end to the native library; it holds no state of its own, so
   * one instance may serve every network and thread.
   */
  public Kavra() {}

  /**
   * Creates a network with default parameters.
   *
   * @param numSensors number of sensor values per cycle; must be at least 1
   *     (the process ends otherwise)
   * @param numResponses number of responses; must be 0 or more (the process
   *     ends otherwise)
   * @param numNeeds number of needs; must be at least 1 (the process ends
   *     otherwise). Every need starts at 0.
   * @param randomSeed seed of the network's random generator, sign-extended
   *     to 64 bits (-1 is the seed with every bit set); equal seeds and equal
   *     inputs give equal networks
   * @return the new network's handle, or -1 (nothing created, no handle
   *     used) when the counts imply tables larger than the machine's memory
   *     or the memory cannot be had
   */
  public native int createKavra(int numSensors, int numResponses, int numNeeds, int randomSeed);

  /**
   * Creates a network from named parameters, given in any order: each name
   * with the value at the same index. Every value is a String read as a
   * number (text that does not read as one gives 0; trailing characters are
   * ignored), except that of "SENSOR_MODE". Names that match none of those
   * below exactly are ignored; a name given twice takes its later value
   * ("SENSOR_MODE" adds a mode each time).
   *
   * <table>
   *   <caption>Names, with their types and defaults</caption>
   *   <tr><th>name</th><th>type</th><th>default</th><th>meaning</th></tr>
   *   <tr><td>NUM_SENSORS</td><td>int</td><td>none: required, at least 1</td>
   *       <td>number of sensor values per cycle</td></tr>
   *   <tr><td>NUM_RESPONSES</td><td>int</td><td>0</td><td>number of responses,
   *       0 or more</td></tr>
   *   <tr><td>NUM_NEEDS</td><td>int</td><td>none: required, at least 1</td>
   *       <td>number of needs</td></tr>
   *   <tr><td>RANDOM_SEED</td><td>int</td><td>4517</td><td>seed, sign-extended
   *       to 64 bits</td></tr>
   *   <tr><td>SENSOR_MODE</td><td>String[]</td><td>none</td><td>a sensor mode:
   *       one mask entry per sensor ("1" puts the sensor in the mode, any
   *       other text leaves it out), then the mode's resolution; the modes
   *       are added in the order given</td></tr>
   *   <tr><td>MIN_ENABLEMENT</td><td>double</td><td>0.05</td><td>floor of a
   *       mediator's enablement</td></tr>
   *   <tr><td>INITIAL_ENABLEMENT</td><td>double</td><td>0.05</td><td>base
   *       enablement of a new mediator</td></tr>
   *   <tr><td>DRIVE_ATTENUATION</td><td>double</td><td>0.0</td><td>share of a
   *       motive lost per step back through the mediators</td></tr>
   *   <tr><td>LEARNING_DECREASE_VELOCITY</td><td>double</td><td>0.9</td>
   *       <td>rate at which enablements and goal values fall</td></tr>
   *   <tr><td>LEARNING_INCREASE_VELOCITY</td><td>double</td><td>0.1</td>
   *       <td>rate at which enablements and goal values rise; stored at float
   *       precision</td></tr>
   *   <tr><td>FIRING_STRENGTH_LEARNING_DAMPER</td><td>double</td><td>0.1</td>
   *       <td>exponent that turns a firing strength into the chance of
   *       learning from it</td></tr>
   *   <tr><td>UTILITY_ASYMPTOTE</td><td>double</td><td>10.0</td><td>weight at
   *       which a mediator's utility term reaches one half</td></tr>
   *   <tr><td>RESPONSE_RANDOMNESS</td><td>double</td><td>0.0</td><td>share of
   *       responses chosen at random, 0 to 1</td></tr>
   *   <tr><td>DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL</td><td>int</td>
   *       <td>2</td><td>factor of the learning age limit above
   *       MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL; 0 or more</td></tr>
   *   <tr><td>DEFAULT_NUM_EFFECT_EVENT_INTERVALS</td><td>int</td><td>3</td>
   *       <td>number of effect event intervals per mediator level; 0 or
   *       more</td></tr>
   *   <tr><td>MAX_MEDIATORS</td><td>int</td><td>200</td><td>above this many
   *       mediators learning deletes the worst</td></tr>
   *   <tr><td>MAX_MEDIATOR_LEVEL</td><td>int</td><td>3</td><td>highest
   *       mediator level, 0 to 30</td></tr>
   *   <tr><td>MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL</td><td>int</td><td>3</td>
   *       <td>highest level of a mediator with a response; below 0, no
   *       mediator has one</td></tr>
   *   <tr><td>MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL</td><td>int</td><td>3</td>
   *       <td>lowest level of a mediator without a response; at most
   *       MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1 (the process ends
   *       otherwise)</td></tr>
   *   <tr><td>SENSOR_RESOLUTION</td><td>float</td><td>0.0</td><td>resolution
   *       of the modes added without one (the default mode included)</td></tr>
   * </table>
   *
   * <p>The process ends, as for {@link #createKavra}, when NUM_SENSORS or
   * NUM_NEEDS is missing or below 1, when NUM_RESPONSES is negative, and
   * when names is empty.
   *
   * @param names the parameter names
   * @param values the values, parallel to names: a String for every name but
   *     "SENSOR_MODE", a String[] for that
   * @return the new network's handle, or -1 (nothing created, no handle used)
   *     when an argument is unusable: a null array, values shorter than
   *     names, a null or misplaced entry, an int value outside the range
   *     given above, a sensor mode whose mask is not one entry per sensor,
   *     or tables larger than the machine's memory
   */
  public native int createKavraWithParameters(String[] names, Object[] values);

  /**
   * Deletes the network and empties its handle for the rest of the process.
   * Nothing happens for a handle already disposed of.
   *
   * @param handle the network
   */
  public native void dispose(int handle);

  /**
   * Runs one cycle: the network senses the values, learns from what
   * followed its earlier responses, lets its needs drive it toward its goals
   * and chooses a response.
   *
   * @param handle the network
   * @param sensors sensor values; the first numSensors are used
   * @return the chosen response (0 when the network has no responses); 0 for
   *     an empty slot, a null or short array, or a network emptied by
   *     {@link #clear}
   */
  public native int cycle(int handle, float[] sensors);

  /**
   * Adds one response to the network; every response potential reads 0.0
   * until the next cycle.
   *
   * @param handle the network
   * @return the new response's index (the old number of responses); -1 for
   *     an empty slot
   */
  public native int addResponse(int handle);

  /**
   * The potential of a response in the last cycle: how strongly the
   * network's motives favoured it.
   *
   * @param handle the network
   * @param response a response
   * @return the potential; 0.0 for a response outside the network's
   *     responses and for an empty slot
   */
  public native double getResponsePotential(int handle, int response);

  /**
   * Makes the next cycle answer with this response, whatever the network
   * would choose. The override lasts one cycle: that cycle clears it.
   *
   * @param handle the network
   * @param response a response
   * @return true when set; false, leaving any earlier override in place,
   *     for a response outside the network's responses or an empty slot
   */
  public native boolean overrideResponse(int handle, int response);

  /**
   * Drops an override set with {@link #overrideResponse} before its cycle.
   *
   * @param handle the network
   */
  public native void clearResponseOverride(int handle);

  /**
   * The value of a need.
   *
   * @param handle the network
   * @param needIndex a need
   * @return the need, 0 (satisfied) to 1; 0.0 for a need index outside the
   *     network's needs and for an empty slot
   */
  public native double getNeed(int handle, int needIndex);

  /**
   * Sets a need. A need index outside the network's needs changes nothing.
   *
   * @param handle the network
   * @param needIndex a need
   * @param need the new value; must lie in 0..1: any other value, NaN
   *     included, ends the process
   */
  public native void setNeed(int handle, int needIndex, double need);

  /**
   * Adds a goal that is met when the sensors match the pattern under the
   * mode and the response then follows. A goal with the same pattern, mode
   * and response is updated instead: it takes the new goal value.
   *
   * @param handle the network
   * @param needIndex the need the goal reduces; outside the network's needs
   *     the process ends
   * @param sensors the goal's pattern: sensor values, masked by the mode
   * @param sensorMode the mode under which the pattern is matched
   * @param response the response that completes the goal; it must be one of
   *     the network's responses (the process ends otherwise), or
   *     {@link Integer#MAX_VALUE} for a goal without response
   * @param goalValue how much meeting the goal reduces the need, 0 to 1
   * @return the goal's index among the need's goals; -1 for a mode that does
   *     not exist, a null or short array, or an empty slot
   */
  public native int addGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      int response, double goalValue);

  /**
   * Adds a goal without response: it is met when the sensors match the
   * pattern under the mode. A goal with the same pattern and mode and no
   * response is updated instead.
   *
   * @param handle the network
   * @param needIndex the need the goal reduces; outside the network's needs
   *     the process ends
   * @param sensors the goal's pattern: sensor values, masked by the mode
   * @param sensorMode the mode under which the pattern is matched
   * @param goalValue how much meeting the goal reduces the need, 0 to 1
   * @return the goal's index among the need's goals; -1 for a mode that does
   *     not exist, a null or short array, or an empty slot
   */
  public native int addGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      double goalValue);

  /**
   * Finds the first goal of a need whose pattern matches the sensors under
   * the mode, and checks its response.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param sensors the pattern looked for
   * @param sensorMode the mode under which it is matched
   * @param response the response the first matching goal must have;
   *     -1 accepts any, as {@link #findGoal(int, int, float[], int)} does
   * @return the goal's index; -1 when no goal matches, when the first match
   *     has another response (a later goal with the right response is not
   *     looked for), for a mode that does not exist, a null or short array,
   *     or an empty slot
   */
  public native int findGoal(int handle, int needIndex, float[] sensors, int sensorMode,
      int response);

  /**
   * Finds the first goal of a need whose pattern matches the sensors under
   * the mode, whatever its response.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param sensors the pattern looked for
   * @param sensorMode the mode under which it is matched
   * @return the goal's index; -1 when none matches, for a mode that does not
   *     exist, a null or short array, or an empty slot
   */
  public native int findGoal(int handle, int needIndex, float[] sensors, int sensorMode);

  /**
   * The number of goals of a need.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @return the number of goals; -1 for an empty slot
   */
  public native int getNumGoals(int handle, int needIndex);

  /**
   * Whether a goal is enabled. A new goal is.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param goalIndex a goal of that need
   * @return the goal's flag; false for a goal index outside the need's goals
   *     and for an empty slot
   */
  public native boolean isGoalEnabled(int handle, int needIndex, int goalIndex);

  /**
   * Enables a goal: its pattern again carries its goal value.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param goalIndex a goal of that need
   * @return true when done; false for a goal index outside the need's goals
   *     and for an empty slot
   */
  public native boolean enableGoal(int handle, int needIndex, int goalIndex);

  /**
   * Disables a goal: its pattern stops drawing the network toward it. A
   * disabled goal still reduces its need when it is met, and the pull of a
   * goal with a response comes back with the next cycle.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param goalIndex a goal of that need
   * @return true when done; false for a goal index outside the need's goals
   *     and for an empty slot
   */
  public native boolean disableGoal(int handle, int needIndex, int goalIndex);

  /**
   * Removes a goal; the later goals of the need move down one index.
   *
   * @param handle the network
   * @param needIndex a need; outside the network's needs the process ends
   * @param goalIndex a goal of that need
   * @return true when done; false for a goal index outside the need's goals
   *     and for an empty slot
   */
  public native boolean removeGoal(int handle, int needIndex, int goalIndex);

  /**
   * Replaces the network with the one saved in a file: its parameters, its
   * counts of sensors, responses and needs (the network takes the file's
   * shape, whatever it was created with), its goals, what it learned and
   * its random generator's state.
   *
   * @param handle the network
   * @param fileName path of a file written by {@link #save(int, String)}
   * @return true when loaded; false, with the network unchanged, when the
   *     file cannot be read or is not a whole, sound network file, for a
   *     null name, or for an empty slot
   */
  public native boolean load(int handle, String fileName);

  /**
   * Replaces the network with the one stored at the descriptor's position,
   * as {@link #load(int, String)} does. The stream stays open and is left
   * after the network's record.
   *
   * @param handle the network
   * @param fd an open descriptor that allows reading
   * @return true when loaded; false, with the network unchanged, when the
   *     descriptor is not open, when the bytes there are not a whole, sound
   *     network record, or for an empty slot
   */
  public native boolean load(int handle, NativeFileDescriptor fd);

  /**
   * Saves the network to a file, created or replaced. Where a new file can
   * be made beside it, an existing file is replaced only once the whole
   * network is written, so a failed save leaves it as it was.
   *
   * @param handle the network
   * @param fileName path of the file
   * @return true when every byte was written; false when the file cannot be
   *     written, for a null name, or for an empty slot
   */
  public native boolean save(int handle, String fileName);

  /**
   * Saves the network at the descriptor's position. The stream stays open
   * and is left after the network's record, so that several networks, or a
   * network and other data, can share one file.
   *
   * @param handle the network
   * @param fd an open descriptor that allows writing
   * @return true when every byte was written; false when the descriptor is
   *     not open or writing fails, or for an empty slot
   */
  public native boolean save(int handle, NativeFileDescriptor fd);

  /**
   * Forgets the current activity (firings, motives, pending enablings,
   * events to learn from) and keeps what was learned, the goals and the
   * needs.
   *
   * @param handle the network
   */
  public native void clearWorkingMemory(int handle);

  /**
   * Forgets the current activity and the learned mediators; instincts and
   * what they rest on, receptors, motors and goals stay.
   *
   * @param handle the network
   */
  public native void clearLongTermMemory(int handle);

  /**
   * Empties the network: no sensors, responses, needs or neurons remain,
   * and {@link #cycle} returns 0 until a network is loaded into it. The
   * parameters stay. The handle stays valid.
   *
   * @param handle the network
   */
  public native void clear(int handle);

  /**
   * Writes the network's tagged text dump (parameters, neurons, needs and
   * goals) to a file, created or truncated, or to the process's standard
   * output for the name "stdout" exactly.
   *
   * @param handle the network
   * @param fileName path of the file, or "stdout"
   * @return true when the whole dump was written; false when the file cannot
   *     be written, for a null name, or for an empty slot
   */
  public native boolean print_jni(int handle, String fileName);

  /**
   * Adds a sensor mode with the resolution given by the parameter
   * SENSOR_RESOLUTION (0.0 by default). Modes can be added only before the
   * first cycle or goal has made a receptor.
   *
   * @param handle the network
   * @param mask one entry per sensor: true for a sensor in the mode
   * @return the mode's index: a new one, or that of an identical mode (same
   *     mask and resolution); -1 once the network has receptors, for a null
   *     or short mask, or for an empty slot
   */
  public native int addSensorMode(int handle, boolean[] mask);

  /**
   * Adds a sensor mode. A masked pattern matches one of the mode's
   * receptors when the sum of their squared differences is at most the
   * resolution. Modes can be added only before the first cycle or goal has
   * made a receptor.
   *
   * @param handle the network
   * @param mask one entry per sensor: true for a sensor in the mode
   * @param resolution the mode's resolution
   * @return the mode's index: a new one, or that of an identical mode (same
   *     mask and resolution); -1 once the network has receptors, for a null
   *     or short mask, or for an empty slot
   */
  public native int addSensorMode(int handle, boolean[] mask, float resolution);

  /**
   * Sets one effect event interval of a mediator level and its weight. The
   * level's other weights are not recomputed, so they need not sum to 1
   * afterwards. A level or index that does not exist changes nothing.
   *
   * @param handle the network
   * @param level a mediator level, 0 to MAX_MEDIATOR_LEVEL
   * @param index an interval of that level
   * @param interval the interval in cycles, at least 1
   * @param weight the interval's weight
   */
  public native void setEffectEventInterval(int handle, int level, int index, int interval,
      float weight);

  /**
   * Gives a mediator level count effect event intervals, each 2^level
   * cycles long, and recomputes every level's weights from the intervals
   * (weights set earlier are replaced). Individual intervals can then be
   * set with {@link #setEffectEventInterval}. A level that does not exist,
   * a negative count, or a count whose table would not fit the machine's
   * memory changes nothing.
   *
   * @param handle the network
   * @param level a mediator level, 0 to MAX_MEDIATOR_LEVEL
   * @param count the number of intervals
   */
  public native void setEffectEventIntervals(int handle, int level, int count);
}
