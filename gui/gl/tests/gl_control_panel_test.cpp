// The shipped control panel drawn through real OpenGL (Mesa's software
// renderer under Xvfb): background, cut corners, the check mark, a pressed
// button's shift and a glyph's inked width, read back from the window.
#include <GL/glew.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl/gl_draw_backend.h"
#include "gui/gl/tests/gl_test_support.h"
#include "gui/gui_check_box.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/gui_text.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/textures_manager.h"

namespace {

const std::string kResources = std::string(KAVRA_SOURCE_DIR) + "/resource/";

class GlControlPanelTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    gltest::GlTest::SetUp();
    if (IsSkipped()) return;
    setDrawBackend(&GlDrawBackend::instance());
    MediaPathManager::dataPaths.clear();
    MediaPathManager::registerDataPath(kResources + "images/");
    MediaPathManager::registerDataPath(kResources + "GUI/");
    Logger::pendingLines.clear();
    frame = new GUIFrame();
    ASSERT_TRUE(frame->loadFromFile("JozzGUILayout.xml"));
    frame->setDimensions(kWidth, 75);
    frame->markForUpdate(true);
  }
  void TearDown() override {
    delete frame;
    FontsManager::clearFonts();
    TexturesManager::flushAllTextures();
    setDrawBackend(nullptr);
    gltest::GlTest::TearDown();
  }
  // Clears the window and draws the frame.
  void draw(float elapsed = 0) {
    glClear(GL_COLOR_BUFFER_BIT);
    frame->render(elapsed);
  }
  void mouse(GUIRectangle* w, int action) {
    const Int2 c = w->getCenter();
    MouseEvent e(1, c.x, c.y, 75 - c.y, 8);
    frame->handleMouse(e, action, false);
  }
  static int channel(float value, float alpha) { return static_cast<int>(value * alpha * 255 + 0.5f); }

  GUIFrame* frame = nullptr;
};

TEST_F(GlControlPanelTest, BackgroundAndCutCorners) {
  // Kept for people to look at: the panel as the world program shows it
  // once the unchecked boxes' marks have faded.
  draw(1);
  EXPECT_NE(savePicture("control-panel"), "");
  draw();
  GUIPanel* controls = static_cast<GUIPanel*>(frame->findByCallbackString("controls"));
  ASSERT_NE(controls, nullptr);
  const IntRect b = controls->getBounds();
  const IntRect reset = frame->findByCallbackString("reset")->getBounds();
  // Between two buttons the panel's blended fill over the black window.
  const Float4 bg = controls->getBGColor();
  std::vector<unsigned char> gap = pixel(reset.x2 + 3, (b.y1 + b.y2) / 2);
  EXPECT_NEAR(gap[0], channel(bg.x, bg.w), 2);
  EXPECT_NEAR(gap[1], channel(bg.y, bg.w), 2);
  EXPECT_NEAR(gap[2], channel(bg.z, bg.w), 2);
  // The top-left and bottom-right corners are cut; the other two are not.
  EXPECT_EQ(pixel(b.x1 + 1, b.y1 + 1), (std::vector<unsigned char>{0, 0, 0}));
  EXPECT_EQ(pixel(b.x2 - 2, b.y2 - 2), (std::vector<unsigned char>{0, 0, 0}));
  EXPECT_NEAR(pixel(b.x2 - 2, b.y1 + 2)[2], channel(bg.z, bg.w), 2);
  EXPECT_NEAR(pixel(b.x1 + 2, b.y2 - 2)[2], channel(bg.z, bg.w), 2);
  // Nothing is drawn below the panel.
  EXPECT_EQ(pixel(b.x1 + 10, b.y2 + 3), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(GlControlPanelTest, CheckMarkShowsOnlyWhenChecked) {
  GUICheckBox* manual = static_cast<GUICheckBox*>(frame->findByCallbackString("manual"));
  ASSERT_NE(manual, nullptr);
  draw(1);  // unchecked: the mark fades out at once
  const IntRect b = manual->getBounds();
  const int cx = b.x1 + manual->getBoxSize() / 2 - 1, cy = (b.y1 + b.y2) / 2 + 2;
  std::vector<unsigned char> unchecked = pixel(cx, cy);
  mouse(manual, MOUSE_PRESSED);
  mouse(manual, MOUSE_RELEASED);
  ASSERT_TRUE(manual->isChecked());
  draw(1);
  std::vector<unsigned char> checked = pixel(cx, cy);
  EXPECT_GT(checked[0], unchecked[0] + 100) << "the white tick over the dark box";
  EXPECT_GT(checked[1], unchecked[1] + 100);
}

TEST_F(GlControlPanelTest, PressedButtonMovesTwoPixels) {
  GUIRectangle* reset = frame->findByCallbackString("reset");
  ASSERT_NE(reset, nullptr);
  draw();
  const IntRect b = reset->getBounds();
  const int midY = (b.y1 + b.y2) / 2;
  std::vector<unsigned char> edgeAtRest = pixel(b.x1 + 1, midY);
  std::vector<unsigned char> beyondAtRest = pixel(b.x2 + 1, midY);
  mouse(reset, MOUSE_PRESSED);
  draw();
  std::vector<unsigned char> edgePressed = pixel(b.x1 + 1, midY);
  std::vector<unsigned char> beyondPressed = pixel(b.x2 + 1, midY);
  EXPECT_NE(edgeAtRest, edgePressed);      // the left edge moved away
  EXPECT_NE(beyondAtRest, beyondPressed);  // and the right edge moved in
  const std::vector<unsigned char> pressed = readWindow();
  mouse(reset, MOUSE_RELEASED);
  draw();
  EXPECT_EQ(pixel(b.x1 + 1, midY), edgeAtRest);
  // The whole button, caption included, is the picture at rest moved by
  // (2, 2) over the panel's plain fill; the pixel around it shows that
  // nothing else moved.
  const std::vector<unsigned char> rest = readWindow();
  auto at = [](const std::vector<unsigned char>& rows, int x, int y) {
    const unsigned char* p = &rows[(static_cast<size_t>(y) * kWidth + x) * 3];
    return std::vector<unsigned char>(p, p + 3);
  };
  int moved = 0, changed = 0;
  for (int y = b.y1 - 1; y <= b.y2 + 1; ++y)
    for (int x = b.x1 - 1; x <= b.x2 + 1; ++x) {
      moved += at(pressed, x + 2, y + 2) == at(rest, x, y);
      changed += at(pressed, x, y) != at(rest, x, y);
    }
  EXPECT_EQ(moved, (b.x2 - b.x1 + 3) * (b.y2 - b.y1 + 3));
  EXPECT_GT(changed, 2 * (b.y2 - b.y1));
}

TEST_F(GlControlPanelTest, GlyphInksItsWidth) {
  draw();
  GUIText text("W");
  text.setWidthScale(2);
  text.setHeightScale(2);
  text.print(100, 120);
  const int width = FontsManager::getCharWidth('W', 0);
  ASSERT_EQ(width, 13);
  std::vector<unsigned char> rows = readWindow();
  int first = kWidth, last = -1;
  for (int y = 120; y < 120 + 32; ++y)
    for (int x = 90; x < 160; ++x)
      if (rows[(static_cast<size_t>(y) * kWidth + x) * 3] > 60) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  ASSERT_GE(last, first);
  // The advance holds one empty column after the glyph.
  EXPECT_NEAR(last - first + 1, (width - 1) * 2, 2);
  EXPECT_NEAR(first, 100, 2);
}

}  // namespace
