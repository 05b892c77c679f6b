// Helpers shared by the toolkit's tests: a scratch folder, whole-file reads
// and writes, and a clean slate for the process-wide log and media paths.
#ifndef KAVRA_GUI_TESTS_GUI_TEST_SUPPORT_H_
#define KAVRA_GUI_TESTS_GUI_TEST_SUPPORT_H_

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/logger.h"
#include "gui/media_paths.h"

namespace guitest {

inline std::string readFile(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return "(missing)";
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

inline void writeFile(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// A fresh temporary folder (removed afterwards), with the log and the media
// paths emptied before and after each test.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kavra_gui_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    resetGlobals();
  }
  void TearDown() override {
    resetGlobals();
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
  }
  static void resetGlobals() {
    Logger::logPath.clear();
    Logger::pendingLines.clear();
    MediaPathManager::dataPaths.clear();
  }
  std::string path(const std::string& name) const { return dir + name; }
  // The pending log lines joined, for asserting on messages.
  static std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const std::string& l : Logger::pendingLines)
      if (l.compare(0, 3, "<!>") == 0) out.push_back(l.substr(3, l.size() - 4));
    return out;
  }

  std::string dir;
};

}  // namespace guitest

#endif  // KAVRA_GUI_TESTS_GUI_TEST_SUPPORT_H_
