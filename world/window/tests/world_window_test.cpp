// The window's answers to keys, special keys, the mouse, picks, resizes and
// idle calls, over a real world and the shipped control panel.
#include "world/window/world_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "common/tests/temp_dir.h"
#include "gui/gui_check_box.h"
#include "world/objects/jozz.h"
#include "world/simulation/world_step.h"
#include "world/tests/run_program.h"
#include "world/tests/value_text.h"
#include "world/window/tests/window_test_support.h"

namespace {

using windowtest::WindowTest;
using windowtest::windowOptions;

// The world file's lines.
std::vector<std::string> worldFileLines(const World& w, const std::string& path) {
  EXPECT_TRUE(saveWorld(w, path.c_str()));
  return textLines(readWholeFile(path));
}

TEST_F(WindowTest, StartPutsTheTerrainCameraAndAsksForTheWindowSize) {
  EXPECT_EQ(host.requestedWidth, 850);
  EXPECT_EQ(host.requestedHeight, 690);
  float p[3], f[3];
  window.camera.getPosition(p);
  EXPECT_FLOAT_EQ(p[0], 6 * 0.05f / 2);
  EXPECT_FLOAT_EQ(p[1], 0.5f);
  window.camera.getForward(f);
  EXPECT_NEAR(f[1], -1, 1e-5);
  ASSERT_NE(window.panel.manualBox(), nullptr);
  EXPECT_FALSE(window.panel.manualBox()->isChecked());
  EXPECT_FALSE(window.panel.pauseBox()->isChecked());
  EXPECT_EQ(window.panel.manualBox()->getAlphaFadeScale(), 1000);
}

TEST_F(WindowTest, ReshapeLaysThePanesOutAgain) {
  // The first resize asked for the size once more; later ones do not.
  EXPECT_EQ(host.sizeRequests, 2);
  const int before = host.redisplays;
  window.reshape(640, 480);
  EXPECT_EQ(host.sizeRequests, 2);
  EXPECT_EQ(host.redisplays, before + 1);
  EXPECT_EQ(world.windowWidth, 640);
  EXPECT_EQ(world.windowHeight, 480);
  EXPECT_EQ(world.bandHeight, 60);
  EXPECT_EQ(window.panes[JOZZ_VIEW].x, 320);
  EXPECT_EQ(window.panes[CONTROL_PANE].height, 60);
  EXPECT_FLOAT_EQ(window.panel.frame()->getDimensions().x, 320);
  EXPECT_FLOAT_EQ(window.panel.frame()->getDimensions().y, 60);
  // A window of 0 x 0: one pixel high, panes of nothing, no division by 0.
  window.reshape(0, 0);
  EXPECT_EQ(world.windowWidth, 0);
  EXPECT_EQ(world.windowHeight, 1);
  EXPECT_EQ(world.bandHeight, 0);
  EXPECT_EQ(window.panes[TERRAIN_VIEW].width, 0);
  EXPECT_FLOAT_EQ(window.panes[TERRAIN_VIEW].aspect, 0);
  window.placeTerrainCamera(window.panes[TERRAIN_VIEW].aspect);
  for (float v : window.camera.projection) EXPECT_TRUE(std::isfinite(v));
  settle();
  click(0, 0);
  window.idle();
}

TEST_F(WindowTest, KeysChangeTheWorld) {
  window.keyboard('d');
  EXPECT_EQ(world.pendingResponse, DRINK);
  window.keyboard('e');
  EXPECT_EQ(world.pendingResponse, EAT);
  window.keyboard('x');  // any key clears a pending one
  EXPECT_EQ(world.pendingResponse, kNoResponse);
  window.keyboard('w');
  EXPECT_TRUE(world.wireframe);
  window.keyboard('w');
  EXPECT_FALSE(world.wireframe);
  window.keyboard('f');
  EXPECT_EQ(host.fullScreens, 1);
  EXPECT_EQ(host.ends, 0);
  window.keyboard('q');
  EXPECT_EQ(host.ends, 1);
  const int before = host.redisplays;
  window.keyboard('z');
  EXPECT_EQ(host.redisplays, before + 1);
}

TEST_F(WindowTest, HelpTakesOnlyTheSpaceBar) {
  window.frameRate.speedFactor = 1.5f;
  window.keyboard('h');
  EXPECT_EQ(world.runState, HELP);
  for (unsigned char key : {'w', 'd', 'q', 'h', 's', 'p'}) window.keyboard(key);
  EXPECT_FALSE(world.wireframe);
  EXPECT_EQ(world.pendingResponse, kNoResponse);
  EXPECT_EQ(host.ends, 0);
  EXPECT_EQ(world.runState, HELP);
  EXPECT_EQ(printedText(), "");
  window.keyboard(' ');
  EXPECT_EQ(world.runState, RUN);
  EXPECT_EQ(window.frameRate.speedFactor, 0);  // the governor starts over
  world.runFlag = false;
  window.keyboard('h');
  window.keyboard(' ');
  EXPECT_EQ(world.runState, MANUAL);
}

TEST_F(WindowTest, PrintsOfTheSelectedCreature) {
  window.keyboard('r');
  window.keyboard('p');
  window.keyboard('g');
  const std::string text = printedText();
  EXPECT_EQ(text.find("Jozz response potentials:\nWAIT = "), 0u);
  EXPECT_NE(text.find("\nDRINK = "), std::string::npos);
  EXPECT_NE(text.find("Jozz brain:\n"), std::string::npos);
  EXPECT_NE(text.find("Jozz brain network graph:\ndigraph"), std::string::npos);

  world.selectedJozz = -1;
  TempText again;
  window.out = again.fp;
  for (unsigned char key : {'g', 'p', 'r'}) window.keyboard(key);
  EXPECT_EQ(again.text(), "Please select a jozz\nPlease select a jozz\nPlease select a jozz\n");
}

TEST_F(WindowTest, SaveKeyRecordsTheWindowsSettings) {
  TempDir dir;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  window.keyboard('s');
  const std::vector<std::string> first = textLines(readWholeFile("jozz.world"));
  window.keyboard('w');
  window.special(KEY_RIGHT);
  window.special(KEY_PAGE_UP);
  int x, y;
  centreOf(JOZZ_VIEW, &x, &y);
  click(x, y);  // both views -> the eye view alone
  window.keyboard('s');
  const std::vector<std::string> second = textLines(readWholeFile("jozz.world"));
  ASSERT_EQ(chdir(cwd), 0);

  ASSERT_EQ(first.size(), second.size());
  const size_t n = first.size();
  // The tail: width, height, pane mode, camera x, y, z, run state, run
  // flag, wireframe.
  EXPECT_EQ(first[n - 9], "850");
  EXPECT_EQ(first[n - 8], "690");
  EXPECT_EQ(first[n - 7], "2");
  EXPECT_EQ(second[n - 7], "0");
  EXPECT_EQ(first[n - 6], "0.150000");
  EXPECT_EQ(second[n - 6], "0.160000");
  EXPECT_EQ(first[n - 5], "0.500000");
  EXPECT_EQ(second[n - 5], "0.510000");
  EXPECT_EQ(first[n - 4], second[n - 4]);
  EXPECT_EQ(first[n - 1], "0");
  EXPECT_EQ(second[n - 1], "1");
  for (size_t k = 0; k + 9 < n; k++) ASSERT_EQ(first[k], second[k]) << k;
}

TEST_F(WindowTest, SpecialKeysMoveTheCameraOrDriveTheCreature) {
  const struct {
    int key;
    int axis;
    float step;
  } moves[] = {{KEY_LEFT, 0, -0.01f}, {KEY_RIGHT, 0, 0.01f},   {KEY_UP, 2, -0.01f},
               {KEY_DOWN, 2, 0.01f},  {KEY_PAGE_UP, 1, 0.01f}, {KEY_PAGE_DOWN, 1, -0.01f}};
  for (const auto& m : moves) {
    const float before = world.cameraPosition[m.axis];
    window.special(m.key);
    EXPECT_FLOAT_EQ(world.cameraPosition[m.axis], before + m.step) << m.key;
  }
  EXPECT_EQ(world.pendingResponse, kNoResponse);

  world.runState = MANUAL;
  const float camera[3] = {world.cameraPosition[0], world.cameraPosition[1],
                           world.cameraPosition[2]};
  const struct {
    int key;
    int response;
  } drives[] = {{KEY_LEFT, LEFT}, {KEY_UP, FORWARD}, {KEY_RIGHT, RIGHT}, {KEY_DOWN, kNoResponse}};
  for (const auto& d : drives) {
    world.pendingResponse = kNoResponse;
    window.special(d.key);
    EXPECT_EQ(world.pendingResponse, d.response) << d.key;
  }
  // A pending response is not replaced, and nothing is driven without a
  // selection or in the help state.
  world.pendingResponse = EAT;
  window.special(KEY_UP);
  EXPECT_EQ(world.pendingResponse, EAT);
  world.pendingResponse = kNoResponse;
  world.selectedJozz = -1;
  window.special(KEY_UP);
  EXPECT_EQ(world.pendingResponse, kNoResponse);
  world.selectedJozz = 0;
  world.runState = HELP;
  window.special(KEY_UP);
  window.special(KEY_LEFT);
  EXPECT_EQ(world.pendingResponse, kNoResponse);
  for (int k = 0; k < 3; k++) EXPECT_EQ(world.cameraPosition[k], camera[k]);
}

TEST_F(WindowTest, ClicksInTheViewsSwitchThePaneMode) {
  int tx, ty, jx, jy;
  centreOf(TERRAIN_VIEW, &tx, &ty);
  centreOf(JOZZ_VIEW, &jx, &jy);
  // Both views: a click in the eye view shows it alone.
  click(jx, jy);
  EXPECT_EQ(world.paneMode, JOZZ_PANE);
  EXPECT_EQ(window.panes[JOZZ_VIEW].width, 850);
  EXPECT_FALSE(window.picking);
  // A click in it brings both back.
  click(425, 300);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  // A click in the terrain view picks first; a pick without a creature
  // then switches to the terrain view alone.
  click(tx, ty);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  EXPECT_TRUE(window.picking);
  EXPECT_EQ(window.pendingPaneMode, TERRAIN_PANE);
  window.endPick(0, nullptr, 0);
  EXPECT_FALSE(window.picking);
  EXPECT_EQ(world.paneMode, TERRAIN_PANE);
  EXPECT_EQ(window.panes[TERRAIN_VIEW].width, 850);
  // And a pick there switches back to both.
  click(600, 300);
  EXPECT_EQ(window.pendingPaneMode, BOTH_PANES);
  const uint32_t nameless[] = {0, 5, 9};
  window.endPick(1, nameless, 3);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  // Clicks in the band, in the help state, or with another button change
  // nothing.
  click(100, 650);
  click(600, 650);
  EXPECT_FALSE(window.picking);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  window.mouse(2, kButtonDown, jx, jy);
  window.mouse(1, kButtonDown, jx, jy);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  world.runState = HELP;
  click(jx, jy);
  click(tx, ty);
  EXPECT_EQ(world.paneMode, BOTH_PANES);
  EXPECT_FALSE(window.picking);
}

TEST_F(WindowTest, PicksSelectAndDeselectTheNearestCreature) {
  int tx, ty;
  centreOf(TERRAIN_VIEW, &tx, &ty);
  world.selectedJozz = 0;
  world.states[2].moveRemaining = 0.05f;
  // Records: the terrain (no names), creature 2 (name 3) nearer, creature 1
  // (name 2) as near again but later.
  const uint32_t hits[] = {0, 700, 800, 1, 300, 400, 3, 1, 300, 500, 2};
  click(tx, ty);
  window.endPick(3, hits, sizeof hits / sizeof hits[0]);
  EXPECT_EQ(world.selectedJozz, 2);
  EXPECT_EQ(world.states[2].moveRemaining, 0);
  EXPECT_EQ(world.paneMode, BOTH_PANES);  // a creature was clicked: no switch

  // Driving the selected one, a second pick on it deselects it.
  world.runFlag = false;
  world.runState = MANUAL;
  window.panel.setManual(true);
  world.pendingResponse = FORWARD;
  click(tx, ty);
  window.endPick(3, hits, sizeof hits / sizeof hits[0]);
  EXPECT_EQ(world.selectedJozz, -1);
  EXPECT_TRUE(world.runFlag);
  EXPECT_EQ(world.runState, RUN);
  EXPECT_FALSE(window.panel.manualBox()->isChecked());
  EXPECT_EQ(world.pendingResponse, kNoResponse);
}

TEST_F(WindowTest, PicksThatCannotBeReadSelectNothing) {
  world.selectedJozz = 0;
  const uint32_t beyond[] = {1, 10, 20, 9};  // creature 8 does not exist
  const uint32_t cut[] = {0, 700, 800, 5, 1};  // the second record runs past the end
  const uint32_t overflow[] = {1, 10, 20, 2};
  struct Case {
    int hits;
    const uint32_t* buffer;
    size_t size;
  } cases[] = {{1, beyond, 4}, {2, cut, 5}, {-1, overflow, 4}, {1, overflow, 2}, {0, overflow, 4}};
  for (const Case& c : cases) {
    window.endPick(c.hits, c.buffer, c.size);
    EXPECT_EQ(world.selectedJozz, 0);
  }
  // Five records announced, one there: the one there is read.
  window.endPick(5, overflow, 4);
  EXPECT_EQ(world.selectedJozz, 1);
}

TEST_F(WindowTest, RightAndMiddleButtonsDoNothingInThePanel) {
  settle();
  GUIRectangle* manual = window.panel.frame()->findByCallbackString("manual");
  const Int2 c = manual->getCenter();
  const int x = window.panes[CONTROL_PANE].x + c.x, y = 690 - 86 + c.y;
  for (int button : {1, 2}) {
    window.mouse(button, kButtonDown, x, y);
    window.mouse(button, kButtonUp, x, y);
  }
  EXPECT_FALSE(window.panel.manualBox()->isChecked());
  EXPECT_EQ(world.runState, RUN);
  clickWidget("manual");  // the left one does
  EXPECT_TRUE(window.panel.manualBox()->isChecked());
  EXPECT_EQ(world.runState, MANUAL);
}

// Idle calls against steps of the same world made without a window.
class IdleTest : public WindowTest {
 protected:
  static WorldOptions limited() {
    WorldOptions o = windowOptions();
    o.cycles = 4;
    o.animate = false;
    return o;
  }
  IdleTest() : WindowTest(limited()), batch(limited()) {}
  void SetUp() override {
    const int firstId = Jozz::nextId;
    WindowTest::SetUp();
    Jozz::nextId = firstId;  // the same creature ids in both worlds
    std::string error;
    ASSERT_TRUE(initWorld(batch, &error)) << error;
    window.beginRun();
  }
  // The world files of the window's world and of the batch world after
  // `steps` steps (and, with `paused`, the pending moves carried out as a
  // paused world does).
  void expectSameAsBatch(int steps, bool paused = false) {
    batch.cycles = steps;
    runWorld(batch);
    if (paused) stepPaused(batch);
    const std::vector<std::string> a = worldFileLines(world, dir.file("window"));
    const std::vector<std::string> b = worldFileLines(batch, dir.file("batch"));
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++) EXPECT_EQ(a[k], b[k]) << "line " << k + 1;
  }

  World batch;
  TempDir dir;
};

TEST_F(IdleTest, CountsCyclesAndEndsAfterTheLimit) {
  for (int k = 1; k <= 4; k++) {
    window.idle();
    EXPECT_EQ(world.cycle, k);
  }
  EXPECT_EQ(host.ends, 0);
  window.idle();
  EXPECT_EQ(host.ends, 1);
  world.cycle = 4;  // the batch loop counts to the limit
  expectSameAsBatch(4);
}

TEST_F(IdleTest, NoStepsCountedWhilePausedOrDriven) {
  world.pause = true;
  for (int k = 0; k < 10; k++) window.idle();
  EXPECT_EQ(world.cycle, 0);
  expectSameAsBatch(0, true);  // no brain has chosen
  world.pause = false;
  world.runState = MANUAL;
  for (int k = 0; k < 10; k++) window.idle();
  EXPECT_EQ(world.cycle, 0);
  world.runState = HELP;
  window.idle();
  EXPECT_EQ(world.cycle, 0);
  EXPECT_EQ(host.ends, 0);
}

TEST_F(IdleTest, TheStepButtonRunsExactlyOneStepThenPauses) {
  world.pause = true;
  window.panel.setPause(true);
  window.idle();
  clickWidget("step");
  EXPECT_TRUE(world.stepRequested);
  window.idle();
  EXPECT_EQ(world.cycle, 1);
  EXPECT_FALSE(world.stepRequested);
  EXPECT_TRUE(world.pause);
  EXPECT_TRUE(window.panel.pauseBox()->isChecked());
  for (int k = 0; k < 5; k++) window.idle();
  EXPECT_EQ(world.cycle, 1);
  expectSameAsBatch(1, true);
}

TEST_F(IdleTest, AStepRequestedWhileAnimatingEndsItsMovesAtOnce) {
  world.animate = true;
  world.cycles = -1;
  world.pause = true;
  // A turn pending: the governor has not measured yet (factor 0), so an
  // animated turn would stand still.
  std::vector<int> headings;
  for (size_t i = 0; i < world.states.size(); i++) {
    JozzState& s = world.states[i];
    s.moveKind = MOVE_RIGHT;
    s.moveRemaining = 90;
    // Yaws 0, 90, 180 and 270 face +z, -x, -z and +x.
    static const int kHeadingOfYaw[4] = {HEADING_PLUS_Z, HEADING_MINUS_X, HEADING_MINUS_Z,
                                         HEADING_PLUS_X};
    headings.push_back(kHeadingOfYaw[static_cast<int>(world.jozzes[i]->startYaw) / 90]);
  }
  window.idle();
  for (const JozzState& s : world.states) EXPECT_EQ(s.moveRemaining, 90);
  world.stepRequested = true;
  window.idle();
  for (size_t i = 0; i < headings.size(); i++) {
    EXPECT_EQ(world.states[i].heading, rightOf(headings[i])) << i;
  }
  EXPECT_TRUE(world.animate);
  EXPECT_TRUE(world.pause);
}

TEST_F(IdleTest, TheWorldPausesOnceWhenTrainingEnds) {
  world.cycles = -1;
  world.numTrainingTrials = 2;
  world.trial = 1;
  window.idle();
  EXPECT_FALSE(world.pause);
  world.trial = 2;
  window.idle();
  EXPECT_TRUE(world.pause);
  EXPECT_TRUE(world.trainingPauseDone);
  EXPECT_TRUE(window.panel.pauseBox()->isChecked());
  // Unticked, the world runs on and is not paused again.
  clickWidget("pause");
  EXPECT_FALSE(world.pause);
  for (int k = 0; k < 3; k++) window.idle();
  EXPECT_FALSE(world.pause);
}

}  // namespace
