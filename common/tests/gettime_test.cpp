#include "common/gettime.h"

#include <time.h>

#include "gtest/gtest.h"

namespace {

// One test: the clock's base is taken once per process.
TEST(GettimeTest, CountsMillisecondsFromTheFirstCall) {
  EXPECT_EQ(gettime(), 0);
  struct timespec pause = {1, 500 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  int64_t later = gettime();
  EXPECT_GE(later, 1500);
  EXPECT_LT(later, 15000);  // milliseconds, not finer units
  int64_t again = gettime();
  EXPECT_GE(again, later);
}

}  // namespace
