#include "world/window/frame_rate.h"

#include "common/gettime.h"

FrameRate::FrameRate(float target, Clock clock)
    : targetRate(target), rate(target), speedFactor(0), frameCount(0), clock_(clock) {
  if (!clock_) clock_ = [] { return static_cast<uint64_t>(gettime()); };
  windowStart = clock_();
}

void FrameRate::update() {
  frameCount++;
  const uint64_t now = clock_();
  // A clock behind the window's start (it cannot run backward, but a
  // replaced one may) counts as no time.
  const uint64_t seconds = now >= windowStart ? (now - windowStart) / 1000u : 0u;
  if (seconds < 2) return;
  rate = static_cast<float>(frameCount) / static_cast<float>(seconds);
  speedFactor = rate > 0 ? targetRate / rate : 0;
  if (speedFactor > kMaxSpeedFactor) speedFactor = kMaxSpeedFactor;
  frameCount = 0;
  windowStart = now;
}

void FrameRate::reset() {
  rate = targetRate;
  speedFactor = 0;
  frameCount = 0;
  windowStart = clock_();
}
