// The high-resolution tick counter behind the toolkit's frame timing.
//
// Ticks come from a replaceable TickSource: by default the monotonic clock
// (nanosecond ticks); tests install a ManualTickSource and move it by hand.
// The frequency is kept in a process-wide value that every FPSCounter
// construction refreshes (and the first use reads).
//
// One thread; the installed source is not owned.
#ifndef KAVRA_GUI_TIMING_H_
#define KAVRA_GUI_TIMING_H_

#include <stdint.h>

class TickSource {
 public:
  virtual ~TickSource() {}
  virtual int64_t ticksPerSecond() = 0;
  virtual int64_t currentTick() = 0;
};

// CLOCK_MONOTONIC in nanoseconds.
class MonotonicTickSource : public TickSource {
 public:
  int64_t ticksPerSecond() override { return 1000000000; }
  int64_t currentTick() override;
};

// A clock that moves only when told to.
class ManualTickSource : public TickSource {
 public:
  explicit ManualTickSource(int64_t ticksPerSecond = 1000000, int64_t start = 1)
      : frequency_(ticksPerSecond), tick_(start) {}
  int64_t ticksPerSecond() override { return frequency_; }
  int64_t currentTick() override { return tick_; }
  void advance(int64_t ticks) { tick_ += ticks; }
  void advanceSeconds(double seconds) { tick_ += static_cast<int64_t>(seconds * frequency_); }

 private:
  int64_t frequency_;
  int64_t tick_;
};

// Installs `source` (NULL: the monotonic clock) and refreshes the frequency.
void setTickSource(TickSource* source);
// Reads the installed source's frequency into the process-wide value.
void refreshTickFrequency();

int64_t getTickFrequency();
int64_t getCurrentTick();
// (current tick - start) / frequency, divided in extended precision.
float getElapsedSeconds(int64_t startTick);

#endif  // KAVRA_GUI_TIMING_H_
