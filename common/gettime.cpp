// Millisecond clock from the time of day (edition 5.2).
#include "common/gettime.h"

#include <stddef.h>
#include <sys/time.h>

namespace {
// Time of the first call; base_sec 0 means no base is taken yet.
int64_t base_sec = 0;
int64_t base_usec = 0;
}  // namespace

int64_t gettime() {
  struct timeval tv;
  gettimeofday(&tv, NULL);
  if (base_sec == 0) {
    base_sec = tv.tv_sec;
    base_usec = tv.tv_usec;
  }
  return (static_cast<int64_t>(tv.tv_sec) - base_sec) * 1000 +
         (static_cast<int64_t>(tv.tv_usec) - base_usec) / 1000;
}
