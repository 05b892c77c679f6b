/*
 * Opens the one GLUT window and joins its callbacks to the WorldWindow behind them. The callbacks
 * are plain functions, so they reach the program's state through a file-level pointer, set before
 * the first one is registered. Setup has a fixed order: window and context, GL state, extension
 * layer, then the views and the drawer that refers to them. Teardown releases the GL objects
 * before the window that holds their context.
 */
#include "world/gl/glut_front.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>

#include "common/fileio.h"
#include "gui/gl/gl_draw_backend.h"
#include "gui/media_paths.h"
#include "world/gl/pane_drawer.h"
#include "world/gl/world_views.h"
#include "world/window/world_window.h"

// Special keys and mouse buttons are passed on below without translation, so a code that differs
// from GLUT's has to stop the build.
static_assert(KEY_LEFT == GLUT_KEY_LEFT && KEY_UP == GLUT_KEY_UP && KEY_RIGHT == GLUT_KEY_RIGHT &&
                  KEY_DOWN == GLUT_KEY_DOWN && KEY_PAGE_UP == GLUT_KEY_PAGE_UP &&
                  KEY_PAGE_DOWN == GLUT_KEY_PAGE_DOWN,
              "the window's key codes are GLUT's");
static_assert(kLeftButton == GLUT_LEFT_BUTTON && kButtonDown == GLUT_DOWN && kButtonUp == GLUT_UP,
              "the window's button codes are GLUT's");

namespace {

// The one window of the program and everything that lives as long as it.
class GlutFront : public WindowHost {
 public:
  explicit GlutFront(World& world) : window(world, *this) {}

  void redisplay() override { glutPostRedisplay(); }
  void fullScreen() override { glutFullScreen(); }
  void requestSize(int width, int height) override { glutReshapeWindow(width, height); }
  // Ends in exit(), so control does not come back to the callback that led here.
  void endProgram() override {
    // GL objects go while the context exists, then the world.
    drawer.reset();
    views.reset();
    const bool saved = window.shutdown();
    closeWindow();
    exit(saved ? 0 : 1);
  }
  // Destroys the window without calling the close callback, now or when
  // GLUT takes its windows down at exit.
  void closeWindow() {
    glutSetWindow(id);
    // Otherwise destroying the window would enter endProgram() through closeWorld() in the middle
    // of the teardown. The call acts on the current window, hence glutSetWindow() first.
    glutCloseFunc(nullptr);
    glutDestroyWindow(id);
  }

  // Declared first and so destroyed last: the drawer refers to both the window and the views.
  WorldWindow window;
  std::unique_ptr<WorldViews> views;
  std::unique_ptr<PaneDrawer> drawer;
  int id = 0;
};

GlutFront* front = nullptr;

void displayWorld() {
  glutSetWindow(front->id);
  // Without a swap the previous picture stays up, and the pick is left out of the frame rate.
  if (!front->drawer->display()) return;  // a pick: nothing to show
  glutSwapBuffers();
  glFlush();
  front->window.frameRate.update();
}

void reshapeWorld(int width, int height) { front->window.reshape(width, height); }
void keyboardWorld(unsigned char key, int, int) { front->window.keyboard(key); }
void specialWorld(int key, int, int) { front->window.special(key); }
void idleWorld() { front->window.idle(); }
void mouseWorld(int button, int state, int x, int y) { front->window.mouse(button, state, x, y); }
void motionWorld(int x, int y) { front->window.motion(x, y); }
void passiveMotionWorld(int x, int y) { front->window.passiveMotion(x, y); }
// Closing the window ends the program as "q" does: the world is saved when
// asked.
void closeWorld() { front->endProgram(); }

// The resource folder's `dir` (e.g. "images/"), for the media paths.
void registerResourceFolder(const char* dir) {
  char* path = getResourcePath(dir);
  if (path == nullptr) return;
  MediaPathManager::registerDataPath(path);
  free(path);
}

// Unlike endProgram(), skips window.shutdown() and returns the exit status to runWorldWindow().
int failWindow(const std::string& message) {
  fputs(message.c_str(), stderr);
  front->drawer.reset();
  front->views.reset();
  front->closeWindow();
  return 1;
}

}  // namespace

int runWorldWindow(World& world, const char* programName,
                   const std::vector<std::string>& windowArgs) {
  // glutInit() may take its own options out of argv, so it gets writable copies; args must not
  // grow once the pointers are taken. With two window arguments argc is 3 and argv has 4 entries,
  // the last null.
  std::vector<std::string> args = {programName};
  args.insert(args.end(), windowArgs.begin(), windowArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  glutInit(&argc, argv.data());

  static GlutFront program(world);
  front = &program;
  glutInitWindowSize(world.windowWidth, world.windowHeight);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  front->id = glutCreateWindow("Jozz World");
  glutDisplayFunc(displayWorld);
  glutReshapeFunc(reshapeWorld);
  glutKeyboardFunc(keyboardWorld);
  glutSpecialFunc(specialWorld);
  glutIdleFunc(idleWorld);
  glutMouseFunc(mouseWorld);
  glutMotionFunc(motionWorld);
  glutPassiveMotionFunc(passiveMotionWorld);
  glutCloseFunc(closeWorld);

  glClearColor(0, 0, 0, 1);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glPointSize(3);
  glLineWidth(1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  if (!initGlToolkit()) return failWindow("Cannot load the OpenGL extensions\n");
  registerResourceFolder("images/");
  registerResourceFolder("GUI/");
  front->views.reset(new WorldViews(world));
  std::string error;
  if (!front->views->loadTextures(&error)) return failWindow(error);
  front->drawer.reset(new PaneDrawer(front->window, *front->views));
  front->window.start();
  front->window.beginRun();
  glutMainLoop();
  return 0;
}
