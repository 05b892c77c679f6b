/*
 * Reads ticks from one replaceable source and caches its frequency. Replacing the source refreshes
 * the frequency at once, but a start tick taken from the earlier source no longer compares with
 * the new one.
 */
#include "gui/timing.h"

#include <time.h>

namespace {

MonotonicTickSource monotonicSource;
TickSource* source = &monotonicSource;
int64_t frequency = 0;  // 0 until first read

}  // namespace

int64_t MonotonicTickSource::currentTick() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void setTickSource(TickSource* newSource) {
  source = newSource != nullptr ? newSource : &monotonicSource;
  refreshTickFrequency();
}

void refreshTickFrequency() { frequency = source->ticksPerSecond(); }

int64_t getTickFrequency() {
  if (frequency <= 0) refreshTickFrequency();
  return frequency;
}

int64_t getCurrentTick() { return source->currentTick(); }

float getElapsedSeconds(int64_t startTick) {
  int64_t f = getTickFrequency();
  // Without a usable frequency the result is 0, which avoids dividing by zero.
  if (f <= 0) return 0;
  return static_cast<float>(static_cast<long double>(getCurrentTick() - startTick) / f);
}
