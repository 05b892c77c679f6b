package kavratest;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

/** A temporary folder for the files of one test run, removed at exit. */
final class Scratch {
  private static Path dir;

  private Scratch() {}

  static synchronized Path dir() {
    if (dir == null) {
      try {
        dir = Files.createTempDirectory("kavra-jni-test");
      } catch (IOException e) {
        throw new UncheckedIOException(e);
      }
      Runtime.getRuntime().addShutdownHook(new Thread(Scratch::remove));
    }
    return dir;
  }

  static String path(String name) {
    return dir().resolve(name).toString();
  }

  static String text(String path) throws IOException {
    return new String(Files.readAllBytes(Path.of(path)), StandardCharsets.UTF_8);
  }

  static byte[] bytes(String path) throws IOException {
    return Files.readAllBytes(Path.of(path));
  }

  private static void remove() {
    try (Stream<Path> paths = Files.walk(dir)) {
      paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
    } catch (IOException e) {
      // Best effort: the folder is temporary.
    }
  }
}
