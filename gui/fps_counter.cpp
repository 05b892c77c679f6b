/*
 * Turns tick differences into frame intervals and a rate per window; measureFrame does not check
 * for a start mark itself, so its callers test startTick first.
 */
#include "gui/fps_counter.h"

#include "gui/timing.h"

FPSCounter::FPSCounter()
    : startTick(0), frameInterval(0), elapsedTime(0), windowFrames(0), windowTime(0), fps(0) {
  refreshTickFrequency();
}

void FPSCounter::markFrameStart() { startTick = getCurrentTick(); }

float FPSCounter::measureFrame() {
  float interval = getElapsedSeconds(startTick);
  frameInterval = interval;
  windowTime += interval;
  windowFrames += 1;
  if (windowTime >= 1.0f) {
    // 90 frames over 1.5 s give 60; dividing by the real window length keeps the overshoot past
    // one second from skewing the rate.
    fps = windowFrames / windowTime;
    windowFrames = 0;
    windowTime = 0;
  }
  return interval;
}

void FPSCounter::markFrameEnd() {
  if (startTick == 0) return;
  elapsedTime += measureFrame();
}
