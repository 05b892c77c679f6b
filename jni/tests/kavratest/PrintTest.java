package kavratest;

import java.io.File;
import kavra.Kavra;

/** print_jni to a file and to the process's standard output; assertions of the network. */
public final class PrintTest {
  private static final Kavra k = Nets.k;

  public static void main(String[] args) throws Exception {
    printToFile();
    printToStdout();
    networkAssertions();
    Check.finish("PrintTest");
  }

  static void printToFile() throws Exception {
    int h = k.createKavra(1, 2, 1, 7);
    String path = Scratch.path("dump.txt");
    Check.that(k.print_jni(h, path), "print to a file");
    String dump = Scratch.text(path);
    Check.that(dump.startsWith("<network>\n<format>10</format>\n<parameters>\n"), "dump head");
    Check.that(dump.endsWith("</mediators>\n</network>\n"), "dump tail");
    Check.contains(dump, "<motor><id>1</id><response>1</response>", "second motor");
    Check.contains(dump, "<eventClock>0</eventClock>", "event clock");
    Check.contains(dump, "<randomSeed>7</randomSeed>", "seed");

    // Printing again truncates the file.
    Nets.run(h, 5, 1);
    Check.that(k.print_jni(h, path), "print again");
    String again = Scratch.text(path);
    Check.that(again.startsWith("<network>\n") && again.indexOf("<network>", 1) < 0,
        "the file holds one dump");
    Check.contains(again, "<eventClock>5</eventClock>", "the new dump");
    Check.that(!k.print_jni(h, Scratch.path("no/such/dir/dump.txt")), "missing directory");
    Check.that(!k.print_jni(h, "/dev/full"), "a dump that did not reach the device");

    // Only "stdout" itself means standard output.
    for (String name : new String[] {"stdoutx", "stdout.txt", "STDOUT"}) {
      File f = new File(name);
      f.delete();
      Check.that(k.print_jni(h, name), "print to " + name);
      Check.that(f.length() > 0, name + " is a file");
      f.delete();
    }
  }

  static void printToStdout() throws Exception {
    Child.Result r = Child.run("printStdout");
    Check.equal(0, r.status, "print to stdout returns true");
    Check.contains(r.out, "<network>\n<format>10</format>\n", "dump on standard output");
    Check.contains(r.out, "<randomSeed>7</randomSeed>\n", "the child's network");
    Check.contains(r.out, "</network>\n", "whole dump");
    Check.that(!new File("stdout").exists(), "no file named stdout");
  }

  static void networkAssertions() throws Exception {
    Child.Result r = Child.run("setNeed", "1.2");
    Check.that(r.status != 0, "setNeed 1.2 ends the process");
    Check.contains(r.err, "Assertion `value >= 0.0 && value <= 1.0' failed.", "need assertion");
    Check.equal(0, Child.run("setNeed", "1.0").status, "setNeed 1.0 is fine");
    r = Child.run("goalNeedIndex", "1");
    Check.that(r.status != 0, "a goal operation on a need that does not exist ends the process");
    Check.contains(r.err, "Assertion `needIndex >= 0 && needIndex < (int)homeostats.size()' failed.",
        "need index assertion");
  }
}
