// Millisecond clock of the world program's edition, counting from its first
// call. The ticks come from the 64-bit monotonic clock, so they never wrap
// and do not jump when the time of day is set.
#include <time.h>

#include "common/gettime.h"

namespace {

uint64_t tickCount() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u +
         static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

uint64_t gettime() {
  static bool started = false;
  static uint64_t base = 0;
  const uint64_t now = tickCount();
  if (!started) {
    started = true;
    base = now;
    return 0;
  }
  return now - base;
}
