// Drives the real jozz_world window as a user does, for the window's
// end-to-end tests: starts the program on the test's display (Xvfb under
// CTest), finds its window, types keys and clicks through xdotool, takes
// screenshots through ImageMagick's import, and waits for the program to
// end. A failed test keeps the last screenshot in the artefacts folder.
#ifndef KAVRA_WORLD_GL_TESTS_WINDOW_DRIVER_H_
#define KAVRA_WORLD_GL_TESTS_WINDOW_DRIVER_H_

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "world/tests/run_program.h"

namespace windowdrive {

// A screenshot: RGB rows, top row first.
struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
  bool is(int x, int y, int r, int g, int b, int tolerance = 0) const {
    const unsigned char* c = at(x, y);
    return abs(c[0] - r) <= tolerance && abs(c[1] - g) <= tolerance && abs(c[2] - b) <= tolerance;
  }
  // The pixels of [x0, x1) x [y0, y1) that `accept` takes.
  int count(int x0, int y0, int x1, int y1,
            const std::function<bool(const unsigned char*)>& accept) const {
    int n = 0;
    for (int y = y0; y < y1 && y < height; y++) {
      for (int x = x0; x < x1 && x < width; x++) n += accept(at(x, y)) ? 1 : 0;
    }
    return n;
  }
};

inline bool yellow(const unsigned char* c) { return c[0] > 220 && c[1] > 220 && c[2] < 60; }
inline bool blue(const unsigned char* c) { return c[0] < 40 && c[1] < 40 && c[2] > 200; }
inline bool white(const unsigned char* c) { return c[0] > 250 && c[1] > 250 && c[2] > 250; }

// Runs `command` through the shell; its standard output.
inline std::string shell(const std::string& command, int* status = nullptr) {
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline double now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

class JozzWindow {
 public:
  static constexpr double kTimeout = 20;  // seconds for the program to answer

  // Where the program runs and keeps its files (stdout.txt, stderr.txt,
  // jozz.world).
  explicit JozzWindow(const std::string& folder) : folder_(folder) {}
  ~JozzWindow() { kill(); }

  // Whether the tools the tests drive the window with are here.
  static std::string missingTools() {
    if (getenv("DISPLAY") == nullptr) return "no X display";
    for (const char* tool : {"xdotool", "import"}) {
      int status;
      shell(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
      if (status != 0) return std::string(tool) + " is not installed";
    }
    return "";
  }

  // Starts jozz_world with `args` (KAVRA_HOME = `home`), its window at the
  // screen's top left corner (the window system's option, passed on to it),
  // so that screenshots hold every pixel of it.
  void start(const std::vector<std::string>& args, const std::string& home) {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(126);
      const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      setenv("KAVRA_HOME", home.c_str(), 1);
      std::vector<char*> argv = {const_cast<char*>(JOZZ_WORLD_PATH),
                                 const_cast<char*>("-geometry"), const_cast<char*>("+0+0")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(JOZZ_WORLD_PATH, argv.data());
      _exit(127);
    }
  }

  // Waits for the window to show its first frame; false when the program
  // ends first or nothing shows in time.
  bool waitForWindow() {
    const double end = now() + kTimeout;
    while (now() < end) {
      if (exited()) return false;
      const std::string id =
          shell("xdotool search --onlyvisible --name '^Jozz World$' 2>/dev/null");
      if (!id.empty()) {
        window_ = id.substr(0, id.find('\n'));
        // The first frame has drawn the band's white top edge.
        if (screenshot() && shot.width > 10 && white(shot.at(10, shot.height - shot.height / 8))) {
          return true;
        }
      }
      usleep(50000);
    }
    return false;
  }

  bool screenshot() {
    const std::string path = folder_ + "/shot.png";
    int status;
    shell("import -window " + window_ + " png:" + path + " 2>/dev/null", &status);
    return status == 0 && readPng(path);
  }
  // A screenshot once `ready` accepts one, or the last one taken.
  bool screenshotWhen(const std::function<bool(const Shot&)>& ready) {
    const double end = now() + kTimeout;
    while (now() < end) {
      if (screenshot() && ready(shot)) return true;
      usleep(50000);
    }
    return false;
  }

  void key(const std::string& keysym) {
    shell("xdotool windowfocus --sync " + window_ + " key --clearmodifiers " + keysym);
  }
  void click(int x, int y) {
    shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
          std::to_string(y) + " click 1");
  }
  void resize(int width, int height) {
    shell("xdotool windowsize " + window_ + " " + std::to_string(width) + " " +
          std::to_string(height));
  }
  std::string geometry() { return shell("xdotool getwindowgeometry " + window_); }

  // Waits until `done` holds; false after the timeout.
  static bool waitFor(const std::function<bool()>& done) {
    const double end = now() + kTimeout;
    while (now() < end) {
      if (done()) return true;
      usleep(50000);
    }
    return false;
  }

  // The file's contents once it exists and stops growing.
  std::string fileWhenWritten(const std::string& name, time_t after = 0) {
    const std::string path = folder_ + "/" + name;
    std::string last;
    waitFor([&] {
      struct stat st;
      if (stat(path.c_str(), &st) != 0 || st.st_mtime < after) return false;
      const std::string text = readWholeFile(path);
      const bool settled = !text.empty() && text == last;
      last = text;
      return settled;
    });
    return last;
  }

  // The exit status once the program ends (-1 if it does not in time, or
  // was killed by a signal).
  int waitForExit() {
    waitFor([this] { return exited(); });
    return status_;
  }
  bool exited() {
    if (pid_ <= 0) return true;
    int wstatus;
    if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    pid_ = 0;
    return true;
  }
  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
  }

  std::string output() const { return readWholeFile(folder_ + "/stdout.txt"); }
  std::string errors() const { return readWholeFile(folder_ + "/stderr.txt"); }
  const std::string& folder() const { return folder_; }

  // Saves the last screenshot as <artefacts>/<suite>.<test>.png.
  void keepScreenshot() const {
    const char* dir = getenv("KAVRA_TEST_ARTIFACTS");
    const std::string folder = dir && *dir ? dir : "/tmp";
    mkdir(folder.c_str(), 0777);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string to = folder + "/" + info->test_suite_name() + "." + info->name() + ".png";
    if (shell("cp '" + folder_ + "/shot.png' '" + to + "' 2>/dev/null && echo ok") == "ok\n") {
      printf("screenshot of the failure: %s\n", to.c_str());
    }
  }

  Shot shot;

 private:
  bool readPng(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    Shot s;
    s.width = static_cast<int>(image.width);
    s.height = static_cast<int>(image.height);
    s.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, s.rgb.data(), 0, nullptr)) return false;
    shot = s;
    return true;
  }

  std::string folder_;
  std::string window_;
  pid_t pid_ = 0;
  int status_ = -1;
};

}  // namespace windowdrive

#endif  // KAVRA_WORLD_GL_TESTS_WINDOW_DRIVER_H_
