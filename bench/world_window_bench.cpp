// The world's window drawn by Mesa's software renderer under Xvfb: frames
// per second of the full 850 x 690 window on a 4 x 4 and a 16 x 16 terrain,
// the time of each part of a frame, and world steps per second with the
// window drawing a frame after each step (the -cycles run in a window)
// against the same steps without drawing.
//
//   scripts/xvfb-run-test.sh build/bench/world_window_bench
//
// Needs an X display (the wrapper starts a private Xvfb one). Times are
// wall-clock times: the software renderer works on threads of its own.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "gui/gl/gl_draw_backend.h"
#include "gui/media_paths.h"
#include "world/gl/pane_drawer.h"
#include "world/gl/world_views.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/window/tests/null_host.h"
#include "world/window/world_window.h"

namespace {

const std::string kSource = KAVRA_SOURCE_DIR;

// A world on a terrain of `dimension`, its window logic, views and drawer,
// laid out for 850 x 690 with both views.
struct Scene {
  explicit Scene(int dimension, bool limitedCycles = false) {
    WorldOptions o;
    o.terrainDimension = dimension;
    o.numJozzes = 2;
    o.randomSeed = 21;
    if (limitedCycles) {
      o.cycles = 1 << 30;
      o.animate = false;
    }
    world.reset(new World(o));
    std::string error;
    if (!initWorld(*world, &error)) {
      fputs(error.c_str(), stderr);
      exit(1);
    }
    window.reset(new WorldWindow(*world, host));
    views.reset(new WorldViews(*world));
    if (!views->loadTextures(&error)) {
      fputs(error.c_str(), stderr);
      exit(1);
    }
    drawer.reset(new PaneDrawer(*window, *views));
    window->start();
    window->reshape(850, 690);
    window->beginRun();
  }
  ~Scene() { window->panel.clear(); }

  NullHost host;
  std::unique_ptr<World> world;
  std::unique_ptr<WorldWindow> window;
  std::unique_ptr<WorldViews> views;
  std::unique_ptr<PaneDrawer> drawer;
};

void show() {
  glutSwapBuffers();
  glFinish();
}

void BM_Frame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.drawer->display();
    show();
  }
  state.SetItemsProcessed(state.iterations());  // frames
}
BENCHMARK(BM_Frame)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// One part of a frame: 0 the clear and the buffer swap, 1 the eye view, 2
// the terrain view, 3 the control panel with its texts, 4 the status pane,
// 5 the pane frame.
void BM_FramePart(benchmark::State& state) {
  static const char* const kParts[] = {"clear and swap", "eye view", "terrain view",
                                       "control panel", "status", "pane frame"};
  Scene scene(static_cast<int>(state.range(1)));
  const int part = static_cast<int>(state.range(0));
  state.SetLabel(kParts[part]);
  PaneDrawer& d = *scene.drawer;
  for (auto _ : state) {
    if (part == 0) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (part == 1) d.drawJozzPane();
    if (part == 2) d.drawTerrainPane();
    if (part == 3) d.drawControlPane();
    if (part == 4) d.drawStatusPane();
    if (part == 5) d.drawPaneFrame();
    show();
  }
}
BENCHMARK(BM_FramePart)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {4, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A step and a frame, as the window's idle and display calls make them.
void BM_StepWithGraphics(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    scene.window->idle();
    scene.drawer->display();
    show();
  }
  state.SetItemsProcessed(state.iterations());  // steps
}
BENCHMARK(BM_StepWithGraphics)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StepWithoutGraphics(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), true);
  for (auto _ : state) stepWorld(*scene.world);
  state.SetItemsProcessed(state.iterations());  // steps
}
BENCHMARK(BM_StepWithoutGraphics)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (getenv("DISPLAY") == nullptr) {
    fputs("world_window_bench needs an X display: scripts/xvfb-run-test.sh "
          "build/bench/world_window_bench\n", stderr);
    return 1;
  }
  setenv("KAVRA_HOME", kSource.c_str(), 0);
  glutInit(&argc, argv);
  glutInitWindowSize(850, 690);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("Jozz World");
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_CULL_FACE);
  glPointSize(3);
  if (!initGlToolkit()) return 1;
  MediaPathManager::registerDataPath(kSource + "/resource/images/");
  MediaPathManager::registerDataPath(kSource + "/resource/GUI/");
  benchmark::AddCustomContext("renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
