import java.io.File;
import kavra.Kavra;

/**
 * A network learns to walk to food and eat it.
 *
 * <p>The world is a row of five cells with food in the last one. The network
 * senses where it stands and whether food is there, can step left, step right
 * or eat, and has one need, hunger, that eating at the food satisfies. After
 * a few hundred cycles it is saved, loaded into a new network, and run again.
 *
 * <pre>java -cp kavra.jar:kavra-demo.jar -Djava.library.path=DIR KavraDemo [file]</pre>
 */
public class KavraDemo {
  static final int CELLS = 5;
  static final int FOOD = CELLS - 1;
  static final String[] NAMES = {"left", "right", "eat"};
  static final int LEFT = 0;
  static final int RIGHT = 1;
  static final int EAT = 2;

  static int position = 0;

  static float[] sense() {
    return new float[] {position / (float) (CELLS - 1), position == FOOD ? 1.0f : 0.0f};
  }

  /** Runs the network for some cycles; returns how often it ate. */
  static int live(Kavra kavra, int net, int cycles, boolean show) {
    int meals = 0;
    for (int t = 0; t < cycles; t++) {
      int response = kavra.cycle(net, sense());
      if (show) System.out.print(NAMES[response].charAt(0));
      if (response == LEFT && position > 0) position--;
      if (response == RIGHT && position < CELLS - 1) position++;
      if (response == EAT && position == FOOD) {
        meals++;
        position = 0;  // fed: start again at the other end, hungry
        kavra.setNeed(net, 0, 1.0);
      }
    }
    if (show) System.out.println();
    return meals;
  }

  public static void main(String[] args) {
    String file = args.length > 0 ? args[0]
        : new File(System.getProperty("java.io.tmpdir"), "kavra-demo.net").getPath();
    Kavra kavra = new Kavra();
    int net = kavra.createKavraWithParameters(
        new String[] {"NUM_SENSORS", "NUM_RESPONSES", "NUM_NEEDS", "RANDOM_SEED",
            "RESPONSE_RANDOMNESS"},
        new Object[] {"2", "3", "1", "4517", "0.1"});
    float[] atFood = {1.0f, 1.0f};
    kavra.addGoal(net, 0, atFood, 0, EAT, 1.0);
    kavra.setNeed(net, 0, 1.0);

    System.out.println("meals in the first 100 cycles: " + live(kavra, net, 100, false));
    System.out.println("meals in the next 300 cycles: " + live(kavra, net, 300, false));
    System.out.println("last 40 choices (l = left, r = right, e = eat):");
    live(kavra, net, 40, true);

    if (!kavra.save(net, file)) {
      System.err.println("cannot save the network to " + file);
      System.exit(1);
    }
    int copy = kavra.createKavra(1, 1, 1, 0);
    if (!kavra.load(copy, file)) {
      System.err.println("cannot load the network from " + file);
      System.exit(1);
    }
    System.out.println("saved to and loaded from " + file);
    System.out.println("meals of the loaded network in 100 cycles: "
        + live(kavra, copy, 100, false));
    kavra.dispose(net);
    kavra.dispose(copy);
  }
}
