import java.io.File;
import kavra.Kavra;

/**
 * A network learns to walk to food and eat it, and says how well it does.
 *
 * <p>The world is a row of cells with food in the last one. The network
 * senses where it stands and whether food is there, can step left, step right
 * or eat, and has one need, hunger, which a goal says eating at the food
 * meets. It is told nothing else: it learns from what its responses lead to.
 * The demo prints its meals per 50 cycles against the best possible, saves
 * the network, loads it into a new network and lets that one go on.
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
  static final int HUNGER = 0;

  static final int WINDOW = 50;
  static final int LEARNING_CYCLES = 400;
  // From the first cell: a step right into each further cell, then one eat.
  static final int BEST_CYCLES_PER_MEAL = FOOD + 1;
  static final int BEST_PER_WINDOW = WINDOW / BEST_CYCLES_PER_MEAL;

  final Kavra kavra;
  final int net;
  int position = 0;
  final StringBuilder choices = new StringBuilder();

  KavraDemo(Kavra kavra, int net) {
    this.kavra = kavra;
    this.net = net;
  }

  float[] sense() {
    return new float[] {position / (float) (CELLS - 1), position == FOOD ? 1.0f : 0.0f};
  }

  /** Runs the network for some cycles in the world; returns how often it ate. */
  int live(int cycles) {
    int meals = 0;
    for (int t = 0; t < cycles; t++) {
      int response = kavra.cycle(net, sense());
      choices.append(NAMES[response].charAt(0));
      if (response == LEFT && position > 0) position--;
      if (response == RIGHT && position < CELLS - 1) position++;
      if (response == EAT && position == FOOD) {
        meals++;
        position = 0;  // fed: start again at the first cell, hungry
        kavra.setNeed(net, HUNGER, 1.0);
      }
    }
    return meals;
  }

  /** One line of the learning curve: the cycles, the meals and a bar of them. */
  static String bar(int from, int to, int meals) {
    return String.format("  cycles %3d-%3d  %2d  %s", from, to, meals, "#".repeat(meals))
        .stripTrailing();
  }

  /** Lives window after window, printing the curve; returns the meals of the last window. */
  int learn(int start, int cycles) {
    int meals = 0;
    for (int t = start; t < start + cycles; t += WINDOW) {
      meals = live(WINDOW);
      System.out.println(bar(t + 1, t + WINDOW, meals));
    }
    return meals;
  }

  static String last(StringBuilder choices, int n) {
    return choices.substring(Math.max(0, choices.length() - n));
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
    kavra.addGoal(net, HUNGER, atFood, 0, EAT, 1.0);
    kavra.setNeed(net, HUNGER, 1.0);

    System.out.print("""
        A Kavra network learns to find food.

        The world: a row of %d cells with food in the last one. Each cycle the
        network senses its position and whether food is there, and answers left,
        right or eat. Its one need, hunger, is met by eating at the food; then it
        starts again from the first cell, hungry. It is not told the way: it
        learns which responses bring it to a meal. The quickest meal takes %d
        steps right and one eat, so at best %d meals per %d cycles. A tenth of
        its choices are left to chance.

        """.formatted(CELLS, FOOD, BEST_PER_WINDOW, WINDOW));
    System.out.println("Meals per " + WINDOW + " cycles (best possible " + BEST_PER_WINDOW + "):");
    KavraDemo demo = new KavraDemo(kavra, net);
    int reached = demo.learn(0, LEARNING_CYCLES);
    System.out.println();
    System.out.println("Reached " + reached + " meals in the last " + WINDOW
        + " cycles, of at most " + BEST_PER_WINDOW + ".");
    System.out.println("Its last 40 choices (r = right, l = left, e = eat): "
        + last(demo.choices, 40));
    System.out.println();

    if (!kavra.save(net, file)) {
      System.err.println("cannot save the network to " + file);
      System.exit(1);
    }
    // A network of any shape: loading gives it the saved one's.
    int copy = kavra.createKavra(1, 1, 1, 0);
    if (!kavra.load(copy, file)) {
      System.err.println("cannot load the network from " + file);
      System.exit(1);
    }
    System.out.println("Saved the network to " + file + " and loaded it into a new one,");
    System.out.println("which goes on from the first cell with what the first one learned:");
    KavraDemo loaded = new KavraDemo(kavra, copy);
    loaded.learn(0, 2 * WINDOW);
    kavra.dispose(net);
    kavra.dispose(copy);
  }
}
