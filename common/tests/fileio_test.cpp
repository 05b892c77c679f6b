/*
 * Checks the binary stream primitives byte by byte, then the lookup of resource and data folders.
 * The stream tests write to a temporary file, rewind it, and compare either the raw bytes or the
 * values read back; result 1 means a whole value was transferred and 0 means none was. The lookup
 * tests share a fixture that moves the process into a nested folder tree and controls KAVRA_HOME,
 * so they depend on process-wide state that TearDown puts back.
 */
#include "common/fileio.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "gtest/gtest.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// A temporary stream; bytes() returns everything written so far.
struct TempStream {
  FILE* fp = tmpfile();
  ~TempStream() {
    if (fp) fclose(fp);
  }
  // Takes the size from the current position, so call it while the stream stands at the end of
  // what was written. Reading everything back leaves the position at that end again.
  Bytes bytes() {
    fflush(fp);
    long end = ftell(fp);
    Bytes out(static_cast<size_t>(end));
    rewind(fp);
    EXPECT_EQ(fread(out.data(), 1, out.size(), fp), out.size());
    return out;
  }
  // Writes at the current position without truncating, then rewinds so that the next read starts
  // at the first byte.
  void put(const Bytes& b) {
    if (!b.empty()) fwrite(b.data(), 1, b.size(), fp);
    rewind(fp);
  }
};

TEST(FileioTest, ValuesAreWrittenAsLittleEndianBytes) {
  const struct {
    const char* name;
    std::function<int(FILE*)> write;
    // Expected bytes, lowest first. For example, 1.0f has the bit pattern 0x3f800000 and becomes
    // 00 00 80 3f, while a kavra_ulong takes eight bytes, so 0xdeadbeef is followed by four zeros.
    Bytes want;
  } cases[] = {
      {"int 1", [](FILE* f) { int32_t v = 1; return myfwriteInt(&v, f); }, {1, 0, 0, 0}},
      {"int -2", [](FILE* f) { int32_t v = -2; return myfwriteInt(&v, f); },
       {0xfe, 0xff, 0xff, 0xff}},
      {"short", [](FILE* f) { int16_t v = 0x1234; return myfwriteShort(&v, f); }, {0x34, 0x12}},
      {"long", [](FILE* f) { kavra_ulong v = 0xdeadbeefUL; return myfwriteLong(&v, f); },
       {0xef, 0xbe, 0xad, 0xde, 0, 0, 0, 0}},
      {"long long",
       [](FILE* f) { uint64_t v = 0x0102030405060708ULL; return myfwriteLongLong(&v, f); },
       {8, 7, 6, 5, 4, 3, 2, 1}},
      {"float 1", [](FILE* f) { float v = 1.0f; return myfwriteFloat(&v, f); },
       {0, 0, 0x80, 0x3f}},
      {"double -2", [](FILE* f) { double v = -2.0; return myfwriteDouble(&v, f); },
       {0, 0, 0, 0, 0, 0, 0, 0xc0}},
      {"bool true", [](FILE* f) { bool v = true; return myfwriteBool(&v, f); }, {1}},
      {"bool false", [](FILE* f) { bool v = false; return myfwriteBool(&v, f); }, {0}},
      {"char", [](FILE* f) { unsigned char v = 0xa5; return myfwriteChar(&v, f); }, {0xa5}},
      {"bytes", [](FILE* f) { unsigned char b[3] = {9, 0, 7}; return myfwriteBytes(b, 3, f); },
       {9, 0, 7}},
  };
  for (const auto& c : cases) {
    TempStream s;
    // The result counts values, not bytes: the three-byte case returns 1 as well.
    EXPECT_EQ(c.write(s.fp), 1) << c.name;
    EXPECT_EQ(s.bytes(), c.want) << c.name;
  }
}

TEST(FileioTest, StringWritesExactlyItsLength) {
  char buf[40];
  memset(buf, 'x', sizeof(buf));
  memcpy(buf, "ab\0\"c", 5);  // terminator and quote are ordinary bytes here
  TempStream s;
  EXPECT_EQ(myfwriteString(buf, 40, s.fp), 1);
  Bytes got = s.bytes();
  // Must be fatal, because the memcmp below reads 40 bytes from got.
  ASSERT_EQ(got.size(), 40u);
  EXPECT_EQ(0, memcmp(got.data(), buf, 40));

  rewind(s.fp);
  // One byte longer than the read, so that the '#' in back[40] reveals a write past the requested
  // length.
  char back[41];
  memset(back, '#', sizeof(back));
  EXPECT_EQ(myfreadString(back, 40, s.fp), 1);
  EXPECT_EQ(0, memcmp(back, buf, 40));
  EXPECT_EQ(back[40], '#');  // no terminator is added
}

TEST(FileioTest, ValuesRoundTrip) {
  TempStream s;
  int32_t i = INT32_MIN;
  int16_t sh = -300;
  // The largest 32-bit value; a detour through a signed 32-bit type would turn it into -1.
  kavra_ulong l = 4294967295UL;
  uint64_t ll = UINT64_MAX;
  float f = -0.1f;
  // Far below the range of float, so passing through single precision would give 0.
  double d = 1e-300;
  bool b = true;
  unsigned char c = 200;
  ASSERT_EQ(myfwriteInt(&i, s.fp) + myfwriteShort(&sh, s.fp) + myfwriteLong(&l, s.fp) +
                myfwriteLongLong(&ll, s.fp) + myfwriteFloat(&f, s.fp) +
                myfwriteDouble(&d, s.fp) + myfwriteBool(&b, s.fp) + myfwriteChar(&c, s.fp),
            8);
  rewind(s.fp);
  // Each destination starts with a value different from the one expected, so a read that reports
  // success but stores nothing is caught.
  int32_t i2 = 0;
  int16_t sh2 = 0;
  kavra_ulong l2 = 0;
  uint64_t ll2 = 0;
  float f2 = 0;
  double d2 = 0;
  bool b2 = false;
  unsigned char c2 = 0;
  EXPECT_EQ(myfreadInt(&i2, s.fp), 1);
  EXPECT_EQ(myfreadShort(&sh2, s.fp), 1);
  EXPECT_EQ(myfreadLong(&l2, s.fp), 1);
  EXPECT_EQ(myfreadLongLong(&ll2, s.fp), 1);
  EXPECT_EQ(myfreadFloat(&f2, s.fp), 1);
  EXPECT_EQ(myfreadDouble(&d2, s.fp), 1);
  EXPECT_EQ(myfreadBool(&b2, s.fp), 1);
  EXPECT_EQ(myfreadChar(&c2, s.fp), 1);
  EXPECT_EQ(i2, i);
  EXPECT_EQ(sh2, sh);
  EXPECT_EQ(l2, l);
  EXPECT_EQ(ll2, ll);
  EXPECT_EQ(f2, f);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(b2, b);
  EXPECT_EQ(c2, c);
}

TEST(FileioTest, ShortReadsReturnZeroAndKeepTheValue) {
  // Each read gets one byte fewer than it needs.
  const struct {
    const char* name;
    // Number of bytes put in the stream before the read.
    size_t available;
    std::function<bool(FILE*)> readKeeps;  // true when result 0 and value kept
  } cases[] = {
      {"int", 3, [](FILE* f) { int32_t v = 42; return myfreadInt(&v, f) == 0 && v == 42; }},
      {"short", 1, [](FILE* f) { int16_t v = 42; return myfreadShort(&v, f) == 0 && v == 42; }},
      {"long", 7,
       [](FILE* f) { kavra_ulong v = 42; return myfreadLong(&v, f) == 0 && v == 42; }},
      {"long long", 7,
       [](FILE* f) { uint64_t v = 42; return myfreadLongLong(&v, f) == 0 && v == 42; }},
      {"float", 3, [](FILE* f) { float v = 4.5f; return myfreadFloat(&v, f) == 0 && v == 4.5f; }},
      {"double", 7,
       [](FILE* f) { double v = 4.5; return myfreadDouble(&v, f) == 0 && v == 4.5; }},
      {"bool", 0, [](FILE* f) { bool v = true; return myfreadBool(&v, f) == 0 && v; }},
      {"char", 0,
       [](FILE* f) { unsigned char v = 9; return myfreadChar(&v, f) == 0 && v == 9; }},
      {"bytes", 4,
       [](FILE* f) {
         unsigned char b[5] = {1, 2, 3, 4, 5};
         const unsigned char want[5] = {1, 2, 3, 4, 5};
         return myfreadBytes(b, 5, f) == 0 && memcmp(b, want, 5) == 0;
       }},
      {"long string", 9000,
       [](FILE* f) {
         // The same rule for a large buffer: 9000 bytes arrive for a request of 9001, and not one
         // of them may show up in the caller's memory.
         std::vector<char> b(9001, 'k');
         return myfreadString(b.data(), 9001, f) == 0 &&
                std::string(b.begin(), b.end()) == std::string(9001, 'k');
       }},
  };
  for (const auto& c : cases) {
    TempStream s;
    // The filler 0x77 differs from the starting values, so a partial copy shows. Three such bytes
    // stored over the int 42 would make it 0x00777777 on a little-endian machine.
    s.put(Bytes(c.available, 0x77));
    EXPECT_TRUE(c.readKeeps(s.fp)) << c.name;
  }
}

TEST(FileioTest, AnyNonZeroByteReadsAsTrue) {
  TempStream s;
  s.put({2, 0});
  bool b = false;
  EXPECT_EQ(myfreadBool(&b, s.fp), 1);
  EXPECT_TRUE(b);
  EXPECT_EQ(myfreadBool(&b, s.fp), 1);
  EXPECT_FALSE(b);
}

TEST(FileioTest, SizedPrimitivesWithNoLengthTransferNothing) {
  TempStream s;
  unsigned char b[1] = {5};
  char c[1] = {'q'};
  // INT_MIN stands for the far end of the negative range: converted to size_t without a check, it
  // would become a huge length.
  for (int len : {0, -1, INT_MIN}) {
    EXPECT_EQ(myfwriteBytes(b, len, s.fp), 0);
    EXPECT_EQ(myfwriteString(c, len, s.fp), 0);
  }
  EXPECT_TRUE(s.bytes().empty());
  // Bytes are now available, so a read that ignored the length would have something to take; the
  // final ftell shows that the position never moved.
  s.put({1, 2, 3});
  for (int len : {0, -1, INT_MIN}) {
    EXPECT_EQ(myfreadBytes(b, len, s.fp), 0);
    EXPECT_EQ(myfreadString(c, len, s.fp), 0);
  }
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(c[0], 'q');
  EXPECT_EQ(ftell(s.fp), 0);
}

TEST(FileioTest, OpenAndCloseBinaryFiles) {
  TempDir dir;
  std::string path = dir.file("f.bin");
  // Has to run before myfopenWrite creates the file, since it expects a missing file to give a
  // null stream.
  EXPECT_EQ(myfopenRead(path.c_str()), nullptr);
  EXPECT_EQ(myfopenRead(nullptr), nullptr);
  EXPECT_EQ(myfopenWrite(nullptr), nullptr);
  FILE* w = myfopenWrite(path.c_str());
  ASSERT_NE(w, nullptr);
  int32_t v = 0x0a0d1a00;  // bytes that a text mode would alter
  EXPECT_EQ(myfwriteInt(&v, w), 1);
  EXPECT_EQ(myfclose(w), 0);
  FILE* r = myfopenRead(path.c_str());
  ASSERT_NE(r, nullptr);
  int32_t back = 0;
  EXPECT_EQ(myfreadInt(&back, r), 1);
  EXPECT_EQ(back, v);
  EXPECT_EQ(myfclose(r), 0);
  EXPECT_EQ(myfclose(nullptr), EOF);
}

// A folder tree root/a/b/c with the working directory in c and KAVRA_HOME
// pointing at root/home. Restores the working directory and environment.
class GetPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof(buf)), nullptr);
    oldCwd = buf;
    const char* home = getenv("KAVRA_HOME");
    hadHome = home != nullptr;
    // Copied into a string because the pointer from getenv may stop being valid once the
    // environment is changed.
    if (hadHome) oldHome = home;
    root = tmp.path();
    // Parents come before children, as mkdir creates one level at a time.
    for (const char* d : {"/a", "/a/b", "/a/b/c", "/home"}) mkdir((root + d).c_str(), 0700);
    ASSERT_EQ(chdir((root + "/a/b/c").c_str()), 0);
    // Each test starts without KAVRA_HOME; those that need it set it themselves.
    unsetenv("KAVRA_HOME");
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary tree by
  // the time tmp goes away.
  void TearDown() override {
    EXPECT_EQ(chdir(oldCwd.c_str()), 0);
    if (hadHome) {
      setenv("KAVRA_HOME", oldHome.c_str(), 1);
    } else {
      unsetenv("KAVRA_HOME");
    }
  }
  // `rel` starts with a slash and is taken from root. A failed assertion ends only this helper,
  // not the test that called it.
  void makeDir(const std::string& rel) { ASSERT_EQ(mkdir((root + rel).c_str(), 0700), 0); }
  // Takes ownership of a lookup result: copies the text, then releases it with free. A null result
  // becomes "(null)" so that it can be compared and printed.
  std::string path(char* p) {
    std::string s = p ? p : "(null)";
    free(p);
    return s;
  }

  TempDir tmp;
  std::string oldCwd, oldHome, root;
  bool hadHome = false;
};

// Folders are created from the lowest priority to the highest, so each new one must win over those
// already there. The order that results is KAVRA_HOME, the working folder, its parent, its
// grandparent, and last the bare name.
TEST_F(GetPathTest, CandidatesAreTriedInOrder) {
  setenv("KAVRA_HOME", (root + "/home").c_str(), 1);
  EXPECT_EQ(path(getResourcePath("x.txt")), "x.txt");
  makeDir("/a/resource");
  EXPECT_EQ(path(getResourcePath("x.txt")), "../../resource/x.txt");
  makeDir("/a/b/resource");
  EXPECT_EQ(path(getResourcePath("x.txt")), "../resource/x.txt");
  makeDir("/a/b/c/resource");
  EXPECT_EQ(path(getResourcePath("x.txt")), "resource/x.txt");
  makeDir("/home/resource");
  EXPECT_EQ(path(getResourcePath("x.txt")), root + "/home/resource/x.txt");
  // The resource folders that now exist do not count for data, which is looked up under its own
  // folder name.
  EXPECT_EQ(path(getDataPath("x.txt")), "x.txt");
  makeDir("/a/b/data");
  EXPECT_EQ(path(getDataPath("n.bin")), "../data/n.bin");
  // root/home lies three levels up, beyond the last candidate.
  EXPECT_EQ(path(getPath("home", "y")), "y");
}

TEST_F(GetPathTest, ParentFolderWithoutHome) {
  makeDir("/a/b/resource");
  EXPECT_EQ(path(getResourcePath("file")), "../resource/file");
}

// The home folder would match here, yet names starting with "./" or "/" come back unchanged. Empty
// and null names give a null pointer, so they are compared directly without the helper.
TEST_F(GetPathTest, PathsAndEmptyNames) {
  makeDir("/home/resource");
  setenv("KAVRA_HOME", (root + "/home").c_str(), 1);
  EXPECT_EQ(path(getResourcePath("./local")), "./local");
  EXPECT_EQ(path(getResourcePath("/abs/file")), "/abs/file");
  EXPECT_EQ(getResourcePath(""), nullptr);
  EXPECT_EQ(getResourcePath(nullptr), nullptr);
}

// A regular file called "resource" in the working folder must not be taken as a candidate, so the
// lookup falls through to the bare name.
TEST_F(GetPathTest, AFileIsNotAFolder) {
  FILE* f = fopen("resource", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(path(getResourcePath("x")), "x");
}

}  // namespace
