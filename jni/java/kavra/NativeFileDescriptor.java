package kavra;

/**
 * A native file stream that {@link Kavra#load(int, NativeFileDescriptor)}
 * and {@link Kavra#save(int, NativeFileDescriptor)} read and write, so that
 * several networks, or networks and other data, can share one file.
 *
 * <p>The stream is unbuffered: {@link #tell} and {@link #seek} are exact
 * between network calls. A descriptor that is not open (never opened, or
 * closed) names no stream, and its methods return false or 0. Close every
 * descriptor once it is no longer needed: garbage collection does not close
 * the stream.
 *
 * <p>Descriptors may be opened, used and closed from several threads at
 * once, each thread with descriptors of its own; one descriptor used by two
 * threads at once is the caller's error.
 */
public class NativeFileDescriptor {
  static {
    System.loadLibrary("kavra_jni");
  }

  /** Path of the file. */
  public String filename;
  /** Open mode as the C library spells it: "rb", "wb", "w+b" and the like. */
  public String mode;
  /** Address of the native stream; 0 when none was opened. */
  private long fp;

  /**
   * A descriptor for a file, not yet open.
   *
   * @param filename path of the file
   * @param mode open mode as the C library's fopen spells it: "rb" to read,
   *     "wb" to create or truncate and write, "w+b" or "r+b" to do both
   */
  public NativeFileDescriptor(String filename, String mode) {
    this.filename = filename;
    this.mode = mode;
  }

  /**
   * Opens {@link #filename} with {@link #mode}, positioned as the mode
   * puts it (at the start, or at the end for an appending mode). A stream
   * the descriptor already had is closed.
   *
   * @return true when open; false, with the descriptor unchanged, when the
   *     file cannot be opened with that mode or a field is null
   */
  public native boolean open();

  /**
   * Closes the stream; the descriptor then names no stream.
   *
   * @return true when closed; false when the descriptor is not open or the
   *     close reported an error (data may not have reached the file)
   */
  public native boolean close();

  /**
   * Moves to a position in the file.
   *
   * @param offset bytes from the start of the file
   * @return true when moved; false when the descriptor is not open or the
   *     stream cannot move there
   */
  public native boolean seek(long offset);

  /**
   * The current position.
   *
   * @return bytes from the start of the file; 0 when the descriptor is not
   *     open, -1 when the position cannot be told
   */
  public native long tell();
}
