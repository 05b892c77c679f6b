package kavratest;

import java.io.File;
import java.lang.reflect.Field;
import java.util.Arrays;
import kavra.Kavra;
import kavra.NativeFileDescriptor;

/** Native file descriptors, and saving and loading networks through them and by name. */
public final class FileDescriptorTest {
  private static final Kavra k = Nets.k;

  public static void main(String[] args) throws Exception {
    descriptorWithoutStream();
    saveTellSeekLoad();
    severalNetworksInOneFile();
    closedForgedAndCopiedStreams();
    saveAndLoadByName();
    openingAgainClosesTheOldStream();
    Check.finish("FileDescriptorTest");
  }

  static long fp(NativeFileDescriptor fd) throws Exception {
    Field f = NativeFileDescriptor.class.getDeclaredField("fp");
    f.setAccessible(true);
    return f.getLong(fd);
  }

  static void setFp(NativeFileDescriptor fd, long value) throws Exception {
    Field f = NativeFileDescriptor.class.getDeclaredField("fp");
    f.setAccessible(true);
    f.setLong(fd, value);
  }

  static void descriptorWithoutStream() throws Exception {
    NativeFileDescriptor fd = new NativeFileDescriptor(Scratch.path("no/such/dir/f"), "w");
    Check.that(!fd.open(), "open in a missing directory");
    Check.equal(0, fp(fd), "fp stays 0");
    Check.that(!fd.close(), "close without stream");
    Check.that(!fd.seek(0), "seek without stream");
    Check.equal(0, fd.tell(), "tell without stream");
    int h = k.createKavra(2, 2, 1, 1);
    byte[] before = Nets.saved(h);
    Check.that(!k.load(h, fd), "load without stream");
    Check.that(!k.save(h, fd), "save without stream");
    Check.that(Arrays.equals(before, Nets.saved(h)), "network unchanged");
    Check.that(!new NativeFileDescriptor(null, "w").open(), "null file name");
    Check.that(!new NativeFileDescriptor(Scratch.path("nullmode"), null).open(), "null mode");
    Check.that(!new NativeFileDescriptor(Scratch.path("badmode"), "q").open(), "invalid mode");
  }

  static void saveTellSeekLoad() throws Exception {
    int h = k.createKavra(3, 3, 1, 2);
    k.addGoal(h, 0, new float[] {1, 0, 1}, 0, 0.5);
    Nets.run(h, 40, 3);
    byte[] expected = Nets.saved(h);

    String path = Scratch.path("one.fd");
    NativeFileDescriptor fd = new NativeFileDescriptor(path, "w");
    Check.that(fd.open(), "open for writing");
    Check.that(fp(fd) != 0, "fp set");
    Check.equal(0, fd.tell(), "tell after open");
    Check.that(k.save(h, fd), "save through the descriptor");
    Check.equal(expected.length, fd.tell(), "tell after save is the bytes written");
    Check.that(fd.close(), "close");
    Check.that(Arrays.equals(expected, Scratch.bytes(path)),
        "the descriptor wrote what a save by name writes");

    NativeFileDescriptor rw = new NativeFileDescriptor(Scratch.path("rw.fd"), "w+b");
    Check.that(rw.open(), "open for update");
    Check.that(k.save(h, rw), "save for update");
    Check.that(rw.seek(0), "seek to 0");
    Check.equal(0, rw.tell(), "tell after seek");
    int other = k.createKavra(1, 1, 1, 99);
    Check.that(k.load(other, rw), "load back");
    Check.equal(expected.length, rw.tell(), "load leaves the stream after the network");
    Check.that(Arrays.equals(expected, Nets.saved(other)), "loaded network equals the saved one");
    Check.equal(Arrays.toString(Nets.run(h, 30, 3)), Arrays.toString(Nets.run(other, 30, 3)),
        "the loaded network continues as the original");
    Check.that(rw.seek(4), "seek into the file");
    Check.equal(4, rw.tell(), "tell after seek 4");
    Check.that(rw.close(), "close");
  }

  static void severalNetworksInOneFile() throws Exception {
    int a = k.createKavra(2, 2, 1, 3);
    int b = k.createKavra(4, 3, 2, 4);
    Nets.run(a, 25, 2);
    Nets.run(b, 35, 4);
    NativeFileDescriptor fd = new NativeFileDescriptor(Scratch.path("two.fd"), "w+b");
    Check.that(fd.open(), "open");
    Check.that(k.save(a, fd), "save a");
    long middle = fd.tell();
    Check.that(k.save(b, fd), "save b");
    Check.that(fd.seek(middle), "seek to b");
    int c = k.createKavra(1, 1, 1, 1);
    Check.that(k.load(c, fd), "load b");
    Check.that(Arrays.equals(Nets.saved(b), Nets.saved(c)), "second network read back");
    Check.that(fd.seek(0), "seek to a");
    Check.that(k.load(c, fd), "load a");
    Check.equal(middle, fd.tell(), "stream after the first network");
    Check.that(Arrays.equals(Nets.saved(a), Nets.saved(c)), "first network read back");
    Check.that(fd.close(), "close");
  }

  static void closedForgedAndCopiedStreams() throws Exception {
    int h = k.createKavra(2, 2, 1, 5);
    NativeFileDescriptor fd = new NativeFileDescriptor(Scratch.path("closed.fd"), "w+b");
    Check.that(fd.open(), "open");
    long stale = fp(fd);
    Check.that(fd.close(), "close");
    Check.equal(stale, fp(fd), "fp keeps its old address after close");
    Check.that(!fd.close(), "closing twice is harmless and false");
    Check.that(!fd.seek(0), "seek after close");
    Check.equal(0, fd.tell(), "tell after close");
    Check.that(!k.save(h, fd), "save after close");
    Check.that(!k.load(h, fd), "load after close");

    // Opened again, the stream may get the old address; the stale copy still names nothing.
    NativeFileDescriptor owner = new NativeFileDescriptor(Scratch.path("owner.fd"), "w+b");
    Check.that(owner.open(), "open another");
    Check.that(!k.save(h, fd), "the closed descriptor cannot reach a reused address");
    Check.equal(0, owner.tell(), "nothing was written to the new stream");
    NativeFileDescriptor copy = new NativeFileDescriptor(Scratch.path("copy.fd"), "w+b");
    setFp(copy, fp(owner));
    Check.that(!k.save(h, copy), "a copied fp is not the copy's stream");
    Check.that(!copy.close(), "nor can the copy close it");
    Check.equal(0, owner.tell(), "the owner's stream was not written");
    Check.that(k.save(h, owner), "the owner still saves");

    long[] forged = {1, -1, 4096, 0x7fffffffffffL, Long.MIN_VALUE, fp(owner) + 8};
    for (long f : forged) {
      NativeFileDescriptor bad = new NativeFileDescriptor(Scratch.path("forged.fd"), "w");
      setFp(bad, f);
      Check.that(!bad.seek(0), "seek with forged fp " + f);
      Check.equal(0, bad.tell(), "tell with forged fp " + f);
      Check.that(!k.load(h, bad), "load with forged fp " + f);
      Check.that(!k.save(h, bad), "save with forged fp " + f);
      Check.that(!bad.close(), "close with forged fp " + f);
    }
    Check.that(owner.close(), "close the owner");
    Check.that(!new File(Scratch.path("forged.fd")).exists(), "nothing opened the forged file");
  }

  static int openFiles() {
    String[] fds = new File("/proc/self/fd").list();
    return fds == null ? -1 : fds.length;
  }

  static void openingAgainClosesTheOldStream() throws Exception {
    int h = k.createKavra(2, 2, 1, 5);
    int before = openFiles();
    NativeFileDescriptor fd = new NativeFileDescriptor(Scratch.path("first.fd"), "w+b");
    Check.that(fd.open(), "open");
    Check.that(k.save(h, fd), "save to the first file");
    long first = fd.tell();
    fd.filename = Scratch.path("second.fd");
    Check.that(fd.open(), "open again");
    Check.equal(0, fd.tell(), "the new stream is in use");
    Check.that(fd.close(), "close");
    Check.that(!fd.close(), "nothing left to close");
    int after = openFiles();
    Check.that(after <= before, "no stream is left open: " + before + " files before, " + after
        + " after");
    Check.equal(first, Scratch.bytes(Scratch.path("first.fd")).length, "the first file is whole");
  }

  static void saveAndLoadByName() throws Exception {
    int h = k.createKavra(3, 2, 1, 6);
    Nets.run(h, 30, 3);
    String path = Scratch.path("byname.net");
    Check.that(k.save(h, path), "save by name");
    int other = k.createKavra(5, 5, 3, 1);
    Check.that(k.load(other, path), "load by name");
    Check.that(Arrays.equals(Scratch.bytes(path), Nets.saved(other)), "loaded by name");
    Check.that(!k.save(h, Scratch.path("missing/dir/x.net")), "save into a missing directory");
    Check.that(!k.load(h, Scratch.path("missing.net")), "load a missing file");
  }
}
