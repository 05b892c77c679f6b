package kavra;

/**
 * A native file stream that {@link Kavra#load(int, NativeFileDescriptor)}
 * and {@link Kavra#save(int, NativeFileDescriptor)} read and write, so that
 * several networks, or networks and other data, can share one file.
 *
 * <p>The stream is unbuffered: {@link #tell} and {@link #seek} are exact
 * between network calls. A descriptor that is not open (never opened, or
 * closed) names no stream, and its methods return false or 0.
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

  public NativeFileDescriptor(String filename, String mode) {
    this.filename = filename;
    this.mode = mode;
  }

  /** Opens filename with mode; false, and nothing changed, when it cannot. */
  public native boolean open();

  /** Closes the stream; false when it is not open or closing failed. */
  public native boolean close();

  /** Moves to offset bytes from the start of the file. */
  public native boolean seek(long offset);

  /** The current position; 0 without a stream, -1 on error. */
  public native long tell();
}
