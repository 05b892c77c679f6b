// WorldWindow: what the world's window does, apart from drawing.
//
// It holds the window's state (the pane rectangles, the camera, the
// frame-rate governor, the control panel, the mouse position and a pending
// pick) and answers the window's events as functions of it and of the
// world: a resize lays the panes out again; keys drive the selected
// creature, move the terrain camera, switch the wireframe and help, print
// the selected creature's brain, save the world and quit; a click in a view
// switches the pane mode or starts a pick in the terrain view, whose hits
// select or deselect a creature; the idle call steps the world; the control
// panel's events come through EventsHandler.
//
// Everything the window system must do is asked of a WindowHost: redraw,
// full screen, a size for the window, and ending the program. Prints go to
// `out` (standard output).
#ifndef KAVRA_WORLD_WINDOW_WORLD_WINDOW_H_
#define KAVRA_WORLD_WINDOW_WORLD_WINDOW_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "world/geometry/camera.h"
#include "world/simulation/world.h"
#include "world/window/control_panel.h"
#include "world/window/events_handler.h"
#include "world/window/frame_rate.h"
#include "world/window/panes.h"

class WindowHost {
 public:
  virtual ~WindowHost() {}
  virtual void redisplay() = 0;
  virtual void fullScreen() = 0;
  virtual void requestSize(int width, int height) = 0;
  // Takes the world down (saving it when asked; see WorldWindow::shutdown),
  // destroys the window and ends the program.
  virtual void endProgram() = 0;
};

// The window system's key and button codes the window answers (GLUT's).
enum SpecialKey {
  KEY_LEFT = 100,
  KEY_UP = 101,
  KEY_RIGHT = 102,
  KEY_DOWN = 103,
  KEY_PAGE_UP = 104,
  KEY_PAGE_DOWN = 105,
};
const int kLeftButton = 0;
const int kButtonDown = 0;
const int kButtonUp = 1;

class WorldWindow {
 public:
  static const int kSelectBufferSize = 1024;
  static constexpr float kFieldOfView = 60.0f;
  static constexpr float kNear = 0.01f;
  static constexpr float kFar = 10.0f;
  static constexpr float kCameraStep = 0.01f;
  static const char* const kSaveFile;  // "jozz.world", written by "s"

  WorldWindow(World& world, WindowHost& host, FILE* out = stdout);

  // The set-up once the world is made: the terrain camera above its
  // centre, the control panel from `layout` with its boxes showing the
  // world's flags, the window asked for its size, the panes laid out.
  void start(const char* layout = ControlPanel::kLayoutFile);
  // Before the main loop: training back to its first trial, the cycle count
  // from 0, the governor reset.
  void beginRun();

  // The window's events.
  void reshape(int width, int height);
  void keyboard(unsigned char key);
  void special(int key);
  void idle();
  void mouse(int button, int state, int x, int y);
  void motion(int x, int y);
  void passiveMotion(int x, int y);

  // Lays the panes out for the window's size and pane mode and sizes the
  // control panel to its pane.
  void layoutPanes();

  // The pick's result: `hits` records of the selection buffer (negative
  // when it overflowed). Selects or deselects the nearest creature hit;
  // then a pending pane mode, if any, takes effect.
  void endPick(int hits, const uint32_t* buffer, size_t size);

  // The terrain view's camera: above `World::cameraPosition`, pitched down
  // and rolled over, with the projection of `aspect`.
  void placeTerrainCamera(float aspect);

  // Back from the help panes to running or driving, by the run flag.
  void leaveHelp();
  // Saves the world when asked and takes it down; false after the message
  // "Cannot save to file NAME" on standard error.
  bool shutdown();

  World& world;
  WindowHost& host;
  FILE* out;
  Camera camera;
  FrameRate frameRate;
  ControlPanel panel;
  EventsHandler events;
  PaneRect panes[PANE_COUNT];
  int pendingPaneMode = kNoIndex;  // a pane mode the next frame takes
  int mouseX = 0;  // last left-button position, y from the top
  int mouseY = 0;
  bool picking = false;  // the next frame picks in the terrain view
  bool reshaped = false;

 private:
  void sendMouse(int button, int action, int x, int y);
  // Prints with the selected creature, or asks for one.
  template <typename Print>
  void printSelected(Print print);
  void selectByPick(int creature);
};

#endif  // KAVRA_WORLD_WINDOW_WORLD_WINDOW_H_
