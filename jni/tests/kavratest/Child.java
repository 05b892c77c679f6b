package kavratest;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import kavra.Kavra;

/**
 * Scenarios run in a separate virtual machine: printing to the process's
 * standard output, and calls that must end the process through an assertion.
 */
public final class Child {
  /** What a child process did. */
  static final class Result {
    final int status;
    final String out;
    final String err;

    Result(int status, String out, String err) {
      this.status = status;
      this.out = out;
      this.err = err;
    }
  }

  private Child() {}

  /** Runs one scenario in a new virtual machine with this one's paths. */
  static Result run(String scenario, String... args) throws IOException, InterruptedException {
    return start(new ArrayList<>(), scenario, args);
  }

  /**
   * Runs a scenario in a virtual machine whose address space is limited to
   * about a gigabyte, with its own heaps kept small.
   */
  static Result runInAGigabyte(String scenario, String... args)
      throws IOException, InterruptedException {
    List<String> command = new ArrayList<>(List.of("/bin/sh", "-c",
        "ulimit -v 1000000 && exec \"$@\"", "sh"));
    List<String> small = List.of("-Xmx64m", "-Xss512k", "-XX:+UseSerialGC",
        "-XX:ReservedCodeCacheSize=32m", "-XX:MaxMetaspaceSize=64m",
        "-XX:CompressedClassSpaceSize=32m");
    return start(command, small, scenario, args);
  }

  private static Result start(List<String> command, String scenario, String... args)
      throws IOException, InterruptedException {
    return start(command, List.of(), scenario, args);
  }

  private static Result start(List<String> command, List<String> options, String scenario,
      String... args) throws IOException, InterruptedException {
    command.add(System.getProperty("java.home") + "/bin/java");
    command.addAll(options);
    command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
    command.add("-XX:-CreateCoredumpOnCrash");
    command.add("-XX:ErrorFile=/dev/null");
    command.add("-cp");
    command.add(System.getProperty("java.class.path"));
    command.add(Child.class.getName());
    command.add(scenario);
    for (String a : args) command.add(a);
    Process p = new ProcessBuilder(command).start();
    p.getOutputStream().close();
    ByteArrayOutputStream err = new ByteArrayOutputStream();
    Thread errReader = new Thread(() -> copy(p.getErrorStream(), err));
    errReader.start();
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    copy(p.getInputStream(), out);
    int status = p.waitFor();
    errReader.join();
    return new Result(status, out.toString(StandardCharsets.UTF_8),
        err.toString(StandardCharsets.UTF_8));
  }

  private static void copy(InputStream in, ByteArrayOutputStream out) {
    try {
      in.transferTo(out);
    } catch (IOException e) {
      // The child is gone; what was read is kept.
    }
  }

  public static void main(String[] args) {
    Kavra k = new Kavra();
    switch (args[0]) {
      case "printStdout": {
        int h = k.createKavra(1, 2, 1, 7);
        boolean ok = k.print_jni(h, "stdout");
        System.out.flush();
        System.exit(ok ? 0 : 3);
        break;
      }
      case "create": {
        // Named parameters given as name=value pairs.
        String[] names = new String[args.length - 1];
        Object[] values = new Object[args.length - 1];
        for (int i = 1; i < args.length; i++) {
          int eq = args[i].indexOf('=');
          names[i - 1] = args[i].substring(0, eq);
          values[i - 1] = args[i].substring(eq + 1);
        }
        int h = k.createKavraWithParameters(names, values);
        System.exit(h >= 0 ? 0 : 3);
        break;
      }
      case "setNeed": {
        int h = k.createKavra(2, 2, 1, 1);
        k.setNeed(h, 0, Double.parseDouble(args[1]));
        System.exit(0);
        break;
      }
      case "outOfMemory": {
        // Each request fits the machine's memory but not this process's.
        int needs = k.createKavra(1, 1, 20_000_000, 1);
        int responses = k.createKavraWithParameters(
            new String[] {"NUM_SENSORS", "NUM_NEEDS", "NUM_RESPONSES"},
            new Object[] {"1", "1", "5000000"});
        int h = k.createKavra(2, 2, 1, 1);
        k.setEffectEventIntervals(h, 0, 100_000_000);
        for (int t = 0; t < 20; t++) k.cycle(h, new float[] {t % 2, 1});
        String path = args[1];
        boolean ok = needs == -1 && responses == -1 && h == 0 && k.save(h, path)
            && k.load(k.createKavra(1, 1, 1, 1), path);
        System.exit(ok ? 0 : 3);
        break;
      }
      case "goalNeedIndex": {
        int h = k.createKavra(2, 2, 1, 1);
        k.getNumGoals(h, Integer.parseInt(args[1]));
        System.exit(0);
        break;
      }
      default:
        System.exit(4);
    }
  }
}
