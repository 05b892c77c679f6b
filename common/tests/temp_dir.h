// A temporary folder for tests: made fresh under /tmp, and removed with
// everything in it when the object goes.
#ifndef KAVRA_COMMON_TESTS_TEMP_DIR_H_
#define KAVRA_COMMON_TESTS_TEMP_DIR_H_

#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/kavra_test_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      perror("mkdtemp");
      abort();
    }
    path_ = tmpl;
  }
  ~TempDir() {
    nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // The names the folder holds, "." and ".." left out.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    DIR* d = opendir(path_.c_str());
    if (d == nullptr) return names;
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
  }

 private:
  static int removeEntry(const char* path, const struct stat*, int,
                         struct FTW*) {
    remove(path);
    return 0;
  }

  std::string path_;
};

#endif  // KAVRA_COMMON_TESTS_TEMP_DIR_H_
