// What a panel keeps of a child panel's layout, to reuse it moved.
//
// A panel measures a child panel by laying it out against its own rectangle
// as it stands. When the same child is to be measured again in the same
// layout run against a rectangle of the same size somewhere else, its whole
// subtree would come out as before, moved by the offset between the two
// rectangles, provided that
// - nothing it reads has changed: its layout left every layout input of its
//   subtree as it found it (no widget's position, dimensions, anchor or
//   parent changed while it ran), and the child's own inputs are still those
//   it left;
// - moving it is exact: every window coordinate it rounded down was computed
//   without rounding error (from positions and dimensions of at least 2^-16
//   in size, pixel x positions in steps of 2^-10) and lies within
//   kMovableLimit pixels of the origin, before the move and after it;
// - it holds only widgets whose rectangles follow from their own inputs and
//   their parent's rectangle (panels, labels, buttons, check boxes, radio
//   buttons, sliders, text boxes, separators): a combo box or tabbed panel
//   re-parents and resizes inner panels of its own.
// LayoutSpan watches a layout while it runs, LayoutRecord keeps what it saw,
// and LayoutRun tells one run (an outermost panel layout) from the next:
// records are good for the run that made them only.
//
// One thread; the spans nest as the layouts do.
#ifndef KAVRA_GUI_LAYOUT_RECORD_H_
#define KAVRA_GUI_LAYOUT_RECORD_H_

#include <stdint.h>

#include "gui/tuples.h"

// The values that window coordinates took, along one axis.
struct CoordinateRange {
  double lo = 1e300, hi = -1e300;  // empty

  void add(double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  void add(const CoordinateRange& other, int shift);
  // Whether every value, moved by `shift`, lies strictly within +-limit.
  bool within(double limit, int shift) const;
};

class LayoutSpan {
 public:
  // Coordinates within this distance of the origin are computed exactly
  // from movable inputs (see above).
  static constexpr double kMovableLimit = 8192;

  LayoutSpan();   // opens a span inside the current one
  ~LayoutSpan();  // and adds what it saw to it

  // Whether a span is open: outside one nothing needs noting.
  static bool watching() { return innermost != nullptr; }
  // A window coordinate (axis 0: x, 1: y) about to be rounded down.
  static void noteCoordinate(int axis, double v) {
    if (innermost == nullptr) return;
    if (v > -kMovableLimit && v < kMovableLimit)
      (axis == 0 ? innermost->xs : innermost->ys).add(v);
    else
      innermost->movable = false;  // far out, or NaN
  }
  // Something a move might not reproduce: an input too fine to move
  // exactly, or a widget whose rectangle depends on more than its inputs.
  static void noteNotMovable() {
    if (innermost != nullptr) innermost->movable = false;
  }
  // A layout input of some widget changed.
  static void noteInputChange() { ++inputChanges; }
  // The values a size or position computed from them moves exactly by an
  // integer offset; a pixel x position that the inside-parent correction
  // adds to a coordinate in single precision must also come in steps of
  // 2^-10.
  static bool movableValue(float v);
  static bool movablePixelX(float v);

  // Adds the work of a reused layout, moved by (dx, dy).
  static void noteReused(const CoordinateRange& x, const CoordinateRange& y, int dx, int dy);

  // Whether the layout watched so far changed no input and can be moved.
  bool reusable() const { return movable && inputChanges == changesAtStart; }
  const CoordinateRange& xRange() const { return xs; }
  const CoordinateRange& yRange() const { return ys; }

 private:
  LayoutSpan* outer;
  CoordinateRange xs, ys;
  bool movable;
  uint64_t changesAtStart;

  static LayoutSpan* innermost;
  static uint64_t inputChanges;
};

// Marks one layout run: the first (outermost) panel layout starts a new one.
class LayoutRun {
 public:
  LayoutRun() {
    if (depth++ == 0) ++current;
  }
  ~LayoutRun() { --depth; }
  static uint64_t id() { return current; }

 private:
  static int depth;
  static uint64_t current;
};

// A panel's own layout inputs (its parent's rectangle aside).
struct LayoutInputs {
  Float2 position, dimensions;
  int anchor = 0, layout = 0, clipSize = 0;
  Int2 interval;
  bool pixelPosition = false, pixelWidth = false, pixelHeight = false;

  bool operator==(const LayoutInputs& o) const;
  bool operator!=(const LayoutInputs& o) const { return !(*this == o); }
};

// A measured child panel's layout: what it was laid out against and what it
// left, for the run that made it.
struct LayoutRecord {
  uint64_t run = 0;   // 0: nothing recorded
  IntRect against;    // the parent's rectangle it saw
  IntRect bounds;     // the child's rectangle it left
  LayoutInputs inputs;
  CoordinateRange xs, ys;  // the coordinates it rounded, the parent's included

  // Records the span that watched the layout; an unusable span records
  // nothing.
  void record(const LayoutSpan& span, const IntRect& parentBounds, const IntRect& childBounds,
              const LayoutInputs& childInputs);
  // The offset that moves the recorded layout onto `parentBounds`, when the
  // child, whose inputs are now `childInputs`, may take it: false otherwise.
  bool movesTo(const IntRect& parentBounds, const LayoutInputs& childInputs, int* dx, int* dy) const;
  void clear() { run = 0; }
};

#endif  // KAVRA_GUI_LAYOUT_RECORD_H_
