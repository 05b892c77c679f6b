// The world's views drawn through real OpenGL (Mesa's software renderer
// under Xvfb) and read back: the terrain and its letters, ramps, mushrooms,
// pools, creatures and their highlight, wireframe, the eye view, picking,
// the panes' frame and text, and the letter pictures' failures.
#include <GL/glew.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "gtest/gtest.h"
#include "gui/gl/tests/gl_test_support.h"
#include "world/gl/pane_drawer.h"
#include "world/gl/world_views.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world_setup.h"
#include "world/tests/terrain_shapes.h"
#include "world/window/tests/null_host.h"

namespace {

const std::string kSource = KAVRA_SOURCE_DIR;

struct Rgb {
  int r, g, b;
};

// Pixels of one kind: their number and centre.
struct Blob {
  int count = 0;
  double x = 0, y = 0;
};

class GlWorldTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    gltest::GlTest::SetUp();
    if (IsSkipped()) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
  }

  // The window's pixels (top row first) that `is` accepts, within the
  // rectangle [x0, x1) x [y0, y1).
  template <typename Is>
  static Blob find(Is is, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
    const std::vector<unsigned char> rows = readWindow();
    Blob b;
    for (int y = std::max(y0, 0); y < std::min(y1, int(kHeight)); y++) {
      for (int x = std::max(x0, 0); x < std::min(x1, int(kWidth)); x++) {
        const unsigned char* c = &rows[(static_cast<size_t>(y) * kWidth + x) * 3];
        if (!is(Rgb{c[0], c[1], c[2]})) continue;
        b.count++;
        b.x += x;
        b.y += y;
      }
    }
    if (b.count > 0) {
      b.x /= b.count;
      b.y /= b.count;
    }
    return b;
  }
  static Rgb rgbAt(int x, int y) {
    const std::vector<unsigned char> c = pixel(x, y);
    return Rgb{c[0], c[1], c[2]};
  }
  // The block pictures' face colour.
  static bool face(Rgb c) {
    return abs(c.r - 228) < 12 && abs(c.g - 222) < 12 && abs(c.b - 200) < 12;
  }
  static bool yellow(Rgb c) { return c.r > 220 && c.g > 220 && c.b < 60; }
  static bool blue(Rgb c) { return c.r < 40 && c.g < 40 && c.b > 200; }
  static bool lit(Rgb c) { return c.r + c.g + c.b > 30; }
  static bool white(Rgb c) { return c.r > 250 && c.g > 250 && c.b > 250; }
  static bool black(Rgb c) { return c.r < 5 && c.g < 5 && c.b < 5; }

  // Window pixel (x, y from the top) of p under the current model-view
  // matrix, `projection` and the viewport of `pane`.
  static void project(const float p[3], const float projection[16], const PaneRect& pane,
                      double* x, double* y) {
    GLdouble model[16], proj[16], wx, wy, wz;
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++) {
      model[i] = m[i];
      proj[i] = projection[i];
    }
    const GLint viewport[4] = {pane.x, pane.y, pane.width, pane.height};
    ASSERT_TRUE(gluProject(p[0], p[1], p[2], model, proj, viewport, &wx, &wy, &wz));
    *x = wx;
    *y = kHeight - wy;
  }
};

// A 3 x 3 flat world (a terrain that small has no ramps) with one creature
// in the middle facing +z, the mushroom on cell (2, 0) and the pool on cell
// (0, 2), in the test window of 320 x 240 (band 30).
class ViewsTest : public GlWorldTest {
 protected:
  void SetUp() override {
    GlWorldTest::SetUp();
    if (IsSkipped()) return;
    setenv("KAVRA_HOME", kSource.c_str(), 1);
    WorldOptions o;
    o.terrainDimension = 3;
    o.randomSeed = 3;
    world.reset(new World(o));
    std::string error;
    ASSERT_TRUE(initWorld(*world, &error)) << error;
    world->jozzes[0]->setCell(1, 1, 0);
    world->mushrooms[0]->placeAtCell(2, 0);
    world->pools[0]->placeAtCell(0, 2);
    world->windowWidth = kWidth;
    world->windowHeight = kHeight;
    world->bandHeight = kHeight / 8;
    world->paneMode = TERRAIN_PANE;
    window.reset(new WorldWindow(*world, host));
    window->layoutPanes();
    views.reset(new WorldViews(*world));
    ASSERT_TRUE(views->loadTextures(&error)) << error;
    drawer.reset(new PaneDrawer(*window, *views));
  }
  void TearDown() override {
    drawer.reset();
    views.reset();
    window.reset();
    world.reset();
    GlWorldTest::TearDown();
  }

  void drawTerrain() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawer->drawTerrainPane();
  }
  // Where a world point shows in the terrain view, by GL's own transform:
  // the camera's view turned 20 degrees about (1, 0, 1).
  void terrainPixel(const float p[3], double* x, double* y) {
    window->placeTerrainCamera(window->panes[TERRAIN_VIEW].aspect);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(window->camera.view);
    glRotatef(20, 1, 0, 1);
    project(p, window->camera.projection, window->panes[TERRAIN_VIEW], x, y);
    glPopMatrix();
  }

  std::unique_ptr<World> world;
  NullHost host;
  std::unique_ptr<WorldWindow> window;
  std::unique_ptr<WorldViews> views;
  std::unique_ptr<PaneDrawer> drawer;
};

TEST_F(ViewsTest, TheTerrainViewShowsTheMushroomYellowAndThePoolBlue) {
  drawTerrain();
  const Blob mushroom = find(yellow), pool = find(blue);
  float m[3], p[3];
  world->mushrooms[0]->getPosition(m);
  world->pools[0]->getPosition(p);
  m[1] += Mushroom::kHeight * 0.8f;
  double mx, my, px, py;
  terrainPixel(m, &mx, &my);
  terrainPixel(p, &px, &py);
  EXPECT_GT(mushroom.count, 10);
  EXPECT_NEAR(mushroom.x, mx, 3);
  EXPECT_NEAR(mushroom.y, my, 3);
  EXPECT_GT(pool.count, 100);
  EXPECT_NEAR(pool.x, px, 3);
  EXPECT_NEAR(pool.y, py, 3);
  // Nothing is drawn in the band below the view.
  EXPECT_EQ(find(lit, 0, kHeight - kHeight / 8, kWidth, kHeight).count, 0);
}

TEST_F(ViewsTest, BlocksCarryTheirLetters) {
  drawTerrain();
  // The block pictures' face colour and their dark ink.
  const Blob faces = find(face);
  const Blob ink = find([](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 80 && c.b > 20; });
  EXPECT_GT(faces.count, 500);
  EXPECT_GT(ink.count, 100);
}

TEST_F(ViewsTest, WireframeDrawsOnlyEdges) {
  drawTerrain();
  const int filled = find(lit).count, faces = find(face).count;
  world->wireframe = true;
  drawTerrain();
  const int lines = find(lit).count;
  EXPECT_GT(lines, 100);
  EXPECT_LT(lines * 4, filled * 3);
  EXPECT_LT(find(face).count * 10, faces);  // no face is filled
  world->wireframe = false;
  drawTerrain();
  EXPECT_EQ(find(lit).count, filled);
}

TEST_F(ViewsTest, TheSelectedCreatureIsHighlightedInItsColour) {
  const Jozz& jozz = *world->jozzes[0];
  float beside[3];
  jozz.getPosition(beside);
  beside[0] += 0.019f;  // inside the sphere, beside the body
  beside[1] += 0.005f;
  double x, y;
  terrainPixel(beside, &x, &y);
  world->selectedJozz = -1;
  drawTerrain();
  const std::vector<unsigned char> plain = pixel(int(x), int(y));
  world->selectedJozz = 0;
  drawTerrain();
  const std::vector<unsigned char> tinted = pixel(int(x), int(y));
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(tinted[k], 0.5 * plain[k] + 0.5 * 255 * jozz.colour[k], 12) << k;
  }
}

TEST_F(ViewsTest, TheEyeViewLooksAheadFromTheCreature) {
  // The mushroom one cell ahead of the creature, which faces +z.
  world->mushrooms[0]->placeAtCell(1, 2);
  world->paneMode = JOZZ_PANE;
  world->selectedJozz = 0;
  window->layoutPanes();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawer->drawJozzPane();
  const Blob mushroom = find(yellow);
  float m[3];
  world->mushrooms[0]->getPosition(m);
  m[1] += Mushroom::kHeight * 0.5f;
  double mx, my;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(window->camera.view);
  project(m, window->camera.projection, window->panes[JOZZ_VIEW], &mx, &my);
  glPopMatrix();
  EXPECT_GT(mushroom.count, 200);  // close by: large
  EXPECT_NEAR(mushroom.x, kWidth / 2, 4);
  EXPECT_NEAR(mushroom.x, mx, 6);
  EXPECT_GT(mushroom.y, (kHeight - 30) / 2);  // below the eye
  // Without a selection the pane stays dark but for its title.
  world->selectedJozz = -1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawer->drawJozzPane();
  const Blob title = find(lit);
  EXPECT_GT(title.count, 20);
  EXPECT_LT(title.y, 16);
  EXPECT_LT(title.x, 30);
}

TEST_F(ViewsTest, PaneFrameAndTexts) {
  world->paneMode = BOTH_PANES;
  window->layoutPanes();
  ASSERT_TRUE(drawer->display());
  // White lines two pixels wide: the views' divide at x = 160 and the band's
  // top edge at y = 210 (from the top).
  const std::vector<unsigned char> full = {255, 255, 255};
  EXPECT_EQ(pixel(159, 100), full);
  EXPECT_EQ(pixel(160, 100), full);
  EXPECT_EQ(pixel(30, 209), full);
  EXPECT_EQ(pixel(30, 210), full);
  EXPECT_EQ(pixel(300, 210), full);
  EXPECT_EQ(pixel(160, 225), full);
  EXPECT_NE(pixel(30, 212), full);
  // The status pane's white text.
  EXPECT_GT(find(white, 161, 212, kWidth, kHeight).count, 200);
  // The control pane's frame rate.
  EXPECT_GT(find(white, 0, 212, 100, 228).count, 30);
}

TEST_F(ViewsTest, TextStaysInItsPane) {
  // The band of a window 80 pixels high: 10 pixels, where the status
  // pane's first lines start but cannot end.
  world->paneMode = BOTH_PANES;
  world->selectedJozz = -1;
  world->bandHeight = 10;
  window->layoutPanes();
  ASSERT_TRUE(drawer->display());
  // Nothing white in the eye view's lowest rows, above the band's edge at
  // y = 229..230.
  EXPECT_EQ(find(white, 162, 200, kWidth, 228).count, 0);
  EXPECT_EQ(find(white, 0, 200, 158, 228).count, 0);
  EXPECT_EQ(pixel(100, 230), (std::vector<unsigned char>{255, 255, 255}));
}

TEST_F(ViewsTest, AWindowOfNothingDrawsNothing) {
  // What a resize to 0 x 0 leaves: one pixel high, every pane empty.
  window->reshape(0, 0);
  ASSERT_EQ(world->windowHeight, 1);
  for (const int mode : {BOTH_PANES, TERRAIN_PANE, JOZZ_PANE}) {
    for (const int state : {RUN, HELP}) {
      SCOPED_TRACE(testing::Message() << mode << " " << state);
      world->paneMode = mode;
      world->runState = state;
      window->layoutPanes();
      glClearColor(0, 0, 0, 1);
      ASSERT_TRUE(drawer->display());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      // Nothing beyond the corner where the frame's wide lines at x = 0
      // may touch.
      EXPECT_EQ(find(lit).count, find(lit, 0, kHeight - 2, 2, kHeight).count);
    }
  }
}

TEST_F(ViewsTest, HelpPanesInsteadOfTheViews) {
  world->paneMode = BOTH_PANES;
  world->runState = HELP;
  window->layoutPanes();
  ASSERT_TRUE(drawer->display());
  EXPECT_EQ(find(yellow).count, 0);
  EXPECT_EQ(find(blue).count, 0);
  // Lines of text down both panes.
  const Blob left = find(white, 0, 0, 158, 208), right = find(white, 162, 0, kWidth, 208);
  EXPECT_GT(left.count, 500);
  EXPECT_GT(right.count, 500);
}

TEST_F(ViewsTest, PickingNamesTheCreatureUnderTheClick) {
  world->paneMode = BOTH_PANES;
  world->selectedJozz = -1;
  window->layoutPanes();
  float at[3];
  world->jozzes[0]->getPosition(at);
  at[1] += 0.006f;
  double x, y;
  terrainPixel(at, &x, &y);
  // A click on the creature selects it and keeps both views.
  window->mouse(kLeftButton, kButtonDown, int(x), int(y));
  ASSERT_TRUE(window->picking);
  EXPECT_FALSE(drawer->display());
  EXPECT_FALSE(window->picking);
  EXPECT_EQ(world->selectedJozz, 0);
  EXPECT_EQ(world->paneMode, BOTH_PANES);
  // A second one deselects it; one on bare ground switches the view.
  window->mouse(kLeftButton, kButtonDown, int(x), int(y));
  drawer->display();
  EXPECT_EQ(world->selectedJozz, -1);
  window->mouse(kLeftButton, kButtonDown, 20, 40);
  drawer->display();
  EXPECT_EQ(world->selectedJozz, -1);
  EXPECT_EQ(world->paneMode, TERRAIN_PANE);
  // A pick left pending when the terrain view went away ends with nothing.
  window->mouse(kLeftButton, kButtonDown, int(x), int(y));
  world->paneMode = JOZZ_PANE;
  EXPECT_FALSE(drawer->display());
  EXPECT_FALSE(window->picking);
  EXPECT_EQ(world->selectedJozz, -1);
  EXPECT_EQ(world->paneMode, BOTH_PANES);
}

// A ramp's slope seen from above: black chevrons on white, not tinted by
// the letter texture bound last.
TEST_F(GlWorldTest, RampSlopeIsBlackAndWhite) {
  setenv("KAVRA_HOME", kSource.c_str(), 1);
  std::unique_ptr<Terrain> terrain = flatTerrain(4, 3);
  shapeTerrain(*terrain, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}, 1, 1, 2, 1);
  ASSERT_EQ(terrain->cells[2][1].kind, RAMP);
  TerrainView view(*terrain);
  std::string error;
  ASSERT_TRUE(view.loadTextures(&error)) << error;
  Camera camera;
  camera.setPerspective(60, float(kWidth) / kHeight, 0.01f, 10);
  const float above[3] = {0.1f, 0.35f, 0.075f};
  camera.setPosition(above);
  camera.setPitch(-90);
  camera.setRoll(180);
  camera.placeAtPose();
  glViewport(0, 0, kWidth, kHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  loadProjection(camera);
  loadView(camera);
  view.draw();
  // The slope covers x from 0.05 to 0.15 and z from 0.05 to 0.1.
  const PaneRect whole = [] {
    PaneRect r;
    r.set(0, 0, kWidth, kHeight);
    return r;
  }();
  double x0, y0, x1, y1;
  const float low[3] = {0.055f, 0.05f, 0.055f}, high[3] = {0.145f, 0.1f, 0.095f};
  project(low, camera.projection, whole, &x0, &y0);
  project(high, camera.projection, whole, &x1, &y1);
  const int left = int(std::min(x0, x1)), right = int(std::max(x0, x1));
  const int top = int(std::min(y0, y1)), bottom = int(std::max(y0, y1));
  ASSERT_GT(right - left, 40);
  EXPECT_GT(find(white, left, top, right, bottom).count, 300);
  EXPECT_GT(find(black, left, top, right, bottom).count, 300);
}

// Letter pictures that are missing or damaged.
class LetterPicturesTest : public GlWorldTest {
 protected:
  void SetUp() override {
    GlWorldTest::SetUp();
    if (IsSkipped()) return;
    images = home.path() + "/resource/images/";
    ASSERT_EQ(system(("mkdir -p '" + images + "' && cp '" + kSource + "'/resource/images/*.bmp '" +
                      images + "'")
                         .c_str()),
              0);
    setenv("KAVRA_HOME", home.path().c_str(), 1);
    terrain = flatTerrain(2, 2);
  }
  void TearDown() override {
    setenv("KAVRA_HOME", kSource.c_str(), 1);
    GlWorldTest::TearDown();
  }
  TempDir home;
  std::string images;
  std::unique_ptr<Terrain> terrain;
};

TEST_F(LetterPicturesTest, AllPresentLoadAll) {
  TerrainView view(*terrain);
  std::string error;
  ASSERT_TRUE(view.loadTextures(&error)) << error;
  for (int k = 0; k < TerrainView::kTextureCount; k++) EXPECT_NE(view.texture(k), 0u) << k;
}

TEST_F(LetterPicturesTest, OnlyTheFirstMayFail) {
  ASSERT_EQ(remove((images + "A.bmp").c_str()), 0);
  TerrainView view(*terrain);
  std::string error;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(view.loadTextures(&error));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot load texture for " + images + "A.bmp\n");
  EXPECT_EQ(view.texture(0), 0u);  // drawn untextured
  EXPECT_NE(view.texture(1), 0u);
  view.draw();
}

TEST_F(LetterPicturesTest, AnyOtherEndsTheLoading) {
  const char* const broken[] = {"B.bmp", "gray.bmp"};
  for (const char* name : broken) {
    SCOPED_TRACE(name);
    // Missing, then damaged (the header of a BMP, then nothing).
    for (int damaged = 0; damaged < 2; damaged++) {
      remove((images + name).c_str());
      if (damaged) {
        FILE* fp = fopen((images + name).c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        fputs("BM\x36\x30", fp);
        fclose(fp);
      }
      TerrainView view(*terrain);
      std::string error;
      EXPECT_FALSE(view.loadTextures(&error));
      EXPECT_EQ(error, "Cannot load texture for " + images + name + "\n");
    }
    const std::string restore =
        "cp '" + kSource + "'/resource/images/" + name + " '" + images + "'";
    ASSERT_EQ(system(restore.c_str()), 0);
  }
}

}  // namespace
