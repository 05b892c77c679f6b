package kavratest;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Random;
import kavra.Kavra;
import kavra.NativeFileDescriptor;

/**
 * Loading damaged network files from Java, by name and through descriptors:
 * the library must survive every byte sequence, and a refused load leaves the
 * network as it was.
 */
public final class LoadDamageTest {
  private static final Kavra k = Nets.k;

  public static void main(String[] args) throws Exception {
    int source = k.createKavra(3, 3, 2, 12);
    k.addGoal(source, 0, new float[] {1, 0, 1}, 0, 1, 0.5);
    k.addGoal(source, 1, new float[] {0, 1, 0}, 0, 0.25);
    for (int t = 0; t < 80; t++) {
      k.setNeed(source, 0, 1.0);
      k.setNeed(source, 1, 1.0);
      k.cycle(source, Nets.pattern(t, 3));
    }
    byte[] good = Nets.saved(source);
    truncatedFiles(good);
    wrongFormat(good);
    flippedBytes(good);
    Check.finish("LoadDamageTest");
  }

  static void truncatedFiles(byte[] good) throws Exception {
    int target = k.createKavra(2, 2, 1, 1);
    byte[] before = Nets.saved(target);
    int[] cuts = {0, 3, 4, 43, 44, 140, 141, 200, good.length / 2, good.length - 9,
        good.length - 1};
    for (int cut : cuts) {
      Path file = Path.of(Scratch.path("cut" + cut + ".net"));
      Files.write(file, Arrays.copyOf(good, cut));
      Check.that(!k.load(target, file.toString()), "a file cut at " + cut + " is refused");
      Check.that(Arrays.equals(before, Nets.saved(target)),
          "a refused load leaves the network (cut at " + cut + ")");
    }
    // Through a descriptor the same.
    Path file = Path.of(Scratch.path("cut-fd.net"));
    Files.write(file, Arrays.copyOf(good, good.length / 3));
    NativeFileDescriptor fd = new NativeFileDescriptor(file.toString(), "rb");
    Check.that(fd.open(), "open the cut file");
    Check.that(!k.load(target, fd), "a cut file is refused through a descriptor");
    Check.that(fd.close(), "close");
    Check.that(Arrays.equals(before, Nets.saved(target)), "network unchanged");
    Check.equal(2, k.addResponse(target), "the network still works");
  }

  static void wrongFormat(byte[] good) throws Exception {
    int target = k.createKavra(2, 2, 1, 1);
    byte[] before = Nets.saved(target);
    byte[] eight = good.clone();
    eight[0] = 8;
    Path file = Path.of(Scratch.path("format8.net"));
    Files.write(file, eight);
    Check.that(!k.load(target, file.toString()), "format 8 is refused");
    Check.that(Arrays.equals(before, Nets.saved(target)), "network unchanged");
  }

  static void flippedBytes(byte[] good) throws Exception {
    Random random = new Random(7);
    int target = k.createKavra(2, 2, 1, 1);
    for (int trial = 0; trial < 300; trial++) {
      byte[] bad = good.clone();
      int flips = 1 + random.nextInt(4);
      for (int i = 0; i < flips; i++) {
        int at = 4 + random.nextInt(bad.length - 4);
        bad[at] = (byte) random.nextInt(256);
      }
      Path file = Path.of(Scratch.path("flip.net"));
      Files.write(file, bad);
      byte[] before = Nets.saved(target);
      if (!k.load(target, file.toString())) {
        Check.that(Arrays.equals(before, Nets.saved(target)),
            "a refused damaged file leaves the network (trial " + trial + ")");
      } else {
        Nets.run(target, 3, Nets.file(target).numSensors);  // a loaded network runs
      }
    }
    Check.that(true, "300 damaged files survived");
  }
}
