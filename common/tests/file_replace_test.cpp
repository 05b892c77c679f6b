// Replacing a file by name: a new file renamed over the old one once it is
// whole, written in place where a new file would change what the name is.
#include "common/file_replace.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/tests/temp_dir.h"
#include "gtest/gtest.h"

namespace {

std::string readFile(const std::string& path) {
  std::string text;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return "(missing)";
  int c;
  while ((c = getc(fp)) != EOF) text.push_back(static_cast<char>(c));
  fclose(fp);
  return text;
}

void writeFile(const std::string& path, const std::string& text) {
  FILE* fp = fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  fputs(text.c_str(), fp);
  fclose(fp);
}

// Writes `text`; the write reports success.
std::function<bool(FILE*)> writing(const std::string& text) {
  return [text](FILE* fp) { return fputs(text.c_str(), fp) >= 0; };
}

ino_t inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(FileReplaceTest, NewFileReplacesTheOldOneAndKeepsItsMode) {
  TempDir dir;
  std::string path = dir.file("f");
  ASSERT_TRUE(replaceFile(path.c_str(), "wb", writing("first")));
  EXPECT_EQ(readFile(path), "first");
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  ino_t before = inode(path);
  ASSERT_TRUE(replaceFile(path.c_str(), "w", writing("second")));
  EXPECT_EQ(readFile(path), "second");
  EXPECT_NE(inode(path), before) << "a new file took the name";
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(dir.entries().size(), 1u) << "a temporary file was left behind";
}

TEST(FileReplaceTest, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir.file("f");
  writeFile(path, "good");
  bool called = false;
  EXPECT_FALSE(replaceFile(path.c_str(), "wb", [&called](FILE* fp) {
    called = true;
    fputs("half", fp);
    return false;
  }));
  EXPECT_TRUE(called);
  EXPECT_EQ(readFile(path), "good");
  EXPECT_EQ(dir.entries().size(), 1u) << "a temporary file was left behind";

  // A new name that fails is not left behind half written either.
  std::string fresh = dir.file("fresh");
  EXPECT_FALSE(replaceFile(fresh.c_str(), "wb", [](FILE*) { return false; }));
  EXPECT_EQ(dir.entries().size(), 1u);
}

TEST(FileReplaceTest, LinksNameTheFileThatIsReplaced) {
  TempDir dir;
  std::string target = dir.file("target");
  std::string link = dir.file("link");
  writeFile(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(replaceFile(link.c_str(), "wb", writing("new")));
  EXPECT_EQ(readFile(target), "new");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

  // A link to a file yet to be made makes the file where it points.
  std::string later = dir.file("later");
  std::string dangling = dir.file("dangling");
  ASSERT_EQ(symlink(later.c_str(), dangling.c_str()), 0);
  ASSERT_TRUE(replaceFile(dangling.c_str(), "wb", writing("made")));
  EXPECT_EQ(readFile(later), "made");
  EXPECT_EQ(dir.entries().size(), 4u);
}

// Names whose file must stay the one it is are written in place.
TEST(FileReplaceTest, SomeNamesAreWrittenInPlace) {
  TempDir dir;
  std::string path = dir.file("f");
  std::string other = dir.file("other");
  writeFile(path, "old");
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  ino_t before = inode(path);
  ASSERT_TRUE(replaceFile(path.c_str(), "wb", writing("both")));
  EXPECT_EQ(inode(path), before);
  EXPECT_EQ(readFile(other), "both");

  // A name too long for a temporary beside it.
  std::string longName = dir.file(std::string(250, 'n'));
  ASSERT_TRUE(replaceFile(longName.c_str(), "wb", writing("long")));
  EXPECT_EQ(readFile(longName), "long");
  ASSERT_TRUE(replaceFile(longName.c_str(), "wb", writing("again")));
  EXPECT_EQ(readFile(longName), "again");

  // A device is written to, never replaced; its write errors are reported.
  EXPECT_TRUE(replaceFile("/dev/null", "wb", writing("gone")));
  EXPECT_FALSE(replaceFile("/dev/full", "wb", writing("full")));
  struct stat st;
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(dir.entries().size(), 3u);
}

TEST(FileReplaceTest, WriteInPlaceReportsEveryFailure) {
  TempDir dir;
  std::string path = dir.file("f");
  writeFile(path, "a longer old text");
  ino_t before = inode(path);
  ASSERT_TRUE(writeInPlace(path.c_str(), "w", writing("new")));
  EXPECT_EQ(readFile(path), "new") << "truncated and written";
  EXPECT_EQ(inode(path), before);
  EXPECT_FALSE(writeInPlace(path.c_str(), "w", [](FILE*) { return false; }));
  EXPECT_FALSE(writeInPlace("/dev/full", "w", writing("full")));
  EXPECT_FALSE(writeInPlace(nullptr, "w", writing("x")));
  EXPECT_FALSE(writeInPlace(dir.file("none/f").c_str(), "w", writing("x")));
}

// A tmpfs of a few KB and inodes, mounted in a mount namespace of this
// process alone; usable() is false where mounting is not allowed.
class TinyFileSystem {
 public:
  TinyFileSystem(const std::string& dir, const char* options) : dir_(dir) {
    mounted_ = (unshare(CLONE_NEWNS) == 0 ||
                (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && mapRoot())) &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", dir_.c_str(), "tmpfs", 0, options) == 0;
  }
  ~TinyFileSystem() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool usable() const { return mounted_; }

  // Writes `name` until the file system is full; the bytes written.
  size_t fill(const std::string& name) {
    FILE* fp = fopen((dir_ + "/" + name).c_str(), "wb");
    if (fp == nullptr) return 0;
    setvbuf(fp, nullptr, _IONBF, 0);
    const std::string block(512, 'f');
    size_t total = 0;
    while (fwrite(block.data(), 1, block.size(), fp) == block.size()) total += block.size();
    fclose(fp);
    return total;
  }

 private:
  // In a new user namespace: this process becomes its root.
  static bool mapRoot() {
    const std::string uid = "0 " + std::to_string(getuid()) + " 1";
    const std::string gid = "0 " + std::to_string(getgid()) + " 1";
    return writeProc("/proc/self/setgroups", "deny") &&
           writeProc("/proc/self/uid_map", uid) && writeProc("/proc/self/gid_map", gid);
  }
  static bool writeProc(const char* path, const std::string& text) {
    FILE* fp = fopen(path, "w");
    if (fp == nullptr) return false;
    bool ok = fputs(text.c_str(), fp) >= 0;
    return fclose(fp) == 0 && ok;
  }

  std::string dir_;
  bool mounted_;
};

// When no new file can be made for want of inodes or of space, the save
// fails and the old file stays whole: written in place it would be cut
// short by the same shortage.
TEST(FileReplaceTest, AFullFileSystemKeepsTheOldFile) {
  const std::string old = std::string(3000, 'o');
  const std::string bigger = std::string(20000, 'n');
  for (const char* options : {"size=16k,nr_inodes=3", "size=16k,nr_inodes=64"}) {
    SCOPED_TRACE(options);
    TempDir dir;
    TinyFileSystem fs(dir.path(), options);
    if (!fs.usable()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string path = dir.file("world");
    writeFile(path, old);
    ASSERT_GT(fs.fill("filler"), 0u);
    EXPECT_FALSE(replaceFile(path.c_str(), "wb", writing(bigger)));
    const std::string kept = readFile(path);
    EXPECT_TRUE(kept == old) << "the old file now holds " << kept.size() << " bytes, "
                             << std::count(kept.begin(), kept.end(), 'n') << " of them new";
    EXPECT_EQ(dir.entries().size(), 2u) << "a temporary file was left behind";
  }
}

TEST(FileReplaceTest, NamesThatCannotBeWritten) {
  TempDir dir;
  EXPECT_FALSE(replaceFile(nullptr, "wb", writing("x")));
  std::string missing = dir.file("none/f");
  EXPECT_FALSE(replaceFile(missing.c_str(), "wb", writing("x")));
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
