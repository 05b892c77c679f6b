// PaneDrawer: draws the window's panes from the window's state.
//
// One frame: the creature's eye view and the terrain view (or, in the help
// state, the two help panes), the control panel with the frame rate and
// the cycle count, the selected creature's status and the white frame
// between the panes. While a pick is pending the frame draws only the
// terrain view in GL's selection mode, around the last click, and hands
// the hits to the window; that frame is not shown.
#ifndef KAVRA_WORLD_GL_PANE_DRAWER_H_
#define KAVRA_WORLD_GL_PANE_DRAWER_H_

#include <stdint.h>

#include "gui/fps_counter.h"
#include "world/gl/world_views.h"
#include "world/window/pane_texts.h"
#include "world/window/world_window.h"

class PaneDrawer {
 public:
  PaneDrawer(WorldWindow& window, WorldViews& views) : window_(window), views_(views) {}

  // Draws one frame into the back buffer; true when it is to be shown
  // (false after a pick).
  bool display();

  void drawJozzPane();
  void drawTerrainPane();
  void drawControlPane();
  void drawStatusPane();
  void drawHelpPane(int pane, const std::vector<TextLine>& text);
  void drawPaneFrame();

 private:
  void setViewport(int pane) const;
  void beginPick();
  void endPick();

  WorldWindow& window_;
  WorldViews& views_;
  FPSCounter frameCounter_;  // the panel's clock
  uint32_t selectBuffer_[WorldWindow::kSelectBufferSize];
};

#endif  // KAVRA_WORLD_GL_PANE_DRAWER_H_
