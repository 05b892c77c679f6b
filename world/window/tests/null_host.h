// A window host that does nothing, for tests that use the window's logic
// without a window.
#ifndef KAVRA_WORLD_WINDOW_TESTS_NULL_HOST_H_
#define KAVRA_WORLD_WINDOW_TESTS_NULL_HOST_H_

#include "world/window/world_window.h"

class NullHost : public WindowHost {
 public:
  void redisplay() override {}
  void fullScreen() override {}
  void requestSize(int, int) override {}
  void endProgram() override {}
};

#endif  // KAVRA_WORLD_WINDOW_TESTS_NULL_HOST_H_
