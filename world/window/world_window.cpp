/*
 * Turns window events into changes of the world, the panes and the control panel, and asks the
 * host for redraws. start() comes first: it loads the panel and fills the pane rectangles that
 * clicks are tested against. beginRun() then zeroes the cycle count that idle() advances. A
 * terrain click is finished in two parts: mouse() notes the pick, and endPick() later applies its
 * hits and any pane switch. The world's pause and run flags are mirrored in the panel's boxes, so
 * code changing one must set the other.
 */
#include "world/window/world_window.h"

#include "world/objects/jozz.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/window/pane_texts.h"
#include "world/window/selection.h"

const char* const WorldWindow::kSaveFile = "jozz.world";

namespace {

// The world's target frame rate, for which animated moves are tuned.
const float kTargetFrameRate = 100;

}  // namespace

// The world and host are held by reference and `out` as a plain pointer, so all three must outlive
// the window; nothing here closes `out`.
WorldWindow::WorldWindow(World& world_, WindowHost& host_, FILE* out_)
    : world(world_), host(host_), out(out_), frameRate(kTargetFrameRate), events(*this) {}

void WorldWindow::start(const char* layout) {
  camera.setPosition(world.cameraPosition);
  camera.setPitch(-90);
  panel.load(layout, &events);
  // The manual box is the inverse of the run flag.
  panel.setManual(!world.runFlag);
  panel.setPause(world.pause);
  host.requestSize(world.windowWidth, world.windowHeight);
  layoutPanes();
}

void WorldWindow::beginRun() {
  if (world.numTrainingTrials >= 0) {
    resetTraining(world);
    resetWorld(world);
  }
  world.cycle = 0;
  frameRate.reset();
}

// The panes are derived state: call this after changing the window size, band height or pane mode.
// The panel is sized last because it reads the control pane just computed.
void WorldWindow::layoutPanes() {
  layoutPaneRects(world.windowWidth, world.windowHeight, world.bandHeight, world.paneMode, panes);
  const PaneRect& pane = panes[CONTROL_PANE];
  panel.resize(pane.width, pane.height, controlPaneTextBoxes(world, pane.height));
}

void WorldWindow::reshape(int width, int height) {
  if (!reshaped) {
    // Set before the request, so a host that answers by calling reshape() at once does not
    // recurse.
    reshaped = true;
    host.requestSize(width, height);
  }
  world.windowWidth = width < 0 ? 0 : width;
  world.windowHeight = height < 1 ? 1 : height;
  // Integer division: a height of 690 gives a band of 86, and a height under 8 gives none.
  world.bandHeight = world.windowHeight / 8;
  layoutPanes();
  host.redisplay();
}

template <typename Print>
void WorldWindow::printSelected(Print print) {
  const int n = selectedIndex(world);
  if (n >= 0) {
    print(*world.jozzes[n]);
  } else {
    fputs("Please select a jozz\n", out);
  }
  fflush(out);
}

void WorldWindow::keyboard(unsigned char key) {
  world.pendingResponse = kNoResponse;
  // Returning here keeps help keys from the panel as well as from the switch below.
  if (world.runState == HELP) {
    if (key == ' ') leaveHelp();
    host.redisplay();
    return;
  }
  panel.key(key);
  switch (key) {
    case 'd':
      world.pendingResponse = DRINK;
      break;
    case 'e':
      world.pendingResponse = EAT;
      break;
    case 'f':
      host.fullScreen();
      break;
    case 'g':
      printSelected([this](Jozz& jozz) { jozz.printBrainGraph(true, out); });
      break;
    case 'h':
      world.runState = HELP;
      break;
    case 'p':
      printSelected([this](Jozz& jozz) { jozz.printBrain(out); });
      break;
    case 'q':
      host.endProgram();
      break;
    case 'r':
      printSelected([this](Jozz& jozz) { jozz.printResponsePotentials(out); });
      break;
    case 's':
      saveWorld(world, kSaveFile);  // a failure is ignored; the old file stays
      break;
    case 'w':
      world.wireframe = !world.wireframe;
      break;
    default:
      break;
  }
  host.redisplay();
}

void WorldWindow::special(int key) {
  // Moves edit the world's own position, which saveWorld() records; placeTerrainCamera() copies it
  // to the camera.
  float* camera = world.cameraPosition;
  const bool selected = selectedIndex(world) >= 0;
  if (world.runState == RUN) {
    switch (key) {
      case KEY_LEFT:
        camera[0] -= kCameraStep;
        break;
      case KEY_RIGHT:
        camera[0] += kCameraStep;
        break;
      case KEY_UP:
        camera[2] -= kCameraStep;
        break;
      case KEY_DOWN:
        camera[2] += kCameraStep;
        break;
      case KEY_PAGE_UP:
        camera[1] += kCameraStep;
        break;
      case KEY_PAGE_DOWN:
        camera[1] -= kCameraStep;
        break;
      default:
        break;
    }
  } else if (world.runState == MANUAL && selected && world.pendingResponse == kNoResponse) {
    // A key pressed while a response is still pending is dropped, not queued.
    if (key == KEY_LEFT) world.pendingResponse = LEFT;
    if (key == KEY_UP) world.pendingResponse = FORWARD;
    if (key == KEY_RIGHT) world.pendingResponse = RIGHT;
  }
  host.redisplay();
}

void WorldWindow::idle() {
  // A negative limit turns counting off. The count rises before the test, so with a limit of 4,
  // calls one to four step the world and the fifth makes it 5 and ends without stepping.
  if (world.cycles >= 0 && world.runState == RUN && (!world.pause || world.stepRequested)) {
    world.cycle++;
    if (world.cycle > world.cycles) {
      host.endProgram();
      return;
    }
  }
  // The trial number can stay equal to the limit, so without the done flag unticking pause would
  // be undone on the next call.
  if (!world.trainingPauseDone && world.trial == world.numTrainingTrials) {
    world.pause = true;
    panel.setPause(true);
    world.trainingPauseDone = true;
  }
  if (world.runState != HELP) {
    world.speedFactor = frameRate.speedFactor;
    const bool animate = world.animate;
    const bool step = world.stepRequested;
    if (step) {
      // One whole step: moves end at once, and the world stops after it.
      world.animate = false;
      world.pause = false;
    }
    if (world.pause) {
      stepPaused(world);
    } else {
      stepWorld(world);
    }
    // Restored because the step request suspends animation for this call only.
    world.animate = animate;
    if (step) {
      world.pause = true;
      panel.setPause(true);
      world.stepRequested = false;
    }
  }
  host.redisplay();
}

void WorldWindow::mouse(int button, int state, int x, int y) {
  if (button != kLeftButton) return;
  mouseX = x;
  mouseY = y;
  if (world.runState != HELP && state == kButtonDown) {
    // Pane rectangles measure y from the bottom: in a window 690 high, y = 650 becomes 40, inside
    // the 86-pixel band.
    const int yUp = world.windowHeight - y;
    const bool inTerrain = panes[TERRAIN_VIEW].contains(x, yUp);
    const bool inJozz = panes[JOZZ_VIEW].contains(x, yUp);
    pendingPaneMode = kNoIndex;
    if (world.paneMode == JOZZ_PANE && inJozz) {
      world.paneMode = BOTH_PANES;
      layoutPanes();
      host.redisplay();
    } else if (world.paneMode == TERRAIN_PANE && inTerrain) {
      // The switch waits for endPick(), since hitting a creature cancels it; clicks in the eye
      // view switch at once.
      pendingPaneMode = BOTH_PANES;
      picking = true;
    } else if (world.paneMode == BOTH_PANES && inJozz) {
      world.paneMode = JOZZ_PANE;
      layoutPanes();
      host.redisplay();
    } else if (world.paneMode == BOTH_PANES && inTerrain) {
      pendingPaneMode = TERRAIN_PANE;
      picking = true;
    }
  }
  sendMouse(1, state == kButtonDown ? MOUSE_PRESSED : MOUSE_RELEASED, x, y);
}

void WorldWindow::motion(int x, int y) { sendMouse(0, MOUSE_DRAGGED, x, y); }

void WorldWindow::passiveMotion(int x, int y) { sendMouse(0, MOUSE_MOVED, x, y); }

void WorldWindow::sendMouse(int button, int action, int x, int y) {
  const PaneRect& p = panes[CONTROL_PANE];
  // Distance from the control pane's top, negative above it: with height 690 and a pane of 86, y =
  // 650 gives 46.
  const int inPanel = y - (world.windowHeight - p.height);
  MouseEvent event(button, x - p.x, inPanel, p.height - inPanel, 8);
  panel.mouse(event, action);
}

void WorldWindow::endPick(int hits, const uint32_t* buffer, size_t size) {
  // The nearest record (smallest minimum depth, the first of equals); a
  // record that would run past the buffer ends the reading.
  size_t at = 0, nearest = 0;
  bool found = false;
  for (int k = 0; k < hits && buffer != nullptr; k++) {
    // A record is a name count, two depths, then the names. Since `at` never passes `size`, these
    // subtractions cannot wrap, whereas adding a huge count to `at` could.
    if (size - at < 3 || buffer[at] > size - at - 3) break;
    if (!found || buffer[at + 1] < buffer[nearest + 1]) {
      nearest = at;
      found = true;
    }
    at += 3 + buffer[at];
  }
  // Names are creature indices plus one, so name 3 selects creature 2. A nearest record without
  // names selects nothing, leaving the pane switch to go ahead.
  if (found && buffer[nearest] >= 1) selectByPick(static_cast<int>(buffer[nearest + 3]) - 1);
  picking = false;
  if (pendingPaneMode != kNoIndex) {
    world.paneMode = pendingPaneMode;
    pendingPaneMode = kNoIndex;
    layoutPanes();
    host.redisplay();
  }
}

void WorldWindow::selectByPick(int creature) {
  // Both arrays are checked because the state is indexed below.
  if (creature < 0 || creature >= static_cast<int>(world.jozzes.size()) ||
      creature >= static_cast<int>(world.states.size())) {
    return;  // no creature of the world carries that name
  }
  if (creature == world.selectedJozz) {
    world.selectedJozz = kNoIndex;
    panel.setManual(false);
    world.runFlag = true;
    // HELP is kept; leaveHelp() will then choose RUN from the flag just set.
    if (world.runState == MANUAL) world.runState = RUN;
  } else {
    world.selectedJozz = creature;
  }
  world.states[creature].moveRemaining = 0;  // its move ends where it is
  world.pendingResponse = kNoResponse;
  pendingPaneMode = kNoIndex;  // a click on a creature keeps the pane mode
}

void WorldWindow::placeTerrainCamera(float aspect) {
  camera.setPerspective(kFieldOfView, aspect, kNear, kFar);
  camera.reset();
  camera.setPosition(world.cameraPosition);
  camera.setPitch(-90);
  camera.setRoll(180);
  camera.placeAtPose();
}

void WorldWindow::leaveHelp() {
  // Entering help overwrote the previous state, so the run flag decides.
  world.runState = world.runFlag ? RUN : MANUAL;
  frameRate.reset();
}

bool WorldWindow::shutdown() {
  std::string error;
  const bool saved = shutdownWorld(world, &error);
  // The panel is cleared even when saving failed.
  panel.clear();
  if (!saved) fputs(error.c_str(), stderr);
  return saved;
}
