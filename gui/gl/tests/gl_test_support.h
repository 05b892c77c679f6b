// Support for tests that draw with OpenGL: a GLUT window on the display the
// test runs on, GL's texture calls installed for Texture, the extension layer
// initialised, and a screenshot of the window saved when a test fails.
//
// Register such tests with kavra_tests(... XVFB ...): CTest then runs each on
// a private Xvfb display with Mesa's software renderer (label "xvfb"; see
// scripts/xvfb-run-test.sh). Derive the fixture from GlTest:
//
//   class MyPixelTest : public gltest::GlTest {};
//   TEST_F(MyPixelTest, FillsTheQuad) { ...draw...; EXPECT_EQ(pixel(10, 20)[0], 255); }
//
// The window is kWidth x kHeight with a y-down pixel projection
// (glOrtho(0, W, H, 0, -1, 1)), the toolkit's own coordinates. Screenshots of
// failed tests go to $KAVRA_TEST_ARTIFACTS/<suite>.<test>.png (the build
// folder's test-artifacts/ under CTest, else /tmp), and savePicture keeps a
// picture there on purpose. Without a display the tests skip.
#ifndef KAVRA_GUI_GL_TESTS_GL_TEST_SUPPORT_H_
#define KAVRA_GUI_GL_TESTS_GL_TEST_SUPPORT_H_

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl/gl_extensions.h"
#include "gui/gl/gl_gpu_textures.h"

namespace gltest {

// Writes rows (top row first) of 8-bit samples as a PNG; 1 to 4 components.
inline bool writePng(const std::string& path, int width, int height, int components,
                     const unsigned char* pixels) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = components == 1   ? PNG_FORMAT_GRAY
                 : components == 2 ? PNG_FORMAT_GA
                 : components == 3 ? PNG_FORMAT_RGB
                                   : PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

class GlTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

 protected:
  static void SetUpTestSuite() {
    if (!getenv("DISPLAY")) return;
    static bool created = false;
    if (!created) {
      int argc = 1;
      char name[] = "gl_test";
      char* argv[] = {name, nullptr};
      glutInit(&argc, argv);
      glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
      glutInitWindowSize(kWidth, kHeight);
      glutCreateWindow("gl_test");
      glutDisplayFunc([] {});
      created = true;
    }
    glext::init();
    setGpuTextures(&GlGpuTextures::instance());
  }

  void SetUp() override {
    if (!getenv("DISPLAY"))
      GTEST_SKIP() << "no X display: run under scripts/xvfb-run-test.sh (ctest -L xvfb does)";
    ASSERT_TRUE(glext::isReady()) << "GLEW could not load the GL entry points";
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void TearDown() override {
    if (HasFailure() && getenv("DISPLAY")) saveScreenshot();
    setGpuTextures(&GlGpuTextures::instance());
  }

  // The back buffer as RGB bytes, top row first.
  static std::vector<unsigned char> readWindow() {
    glFinish();
    std::vector<unsigned char> bottomUp(size_t(kWidth) * kHeight * 3), rows(bottomUp.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < kHeight; ++y)
      std::copy(bottomUp.begin() + size_t(kHeight - 1 - y) * kWidth * 3,
                bottomUp.begin() + size_t(kHeight - y) * kWidth * 3,
                rows.begin() + size_t(y) * kWidth * 3);
    return rows;
  }

  // The colour of window pixel (x, y), y counted down from the top.
  static std::vector<unsigned char> pixel(int x, int y) {
    glFinish();
    std::vector<unsigned char> rgb(3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  }

  // Saves the window as <artefacts>/<name>.png; the file's path, or "" when
  // it could not be written.
  static std::string savePicture(const std::string& name) {
    const char* folder = getenv("KAVRA_TEST_ARTIFACTS");
    std::string dir = folder && *folder ? folder : "/tmp";
    mkdir(dir.c_str(), 0777);
    std::string file = dir + "/" + name + ".png";
    std::vector<unsigned char> rows = readWindow();
    return writePng(file, kWidth, kHeight, 3, rows.data()) ? file : "";
  }

  // Saves the window as <artefacts>/<suite>.<test>.png and says where.
  void saveScreenshot() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = savePicture(std::string(info->test_suite_name()) + "." + info->name());
    if (!file.empty()) printf("screenshot of the failure: %s\n", file.c_str());
  }
};

}  // namespace gltest

#endif  // KAVRA_GUI_GL_TESTS_GL_TEST_SUPPORT_H_
