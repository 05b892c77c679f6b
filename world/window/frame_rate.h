// FrameRate: the frame-rate governor of the animated world.
//
// Counts displayed frames, measures the rate over windows of at least two
// whole seconds and turns it into a speed factor (targetRate / rate, at most
// 5) by which the world scales its animated moves, so that a move takes
// about the same time on the clock at any frame rate. Until the first
// window has closed (from construction and from every reset) the factor is
// 0 and animated moves stand still; `rate` holds the target until then.
//
// The clock is the program's millisecond clock (gettime) unless another is
// given.
#ifndef KAVRA_WORLD_WINDOW_FRAME_RATE_H_
#define KAVRA_WORLD_WINDOW_FRAME_RATE_H_

#include <stdint.h>

#include <functional>

class FrameRate {
 public:
  typedef std::function<uint64_t()> Clock;  // milliseconds

  static constexpr float kMaxSpeedFactor = 5.0f;

  float targetRate;
  float rate;         // last measured frames per second
  float speedFactor;  // targetRate / rate, at most 5; 0 until measured
  int frameCount;     // frames counted in the current window
  uint64_t windowStart;

  explicit FrameRate(float target, Clock clock = Clock());

  // Counts one displayed frame; closes the window once it spans two whole
  // seconds or more (the fraction of a second beyond is dropped).
  void update();
  // Back to the state of construction: rate = target, factor 0, a new
  // window from now.
  void reset();

 private:
  Clock clock_;
};

#endif  // KAVRA_WORLD_WINDOW_FRAME_RATE_H_
