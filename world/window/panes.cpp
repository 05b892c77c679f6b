/*
 * Splits the window at half its width and at the band's top edge into rectangles counted from the
 * bottom left, and tests whether a point lies in one.
 */
#include "world/window/panes.h"

#include "world/simulation/world.h"

void PaneRect::set(int x_, int y_, int width_, int height_) {
  x = x_;
  y = y_;
  width = width_;
  height = height_;
  aspect = height < 1 ? 1.0f : static_cast<float>(width) / static_cast<float>(height);
}

bool PaneRect::contains(int px, int yUp) const {
  return px >= x && px - x < width && yUp >= y && yUp - y < height;
}

void layoutPaneRects(int w, int h, int b, int paneMode, PaneRect panes[PANE_COUNT]) {
  // Both halves round down: a width of 7 gives two panes of 3 and leaves column 6 to neither.
  const int half = w / 2, top = h - b;
  if (paneMode == TERRAIN_PANE) {
    panes[TERRAIN_VIEW].set(0, b, w, top);
  } else if (paneMode == BOTH_PANES) {
    panes[TERRAIN_VIEW].set(0, b, half, top);
  }
  if (paneMode == JOZZ_PANE) {
    panes[JOZZ_VIEW].set(0, b, w, top);
  } else if (paneMode == BOTH_PANES) {
    panes[JOZZ_VIEW].set(half, b, half, top);
  }
  panes[CONTROL_PANE].set(0, 0, half, b);
  panes[STATUS_PANE].set(half, 0, half, b);
  panes[TERRAIN_HELP].set(0, b, half, top);
  panes[JOZZ_HELP].set(half, b, half, top);
}
