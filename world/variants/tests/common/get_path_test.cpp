// Desktop path look-up: $KAVRA_HOME (with its /cygdrive/ form), then the
// parent and grandparent of the working directory; never the working
// directory itself.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "common/fileio.h"
#include "common/tests/temp_dir.h"

namespace {

// Works in root/a/b of a fresh temporary tree; folders are made on demand.
class GetPathTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path();
    ASSERT_NE(nullptr, getcwd(oldCwd_, sizeof oldCwd_));
    makeDir("a/b");
    ASSERT_EQ(0, chdir((root_ + "/a/b").c_str()));
    unsetenv("KAVRA_HOME");
  }
  void TearDown() override {
    unsetenv("KAVRA_HOME");
    ASSERT_EQ(0, chdir(oldCwd_));
  }

  // Makes root/<rel> and its parents.
  void makeDir(const std::string& rel) {
    std::string path = root_;
    size_t start = 0;
    while (start <= rel.size()) {
      size_t end = rel.find('/', start);
      if (end == std::string::npos) end = rel.size();
      path += "/" + rel.substr(start, end - start);
      mkdir(path.c_str(), 0755);
      start = end + 1;
    }
  }

  // getPath's result as a string ("(null)" for NULL), freed.
  static std::string look(char* path) {
    if (path == nullptr) return "(null)";
    std::string s = path;
    free(path);
    return s;
  }

  TempDir tmp_;
  std::string root_;
  char oldCwd_[4096];
};

TEST_F(GetPathTest, NullOrEmptyNameGivesNull) {
  EXPECT_EQ("(null)", look(getPath("resource", nullptr)));
  EXPECT_EQ("(null)", look(getPath("resource", "")));
}

TEST_F(GetPathTest, PathsAreReturnedAsCopies) {
  makeDir("home/resource");
  makeDir("a/resource");
  setenv("KAVRA_HOME", (root_ + "/home").c_str(), 1);
  EXPECT_EQ("/etc/x.png", look(getResourcePath("/etc/x.png")));
  EXPECT_EQ("./x.png", look(getResourcePath("./x.png")));
  EXPECT_EQ("../x.png", look(getResourcePath("../x.png")));
}

TEST_F(GetPathTest, HomeComesFirst) {
  makeDir("home/resource");
  makeDir("a/resource");
  makeDir("resource");
  setenv("KAVRA_HOME", (root_ + "/home").c_str(), 1);
  // The file itself need not exist.
  EXPECT_EQ(root_ + "/home/resource/x.png", look(getResourcePath("x.png")));
  makeDir("home/data");
  EXPECT_EQ(root_ + "/home/data/w.world", look(getDataPath("w.world")));
  unsetenv("KAVRA_HOME");
  EXPECT_EQ("../resource/x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, ParentsFollowInOrder) {
  // Home set but without the folder: the parents are tried next.
  setenv("KAVRA_HOME", (root_ + "/home").c_str(), 1);
  makeDir("resource");
  EXPECT_EQ("../../resource/x.png", look(getResourcePath("x.png")));
  makeDir("a/resource");
  EXPECT_EQ("../resource/x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, WorkingDirectoryIsNotACandidate) {
  makeDir("a/b/resource");
  EXPECT_EQ("x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, AFileIsNotAFolder) {
  FILE* f = fopen("../resource", "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  EXPECT_EQ("x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, CygdriveHomeMapsToDriveC) {
  // Relative to the working directory, "c:/work/resource" is a plain folder.
  makeDir("a/b/c:/work/resource");
  setenv("KAVRA_HOME", "/cygdrive/d/work", 1);
  EXPECT_EQ("c:/work/resource/x.png", look(getResourcePath("x.png")));
  // Exactly 11 characters: the folder is c: followed by "/resource".
  makeDir("a/b/c:/resource");
  setenv("KAVRA_HOME", "/cygdrive/e", 1);
  EXPECT_EQ("c:/resource/x.png", look(getResourcePath("x.png")));
  // Without the mapped folder the parents are tried.
  setenv("KAVRA_HOME", "/cygdrive/d/elsewhere", 1);
  makeDir("a/resource");
  EXPECT_EQ("../resource/x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, ShortCygdriveValueIsAPlainHome) {
  // "/cygdrive/" alone is 10 characters: it is used as it stands.
  setenv("KAVRA_HOME", "/cygdrive/", 1);
  EXPECT_EQ("x.png", look(getResourcePath("x.png")));
}

TEST_F(GetPathTest, NothingFoundGivesTheName) {
  EXPECT_EQ("x.png", look(getResourcePath("x.png")));
  EXPECT_EQ("sub/x.png", look(getDataPath("sub/x.png")));
}

}  // namespace
