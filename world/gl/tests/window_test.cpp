// The real jozz_world window on the test's display, driven as a user
// drives it: keys and clicks through xdotool, screenshots through
// ImageMagick's import, the world file written by "s" or at the end.
#include <gtest/gtest.h>
#include <math.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/textures_manager.h"
#include "world/gl/tests/window_driver.h"
#include "world/objects/jozz.h"
#include "world/program/options.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/tests/value_text.h"
#include "world/window/tests/null_host.h"
#include "world/window/world_window.h"

namespace {

using windowdrive::JozzWindow;
using windowdrive::Shot;

const std::string kSource = KAVRA_SOURCE_DIR;
const int kWidth = 850, kHeight = 690, kBand = 86;
const int kBandTop = kHeight - kBand;  // 604

// A small flat world (3 x 3 has no ramps) whose creature, mushroom and pool
// stand on three cells of their own, paused so that nothing moves.
const std::vector<std::string> kFlatWorld = {"-terrainDimension", "3", "-randomSeed", "4",
                                             "-pause"};

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The world a command line makes, built here without a window; creature
// ids from 0 as in the program.
std::unique_ptr<World> worldOf(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"jozz_world"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.action, CommandLine::RUN) << line.error;
  std::unique_ptr<World> w(new World(line.options));
  Jozz::nextId = 0;
  std::string error;
  EXPECT_TRUE(initWorld(*w, &error)) << error;
  return w;
}

std::string worldFileOf(const World& w, const TempDir& dir, const char* name) {
  EXPECT_TRUE(saveWorld(w, dir.file(name).c_str()));
  return readWholeFile(dir.file(name));
}

// Where the terrain view of an 850 x 690 window in both-panes mode shows the
// world point p (x, y from the top), by the camera's own matrices and the
// view's turn of 20 degrees about (1, 0, 1).
void terrainPixel(World& w, const float p[3], int* x, int* y) {
  NullHost host;
  WorldWindow window(w, host);
  window.layoutPanes();
  const PaneRect& pane = window.panes[TERRAIN_VIEW];
  window.placeTerrainCamera(pane.aspect);
  // The turn: a rotation of 20 degrees about the unit axis (1, 0, 1) / sqrt 2.
  const double a = 20 * M_PI / 180, c = cos(a), s = sin(a), u = 1 / sqrt(2.0);
  const double r[3][3] = {{c + u * u * (1 - c), -u * s, u * u * (1 - c)},
                          {u * s, c, -u * s},
                          {u * u * (1 - c), u * s, c + u * u * (1 - c)}};
  double q[4] = {0, 0, 0, 1};
  for (int i = 0; i < 3; i++) q[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
  double eye[4], clip[4];
  const float* v = window.camera.view;
  const float* m = window.camera.projection;
  for (int i = 0; i < 4; i++) eye[i] = v[i] * q[0] + v[4 + i] * q[1] + v[8 + i] * q[2] + v[12 + i];
  for (int i = 0; i < 4; i++) {
    clip[i] = m[i] * eye[0] + m[4 + i] * eye[1] + m[8 + i] * eye[2] + m[12 + i] * eye[3];
  }
  *x = static_cast<int>(pane.x + (clip[0] / clip[3] + 1) / 2 * pane.width);
  *y = kHeight - static_cast<int>(pane.y + (clip[1] / clip[3] + 1) / 2 * pane.height);
}

// The centre of a control panel widget in the window: the shipped layout
// laid out for the control pane of 425 x 86.
void widgetCentre(const char* callback, int* x, int* y) {
  FakeGpuTextures gpu;
  MediaPathManager::dataPaths.clear();
  MediaPathManager::registerDataPath(kSource + "/resource/GUI/");
  GUIFrame frame;
  ASSERT_TRUE(frame.loadFromFile("JozzGUILayout.xml"));
  frame.setDimensions(kWidth / 2, kBand);
  frame.markForUpdate(true);
  frame.settle();
  GUIRectangle* widget = frame.findByCallbackString(callback);
  ASSERT_NE(widget, nullptr);
  const Int2 c = widget->getCenter();
  *x = c.x;
  *y = kBandTop + c.y;
  FontsManager::clearFonts();
  frame.clearChildren();
  TexturesManager::flushAllTextures();
}

// The world file's selected creature: the first line after the creature
// records (the tail holds 10 + 15 per creature + 14 per mushroom + 13 per
// pool lines).
int selectedIn(const std::string& file, int jozzes, int mushrooms, int pools) {
  const std::vector<std::string> lines = textLines(file);
  const size_t tail = 10 + 15 * jozzes + 14 * mushrooms + 13 * pools;
  return lines.size() < tail ? -2 : atoi(lines[lines.size() - tail].c_str());
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = JozzWindow::missingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    window.reset(new JozzWindow(dir.path()));
  }
  void TearDown() override {
    if (window && HasFailure()) {
      window->keepScreenshot();
      printf("standard error of jozz_world:\n%s\n", window->errors().c_str());
    }
    window.reset();
  }
  // Starts the program and waits for its first frame.
  void open(const std::vector<std::string>& args, const std::string& home = kSource) {
    window->start(args, home);
    ASSERT_TRUE(window->waitForWindow()) << window->errors();
  }
  // "s", then the world file it wrote.
  std::string saveKey() {
    remove(dir.file("jozz.world").c_str());
    window->key("s");
    return window->fileWhenWritten("jozz.world");
  }
  std::vector<std::string> tailOf(const std::string& file, size_t n) {
    const std::vector<std::string> lines = textLines(file);
    return std::vector<std::string>(lines.end() - std::min(n, lines.size()), lines.end());
  }
  void quit(int status = 0) {
    window->key("q");
    EXPECT_EQ(window->waitForExit(), status) << window->errors();
  }

  TempDir dir;
  std::unique_ptr<JozzWindow> window;
};

TEST_F(WindowTest, OpensJozzWorldWithItsPanes) {
  open(kFlatWorld);
  EXPECT_NE(window->geometry().find("Geometry: 850x690"), std::string::npos) << window->geometry();
  const Shot& shot = window->shot;
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  // The white frame: the views' divide at x = 424..425 down to the band, the
  // band's top edge at y = 603..604 across, the band's divide below it.
  for (int x : {424, 425}) {
    EXPECT_TRUE(shot.is(x, 300, 255, 255, 255)) << x;
    EXPECT_TRUE(shot.is(x, 650, 255, 255, 255)) << x;
  }
  for (int y : {kBandTop - 1, kBandTop}) {
    EXPECT_TRUE(shot.is(200, y, 255, 255, 255)) << y;
    EXPECT_TRUE(shot.is(700, y, 255, 255, 255)) << y;
  }
  EXPECT_FALSE(shot.is(200, kBandTop + 2, 255, 255, 255));
  EXPECT_FALSE(shot.is(200, kBandTop - 3, 255, 255, 255));
  // The mushroom's yellow and the pool's blue in the terrain view.
  EXPECT_GT(shot.count(0, 0, 424, kBandTop, windowdrive::yellow), 5);
  EXPECT_GT(shot.count(0, 0, 424, kBandTop, windowdrive::blue), 50);
  quit();
}

TEST_F(WindowTest, HelpReplacesTheViewsUntilTheSpaceBar) {
  open(kFlatWorld);
  window->key("h");
  ASSERT_TRUE(window->screenshotWhen([](const Shot& s) {
    return s.count(0, 0, 424, kBandTop, windowdrive::blue) == 0;
  }));
  // Lines of white text in both help panes, the divide between them.
  EXPECT_GT(window->shot.count(0, 20, 420, kBandTop, windowdrive::white), 1500);
  EXPECT_GT(window->shot.count(430, 20, kWidth, kBandTop, windowdrive::white), 3000);
  EXPECT_TRUE(window->shot.is(424, 300, 255, 255, 255));
  window->key("w");  // ignored in the help
  window->key("space");
  ASSERT_TRUE(window->screenshotWhen([](const Shot& s) {
    return s.count(0, 0, 424, kBandTop, windowdrive::blue) > 50;
  }));
  EXPECT_EQ(tailOf(saveKey(), 1), std::vector<std::string>{"0"});  // not wireframe
  quit();
}

TEST_F(WindowTest, KeysAndClicksChangeWhatTheWorldFileRecords) {
  open(kFlatWorld);
  // Window width, height, pane mode, camera x, y, z, run state, run flag,
  // wireframe.
  const std::vector<std::string> before = tailOf(saveKey(), 9);
  EXPECT_EQ(before, (std::vector<std::string>{"850", "690", "2", "0.075000", "0.500000",
                                              "0.075000", "1", "1", "0"}));
  window->key("w Right Right Page_Up Down");
  window->click(600, 300);  // the eye view: shown alone
  std::vector<std::string> after = tailOf(saveKey(), 9);
  EXPECT_EQ(after, (std::vector<std::string>{"850", "690", "0", "0.095000", "0.510000",
                                             "0.085000", "1", "1", "1"}));
  window->click(300, 300);  // the eye view again: both views
  window->click(20, 40);    // bare ground in the terrain view: the terrain alone
  window->waitFor([&] { return tailOf(saveKey(), 7)[0] == "1"; });
  EXPECT_EQ(tailOf(saveKey(), 7)[0], "1");
  window->click(20, 40);  // and back to both
  window->waitFor([&] { return tailOf(saveKey(), 7)[0] == "2"; });
  EXPECT_EQ(tailOf(saveKey(), 7)[0], "2");
  quit();
}

TEST_F(WindowTest, PickingSelectsAndDeselectsACreature) {
  const std::vector<std::string> args = {"-terrainDimension", "4", "-randomSeed", "6",
                                         "-numJozzes", "2", "-pause"};
  std::unique_ptr<World> w = worldOf(args);
  float p[3];
  w->jozzes[1]->getPosition(p);
  p[1] += 0.006f;
  int x, y;
  terrainPixel(*w, p, &x, &y);
  open(args);
  EXPECT_EQ(selectedIn(saveKey(), 2, 1, 1), 0);
  window->click(x, y);
  window->waitFor([&] { return selectedIn(saveKey(), 2, 1, 1) == 1; });
  EXPECT_EQ(selectedIn(saveKey(), 2, 1, 1), 1);
  window->click(x, y);
  window->waitFor([&] { return selectedIn(saveKey(), 2, 1, 1) == -1; });
  const std::string file = saveKey();
  EXPECT_EQ(selectedIn(file, 2, 1, 1), -1);
  EXPECT_EQ(tailOf(file, 7)[0], "2");  // clicking a creature keeps both views
  quit();
}

TEST_F(WindowTest, PrintKeysWriteTheSelectedBrain) {
  open(kFlatWorld);
  window->key("r p g");
  ASSERT_TRUE(window->waitFor([&] {
    return window->output().find("Jozz brain network graph:\n") != std::string::npos;
  }));
  const std::string out = window->output();
  EXPECT_EQ(out.find("Jozz response potentials:\nWAIT = "), 0u);
  EXPECT_NE(out.find("\nDRINK = "), std::string::npos);
  EXPECT_NE(out.find("Jozz brain:\n"), std::string::npos);
  EXPECT_NE(out.find("digraph"), std::string::npos);
  quit();
}

TEST_F(WindowTest, QuitAndExitSaveTheWorldAndEndWithZero) {
  std::unique_ptr<World> w = worldOf(kFlatWorld);
  stepPaused(*w);  // what the paused window does
  const std::string expected = worldFileOf(*w, dir, "expected.world");
  open(plus(kFlatWorld, {"-save", "quit.world"}));
  quit(0);
  EXPECT_EQ(readWholeFile(dir.file("quit.world")), expected);

  int x, y;
  widgetCentre("exit", &x, &y);
  open(plus(kFlatWorld, {"-save", "exit.world"}));
  window->click(x, y);
  EXPECT_EQ(window->waitForExit(), 0) << window->errors();
  EXPECT_EQ(readWholeFile(dir.file("exit.world")), expected);
}

TEST_F(WindowTest, CyclesInAWindowEndWithTheBatchRunsWorldFile) {
  const std::vector<std::string> args = {"-randomSeed", "9", "-numJozzes", "2", "-cycles", "40"};
  open(plus(args, {"-save", "window.world"}));
  EXPECT_EQ(window->waitForExit(), 0) << window->errors();
  const ProgramRun batch =
      runProgram(JOZZ_WORLD_PATH, plus(args, {"-noGraphics", "-save", dir.file("batch.world")}));
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::string windowFile = readWholeFile(dir.file("window.world"));
  EXPECT_FALSE(windowFile.empty());
  EXPECT_EQ(windowFile, readWholeFile(dir.file("batch.world")));
}

TEST_F(WindowTest, PausedTheWorldTakesNoStepAndStepRunsOne) {
  const std::vector<std::string> args = {"-randomSeed", "9", "-cycles", "50", "-pause"};
  std::unique_ptr<World> w = worldOf(args);
  w->pause = false;
  w->cycles = 1;
  runWorld(*w);
  stepPaused(*w);  // the step's move, carried out while paused again
  const std::string oneStep = worldFileOf(*w, dir, "one.world");

  open(plus(args, {"-save", "out.world"}));
  const std::string paused = saveKey();
  usleep(300000);
  EXPECT_EQ(saveKey(), paused);
  int x, y;
  widgetCentre("step", &x, &y);
  window->click(x, y);
  window->waitFor([&] { return saveKey() != paused; });
  usleep(300000);
  quit();
  EXPECT_EQ(readWholeFile(dir.file("out.world")), oneStep);
}

TEST_F(WindowTest, TheWorldPausesOnceAfterTraining) {
  // Forced training on the smallest T-maze: five steps a trial.
  const std::vector<std::string> args = {"-TmazeTerrain", "-numPools", "0", "-terrainDimension",
                                         "5", "-numTrainingTrials", "2", "-forcedResponseTrain",
                                         "-randomSeed", "3"};
  std::unique_ptr<World> w = worldOf(plus(args, {"-noGraphics", "-cycles", "100"}));
  runWorld(*w);
  ASSERT_EQ(w->cycle, 10);
  stepPaused(*w);
  w->graphics = true;
  const std::string trained = worldFileOf(*w, dir, "trained.world");

  open(args);
  ASSERT_TRUE(window->waitFor([&] { return saveKey() == trained; }));
  usleep(300000);
  EXPECT_EQ(saveKey(), trained);  // paused
  int x, y;
  widgetCentre("pause", &x, &y);
  window->click(x, y);  // unticked: the world runs on, without training
  EXPECT_TRUE(window->waitFor([&] { return saveKey() != trained; }));
  quit();
}

// Damaged or missing resources of the window.
class ResourceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    home = dir.path() + "/home";
    ASSERT_EQ(system(("mkdir -p '" + home + "' && cp -r '" + kSource + "/resource' '" + home + "/'")
                         .c_str()),
              0);
  }
  void write(const std::string& name, const std::string& text) {
    FILE* fp = fopen((home + "/resource/" + name).c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    fputs(text.c_str(), fp);
    fclose(fp);
  }
  std::string home;
};

TEST_F(ResourceTest, ABrokenControlPanelIsReportedAndTheWindowWorksOn) {
  const std::string gui = "GUI/";
  const struct {
    const char* file;  // removed, or replaced by `text`
    const char* text;
    const char* message;
  } cases[] = {
      {"JozzGUILayout.xml", nullptr, "Failed to locate the XML GUI file"},
      {"JozzGUILayout.xml", "<Panel><Button", "Invalid XML GUI description file"},
      {"font16.png", nullptr, "Can't load font file"},
      {"skin.png", "not a picture", "Could not load Texture2D file at -> skin.png"},
      {"JozzGUILayout.xml",
       "<Panel callbackString='GUI MAIN PANEL'><Button callbackString='exit'/></Panel>",
       "The control panel has no \"manual\" check box; it is left out"},
      {"JozzGUILayout.xml",
       "<Panel callbackString='GUI MAIN PANEL'><CheckBox callbackString='manual'/></Panel>",
       "The control panel has no \"pause\" check box; it is left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();  // a fresh copy of the resources
    if (c.text == nullptr) {
      ASSERT_EQ(remove((home + "/resource/" + gui + c.file).c_str()), 0);
    } else {
      write(gui + c.file, c.text);
    }
    open(kFlatWorld, home);
    EXPECT_NE(window->errors().find(c.message), std::string::npos) << window->errors();
    EXPECT_GT(window->shot.count(0, 0, 424, kBandTop, windowdrive::blue), 50);
    window->key("w");
    EXPECT_EQ(tailOf(saveKey(), 1), std::vector<std::string>{"1"});
    quit();
  }
}

TEST_F(ResourceTest, MissingLetterPictures) {
  // Any picture but the first ends the program before the window shows.
  remove((home + "/resource/images/K.bmp").c_str());
  window->start(kFlatWorld, home);
  EXPECT_EQ(window->waitForExit(), 1);
  EXPECT_EQ(window->errors(), "Cannot load texture for " + home + "/resource/images/K.bmp\n");
  // Without the first one the window opens, its blocks untextured.
  ASSERT_EQ(system(("cp '" + kSource + "/resource/images/K.bmp' '" + home + "/resource/images/'")
                       .c_str()),
            0);
  remove((home + "/resource/images/A.bmp").c_str());
  open(kFlatWorld, home);
  EXPECT_EQ(window->errors(), "Cannot load texture for " + home + "/resource/images/A.bmp\n");
  quit();
}

// The panel's colours: its fill and border, and the buttons', all bluer
// than they are red; the texts and the frame are white, the rest black.
bool panelColour(const unsigned char* c) { return c[2] > 40 && c[2] > c[0] + 20; }

// At sizes from the default down to 560 x 420 and up to one that nearly
// fills the screen, with a cycle count shown: the panel lies in the control
// pane, clear of the rows and columns of the frame rate (up to 12
// characters, "FPS: 9999.99") and of the cycle count (up to 15,
// "Cycle=1000/1000"), and its bottom edge shows above the window's.
TEST_F(WindowTest, TheControlPanelKeepsToItsPaneAndClearOfTheTexts) {
  open(plus(kFlatWorld, {"-cycles", "1000"}));
  const int fpsRight = 5 + 9 * 12, cyclesRight = 5 + 9 * 15;
  const struct {
    int width, height;
  } sizes[] = {{850, 690}, {700, 500}, {560, 420}, {1000, 750}};
  for (const auto& size : sizes) {
    const int width = size.width, height = size.height, top = height - height / 8;
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    window->resize(width, height);
    ASSERT_TRUE(window->screenshotWhen([&](const Shot& s) {
      return s.width == width && s.height == height && windowdrive::white(s.at(10, top)) &&
             s.count(0, top + 1, width / 2, height, panelColour) > 500;
    }));
    const Shot& shot = window->shot;
    // The texts: white in their rows at the pane's left, no panel there.
    EXPECT_GT(shot.count(5, top + 3, fpsRight, top + 19, windowdrive::white), 60);           // "FPS: ..."
    EXPECT_GT(shot.count(5, height - 22, cyclesRight, height - 5, windowdrive::white), 60);  // "Cycle=0/1000"
    EXPECT_EQ(shot.count(0, top + 1, fpsRight + 1, top + 20, panelColour), 0);
    EXPECT_EQ(shot.count(0, height - 23, cyclesRight + 1, height - 5, panelColour), 0);
    // The panel: in the pane, its lowest row of border above the window's bottom.
    EXPECT_EQ(shot.count(width / 2 - 1, top + 1, width, height, panelColour), 0);
    EXPECT_EQ(shot.count(0, height - 2, width / 2, height, panelColour), 0);
  }
  quit();
}

TEST_F(WindowTest, ATinyWindowAndManyCreaturesDoNoHarm) {
  open({"-terrainDimension", "20", "-numJozzes", "300", "-randomSeed", "2", "-pause"});
  window->resize(1, 1);
  usleep(300000);
  window->resize(kWidth, kHeight);
  ASSERT_TRUE(window->screenshotWhen([](const Shot& s) {
    return s.width == kWidth && s.height == kHeight && windowdrive::white(s.at(10, kBandTop));
  }));
  // Clicks all over the terrain view pick among the creatures.
  for (int k = 0; k < 8; k++) window->click(60 + 40 * k, 100 + 50 * k);
  window->click(600, 300);
  quit();
}

TEST_F(WindowTest, AClickOnMoreCreaturesThanThePickBufferHoldsSelectsNone) {
  // 300 creatures stacked on the cell nearest the terrain's centre, as a
  // world file may have them: a click there makes a hit record of 4 words
  // for each, more than the pick buffer's 1024.
  std::unique_ptr<World> w =
      worldOf({"-terrainDimension", "20", "-numJozzes", "300", "-randomSeed", "2"});
  size_t centre = 0;
  float best = 1e9f;
  for (size_t k = 0; k < w->jozzes.size(); k++) {
    float p[3];
    w->jozzes[k]->getPosition(p);
    const float d = fabsf(p[0] - 0.5f) + fabsf(p[2] - 0.5f);
    if (d < best) {
      best = d;
      centre = k;
    }
  }
  for (size_t k = 0; k < w->jozzes.size(); k++) {
    w->jozzes[k]->pose = w->jozzes[centre]->pose;
    w->states[k] = w->states[centre];
  }
  worldFileOf(*w, dir, "stacked.world");
  float p[3];
  w->jozzes[0]->getPosition(p);
  p[1] += 0.006f;
  int x, y;
  terrainPixel(*w, p, &x, &y);
  ASSERT_TRUE(x > 0 && x < kWidth / 2 && y > 0 && y < kBandTop) << x << "," << y;

  open({"-load", dir.file("stacked.world"), "-pause"});
  window->click(x, y);
  // No creature is picked, so the click on the terrain view shows it alone.
  window->waitFor([&] { return tailOf(saveKey(), 7)[0] == "1"; });
  const std::string file = saveKey();
  EXPECT_EQ(tailOf(file, 7)[0], "1");
  EXPECT_EQ(selectedIn(file, 300, 1, 1), 0);
  quit();
}

TEST_F(WindowTest, ADamagedWorldFileEndsBeforeTheWindow) {
  FILE* fp = fopen(dir.file("bad.world").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  fputs("1\n1\n1\n7\n", fp);
  fclose(fp);
  window->start({"-load", "bad.world"}, kSource);
  EXPECT_EQ(window->waitForExit(), 1);
  EXPECT_EQ(window->errors(), "Cannot load from file bad.world\n");
}

}  // namespace
