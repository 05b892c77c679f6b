/*
 * Decides whether a child panel's finished layout can be shifted instead of computed again.
 * Rounded coordinates and disqualifying events gather in the innermost open span, and closing it
 * merges them into the span around it. LayoutRecord::record() copies the ranges and stamps them
 * with the run's id; movesTo() later tests them against a new parent rectangle. noteReused() feeds
 * a moved layout's ranges back, so the enclosing span still accounts for work that was skipped.
 */
#include "gui/layout_record.h"

#include <math.h>

LayoutSpan* LayoutSpan::innermost = nullptr;
uint64_t LayoutSpan::inputChanges = 0;
int LayoutRun::depth = 0;
uint64_t LayoutRun::current = 0;

void CoordinateRange::add(const CoordinateRange& other, int shift) {
  // An empty range has lo 1e300 and hi -1e300; adding those ends would stretch this one over
  // everything.
  if (other.lo > other.hi) return;
  add(other.lo + shift);
  add(other.hi + shift);
}

bool CoordinateRange::within(double limit, int shift) const {
  if (lo > hi) return true;
  // Strict on both sides: hi 8000 with shift 192 gives 8192, which a limit of 8192 refuses.
  return lo + shift > -limit && hi + shift < limit;
}

LayoutSpan::LayoutSpan() : outer(innermost), movable(true), changesAtStart(inputChanges) { innermost = this; }

// Spans must close in reverse order of opening. Input changes need no merging: the outer span
// compares the shared counter with its own, earlier start value.
LayoutSpan::~LayoutSpan() {
  innermost = outer;
  if (outer == nullptr) return;
  outer->xs.add(xs, 0);
  outer->ys.add(ys, 0);
  outer->movable = outer->movable && movable;
}

// Below kMovableLimit (2^13) a double holds every multiple of 2^-39 exactly,
// and a value of at least 2^-16 in size, times an integer width, is one. A
// float sum up to 2^13 holds steps of 2^-10.
bool LayoutSpan::movableValue(float v) { return v == 0 || fabsf(v) >= 1.0f / 65536; }

bool LayoutSpan::movablePixelX(float v) {
  const double scaled = static_cast<double>(v) * 1024;
  // 0.5 scales to 512 and passes; 0.1 gives about 102.4 and fails.
  return scaled == floor(scaled);
}

void LayoutSpan::noteReused(const CoordinateRange& x, const CoordinateRange& y, int dx, int dy) {
  if (innermost == nullptr) return;
  innermost->xs.add(x, dx);
  innermost->ys.add(y, dy);
}

bool LayoutInputs::operator==(const LayoutInputs& o) const {
  return position == o.position && dimensions == o.dimensions && anchor == o.anchor && layout == o.layout &&
         clipSize == o.clipSize && interval == o.interval && pixelPosition == o.pixelPosition &&
         pixelWidth == o.pixelWidth && pixelHeight == o.pixelHeight;
}

void LayoutRecord::record(const LayoutSpan& span, const IntRect& parentBounds, const IntRect& childBounds,
                          const LayoutInputs& childInputs) {
  run = span.reusable() ? LayoutRun::id() : 0;
  against = parentBounds;
  bounds = childBounds;
  inputs = childInputs;
  xs = span.xRange();
  ys = span.yRange();
  // The parent's edges enter the child's sums too.
  xs.add(parentBounds.x1);
  xs.add(parentBounds.x2);
  ys.add(parentBounds.y1);
  ys.add(parentBounds.y2);
  if (!xs.within(LayoutSpan::kMovableLimit, 0) || !ys.within(LayoutSpan::kMovableLimit, 0)) run = 0;
}

bool LayoutRecord::movesTo(const IntRect& parentBounds, const LayoutInputs& childInputs, int* dx, int* dy) const {
  if (run == 0 || run != LayoutRun::id() || childInputs != inputs) return false;
  if (parentBounds.x2 - parentBounds.x1 != against.x2 - against.x1 ||
      parentBounds.y2 - parentBounds.y1 != against.y2 - against.y1)
    return false;
  // A parent whose x1 went from 10 to 40 gives mx = 30, and the recorded ranges must stay inside
  // the limit after that shift too. The outputs are written only on success.
  const int mx = parentBounds.x1 - against.x1, my = parentBounds.y1 - against.y1;
  const double limit = LayoutSpan::kMovableLimit;
  if (!xs.within(limit, mx) || !ys.within(limit, my)) return false;
  *dx = mx;
  *dy = my;
  return true;
}
