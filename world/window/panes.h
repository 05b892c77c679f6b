// The panes of the world's window: rectangles in window pixels (x from the
// left, y from the bottom) computed from the window's size, the height of
// its bottom band and the pane mode.
//
// Above the band: the terrain view and the creature's eye view, one of
// them across the whole width or both side by side (terrain left), or, in
// the help state, the two help panes. In the band: the control panel left
// and the creature's status right. A view the mode does not show keeps the
// rectangle it had.
#ifndef KAVRA_WORLD_WINDOW_PANES_H_
#define KAVRA_WORLD_WINDOW_PANES_H_

enum PaneIndex {
  TERRAIN_VIEW = 0,
  JOZZ_VIEW = 1,
  CONTROL_PANE = 2,
  STATUS_PANE = 3,
  TERRAIN_HELP = 4,
  JOZZ_HELP = 5,
  PANE_COUNT = 6,
};

struct PaneRect {
  int x = 0;
  int y = 0;  // from the bottom of the window
  int width = 0;
  int height = 0;
  float aspect = 1.0f;  // width / height, 1 for a height below 1

  void set(int x, int y, int width, int height);
  // Whether x lies in [x, x + width) and yUp in [y, y + height).
  bool contains(int px, int yUp) const;
};

// Lays out the panes of a window of width w, height h and band height b in
// `paneMode` (a PaneMode).
void layoutPaneRects(int w, int h, int b, int paneMode, PaneRect panes[PANE_COUNT]);

#endif  // KAVRA_WORLD_WINDOW_PANES_H_
