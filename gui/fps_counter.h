// FPSCounter: frame timing over the tick counter (timing.h).
//
// markFrameStart notes the tick; markFrameEnd measures the interval since the
// last start mark (the start is not reset, so a second end mark measures from
// the same start), adds it to the elapsed time and to the current window, and
// renews the frames-per-second figure once a window holds a second or more.
// An end mark before any start mark does nothing.
#ifndef KAVRA_GUI_FPS_COUNTER_H_
#define KAVRA_GUI_FPS_COUNTER_H_

#include <stdint.h>

class FPSCounter {
 public:
  FPSCounter();
  virtual ~FPSCounter() {}

  virtual void markFrameStart();
  virtual void markFrameEnd();

  float getFrameInterval() const { return frameInterval; }
  float getElapsedTime() const { return elapsedTime; }
  float getFPS() const { return fps; }

 protected:
  // Steps shared with Benchmark: the interval since the start mark, counted
  // into the window (which may renew the rate).
  float measureFrame();

  int64_t startTick;  // 0: no start mark yet
  float frameInterval;
  float elapsedTime;
  float windowFrames;
  float windowTime;
  float fps;
};

#endif  // KAVRA_GUI_FPS_COUNTER_H_
