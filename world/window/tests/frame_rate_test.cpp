// The frame-rate governor over a clock moved by hand.
#include "world/window/frame_rate.h"

#include <gtest/gtest.h>

namespace {

// The governor reads the time through a lambda over `now`, so a test moves time by assigning to
// it.
class FrameRateTest : public testing::Test {
 protected:
  FrameRateTest() : governor(100, [this] { return now; }) {}

  // n frames: all but the last within the first second, the last
  // `millis` after the start.
  void frames(int n, uint64_t millis) {
    // With n = 250 the last step of the loop lands at 996 ms, so no window can close before the
    // final update. With n = 1 the loop is skipped.
    const uint64_t start = now;
    for (int k = 1; k < n; k++) {
      now = start + 1000 * k / n;
      governor.update();
    }
    now = start + millis;
    governor.update();
  }

  // Declared before the governor because members are initialised in this order, and the governor
  // takes its windowStart from this clock.
  uint64_t now = 5000;
  FrameRate governor;
};

TEST_F(FrameRateTest, StandsStillUntilTheFirstWindowCloses) {
  EXPECT_EQ(governor.rate, 100);
  EXPECT_EQ(governor.speedFactor, 0);
  EXPECT_EQ(governor.windowStart, 5000u);
  frames(199, 1990);  // 1.99 s: one whole second
  EXPECT_EQ(governor.frameCount, 199);
  EXPECT_EQ(governor.rate, 100);
  EXPECT_EQ(governor.speedFactor, 0);
  EXPECT_EQ(governor.windowStart, 5000u);
}

// The rate is frames over whole seconds and the factor is 100 over the rate: 250 / 2 = 125 gives
// 0.8, and 400 / 4 = 100 gives 1.
TEST_F(FrameRateTest, MeasuresOverWholeSeconds) {
  struct Case {
    int frames;
    uint64_t millis;
    float rate;
    float factor;
  } cases[] = {
      {250, 2900, 125, 0.8f},  // 2 whole seconds; the 0.9 s beyond are dropped
      {30, 2000, 15, 5.0f},    // 6.67 capped
      {300, 3000, 100, 1.0f},
      {400, 4999, 100, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    governor.reset();
    frames(c.frames, c.millis);
    EXPECT_FLOAT_EQ(governor.rate, c.rate);
    EXPECT_FLOAT_EQ(governor.speedFactor, c.factor);
    EXPECT_EQ(governor.frameCount, 0);
    EXPECT_EQ(governor.windowStart, now);
  }
}

TEST_F(FrameRateTest, ResetStartsAWindowFromNow) {
  frames(250, 2900);
  now += 700;
  governor.reset();
  EXPECT_EQ(governor.rate, 100);
  EXPECT_EQ(governor.speedFactor, 0);
  EXPECT_EQ(governor.frameCount, 0);
  EXPECT_EQ(governor.windowStart, now);
  // Without the reset the window would be 700 + 1500 = 2200 ms old and would close here.
  frames(10, 1500);
  EXPECT_EQ(governor.speedFactor, 0);
  EXPECT_EQ(governor.frameCount, 10);
}

// The times are unsigned, so a plain 1000 - 5000 would wrap to a huge span and close the window.
// The count of 1 shows that it stays open.
TEST_F(FrameRateTest, AClockBehindTheWindowCountsAsNoTime) {
  now = 1000;
  governor.update();
  EXPECT_EQ(governor.frameCount, 1);
  EXPECT_EQ(governor.speedFactor, 0);
}

TEST(FrameRateClock, DefaultsToTheProgramClock) {
  FrameRate governor(100);
  governor.update();
  EXPECT_EQ(governor.frameCount, 1);
  EXPECT_EQ(governor.rate, 100);
}

}  // namespace
