// Checked reads of world files on top of ValueReader: each read fails the
// reader (see network/value_stream.h) when the value is missing, malformed
// or outside what the world can use, so a record is read whole and the
// reader's flag tested once.
#ifndef KAVRA_WORLD_SIMULATION_CHECKED_VALUES_H_
#define KAVRA_WORLD_SIMULATION_CHECKED_VALUES_H_

#include <math.h>

#include "network/value_stream.h"

// An int within [lo, hi].
inline int readIntIn(ValueReader& in, int lo, int hi) {
  int v = in.Int();
  return in.expect(v >= lo && v <= hi) ? v : lo;
}

// A bool written as "1" or "0"; any other number fails.
inline bool readFlag(ValueReader& in) { return readIntIn(in, 0, 1) == 1; }

// A finite float.
inline float readFinite(ValueReader& in) {
  float v = in.Float();
  return in.expect(isfinite(v)) ? v : 0.0f;
}

// A float within [lo, hi] (so never NaN).
inline float readFloatIn(ValueReader& in, float lo, float hi) {
  float v = in.Float();
  return in.expect(v >= lo && v <= hi) ? v : lo;
}

// A finite double within [lo, hi].
inline double readDoubleIn(ValueReader& in, double lo, double hi) {
  double v = in.Double();
  return in.expect(v >= lo && v <= hi) ? v : lo;
}

#endif  // KAVRA_WORLD_SIMULATION_CHECKED_VALUES_H_
