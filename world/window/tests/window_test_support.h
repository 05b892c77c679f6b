// A world and its window for the window's tests: a world built from seeds
// (no display), the window over a host that records what it is asked, the
// shipped control panel loaded over an in-memory GPU, and prints captured.
#ifndef KAVRA_WORLD_WINDOW_TESTS_WINDOW_TEST_SUPPORT_H_
#define KAVRA_WORLD_WINDOW_TESTS_WINDOW_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/textures_manager.h"
#include "world/simulation/world_setup.h"
#include "world/variants/tests/common/temp_text.h"
#include "world/window/world_window.h"

namespace windowtest {

const std::string kResources = std::string(KAVRA_SOURCE_DIR) + "/resource/";

inline void writeText(const std::string& path, const std::string& text) {
  FILE* fp = fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr) << path;
  fwrite(text.data(), 1, text.size(), fp);
  fclose(fp);
}

class RecordingHost : public WindowHost {
 public:
  void redisplay() override { redisplays++; }
  void fullScreen() override { fullScreens++; }
  void requestSize(int width, int height) override {
    requestedWidth = width;
    requestedHeight = height;
    sizeRequests++;
  }
  void endProgram() override { ends++; }

  int redisplays = 0, fullScreens = 0, sizeRequests = 0, ends = 0;
  int requestedWidth = 0, requestedHeight = 0;
};

// Three creatures, one mushroom, one pool on a 6 x 6 terrain; graphics on,
// no cycle limit, animated moves.
inline WorldOptions windowOptions() {
  WorldOptions o;
  o.numJozzes = 3;
  o.terrainDimension = 6;
  o.randomSeed = 12;
  return o;
}

class WindowTest : public testing::Test {
 protected:
  explicit WindowTest(const WorldOptions& options = windowOptions())
      : world(options), window(world, host, printed.fp) {}

  void SetUp() override {
    Logger::logPath.clear();
    Logger::pendingLines.clear();
    MediaPathManager::dataPaths.clear();
    MediaPathManager::registerDataPath(kResources + "images/");
    MediaPathManager::registerDataPath(kResources + "GUI/");
    std::string error;
    ASSERT_TRUE(initWorld(world, &error)) << error;
    startWindow();
  }
  void TearDown() override {
    window.panel.clear();
    FontsManager::clearFonts();
    TexturesManager::flushAllTextures();
    MediaPathManager::dataPaths.clear();
    Logger::pendingLines.clear();
  }

  virtual void startWindow() {
    window.start();
    window.reshape(850, 690);
    settle();
  }
  void settle() {
    if (window.panel.frame() != nullptr) window.panel.frame()->settle();
  }

  // A left click (press and release) at window pixel (x, y), y from the top.
  void click(int x, int y) {
    window.mouse(kLeftButton, kButtonDown, x, y);
    window.mouse(kLeftButton, kButtonUp, x, y);
  }
  // A left click on the centre of the panel's widget `callback`.
  void clickWidget(const char* callback) {
    settle();
    GUIRectangle* widget = window.panel.frame()->findByCallbackString(callback);
    ASSERT_NE(widget, nullptr) << callback;
    const Int2 c = widget->getCenter();
    const PaneRect& pane = window.panes[CONTROL_PANE];
    click(pane.x + c.x, world.windowHeight - pane.height + c.y);
  }
  // A window pixel inside pane p, as (x, y from the top).
  void centreOf(int p, int* x, int* y) const {
    const PaneRect& r = window.panes[p];
    *x = r.x + r.width / 2;
    *y = world.windowHeight - (r.y + r.height / 2);
  }

  std::string printedText() { return printed.text(); }

  FakeGpuTextures gpu;
  World world;
  RecordingHost host;
  TempText printed;
  WorldWindow window;
};

}  // namespace windowtest

#endif  // KAVRA_WORLD_WINDOW_TESTS_WINDOW_TEST_SUPPORT_H_
