// The tick clock and the angle conversions of the world program's edition.
#include <time.h>

#include <cmath>

#include <gtest/gtest.h>

#include "common/gettime.h"
#include "world/variants/angle.h"

namespace {

TEST(TickClock, CountsMillisecondsFromTheFirstCall) {
  EXPECT_EQ(0u, gettime());
  const struct timespec pause = {0, 250 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  const uint64_t later = gettime();
  EXPECT_GE(later, 250u);
  EXPECT_LT(later, 5000u);  // generous for a loaded machine
  EXPECT_GE(gettime(), later);
}

TEST(Angle, UsesSinglePrecisionPi) {
  const float pi = 3.1415927f;
  EXPECT_EQ(pi, degreesToRadians(180.0f));
  EXPECT_EQ(-pi / 2, degreesToRadians(-90.0f));
  EXPECT_EQ(0.0f, degreesToRadians(0.0f));
  EXPECT_EQ(180.0f, radiansToDegrees(pi));
  EXPECT_EQ(720.0f, radiansToDegrees(4 * pi));
  // One degree: pi as a float (3.14159274...) over 180, not the true pi.
  EXPECT_EQ(static_cast<float>(3.14159274101257324 / 180.0), degreesToRadians(1.0f));
  for (float deg = -720.0f; deg <= 720.0f; deg += 7.5f) {
    EXPECT_NEAR(deg, radiansToDegrees(degreesToRadians(deg)), 1e-4f * (1 + std::fabs(deg)));
  }
}

}  // namespace
