/*
 * Draws one frame by giving each pane its own viewport and scissor rectangle and drawing into it,
 * then ruling the frame lines over the whole window. A pending pick takes a separate path: the
 * terrain pane is drawn in GL's selection mode and the hit records go back to the window. Both
 * views set up the same window camera, so each must place it and load its matrices before drawing
 * objects.
 */
#include "world/gl/pane_drawer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "world/gl/text_2d.h"
#include "world/objects/jozz.h"
#include "world/window/selection.h"

namespace {

const int kPickSize = 5;

// Keeps what a pane draws inside its rectangle while it lives. The viewport
// alone does not: a line of bitmap text whose start lies in the pane is
// drawn whole, so in a small window it would run on into the next pane.
class PaneClip {
 public:
  // The destructor switches the test off rather than restoring an earlier state, so clips must not
  // be nested. Scissoring also limits glClear, so a clip still alive at the start of a frame would
  // leave the other panes uncleared.
  explicit PaneClip(const PaneRect& p) {
    glScissor(p.x, p.y, p.width, p.height);
    glEnable(GL_SCISSOR_TEST);
  }
  ~PaneClip() { glDisable(GL_SCISSOR_TEST); }
  PaneClip(const PaneClip&) = delete;
  PaneClip& operator=(const PaneClip&) = delete;
};

}  // namespace

void PaneDrawer::setViewport(int pane) const {
  const PaneRect& p = window_.panes[pane];
  glViewport(p.x, p.y, p.width, p.height);
}

bool PaneDrawer::display() {
  World& w = window_.world;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (window_.picking) {
    if (w.paneMode == JOZZ_PANE) {
      // The terrain view went before the pick could be made.
      window_.endPick(0, nullptr, 0);
    } else {
      drawTerrainPane();
    }
    return false;
  }
  if (w.runState == HELP) {
    drawHelpPane(JOZZ_HELP, jozzHelpText());
    drawHelpPane(TERRAIN_HELP, terrainHelpText());
  } else {
    drawJozzPane();
    drawTerrainPane();
  }
  drawControlPane();
  drawStatusPane();
  drawPaneFrame();
  return true;
}

void PaneDrawer::drawJozzPane() {
  const World& w = window_.world;
  if (w.paneMode == TERRAIN_PANE) return;
  const PaneClip clip(window_.panes[JOZZ_VIEW]);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  setViewport(JOZZ_VIEW);
  const int n = selectedIndex(w);
  // With no selection the camera stays untouched and the pane shows only its title.
  if (n >= 0) {
    Camera& camera = window_.camera;
    camera.aimFrom(*w.jozzes[n], Jozz::kBodySize * 0.6f);  // the eye, above the body
    camera.setPerspective(WorldWindow::kFieldOfView, window_.panes[JOZZ_VIEW].aspect,
                          WorldWindow::kNear, WorldWindow::kFar);
    loadProjection(camera);
    loadView(camera);
    views_.drawObjects(n);
  }
  glLineWidth(2);
  beginText2D();
  drawString(5, 12, "Jozz");
  endText2D();
}

void PaneDrawer::drawTerrainPane() {
  const World& w = window_.world;
  if (w.paneMode == JOZZ_PANE) return;
  const PaneClip clip(window_.panes[TERRAIN_VIEW]);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  setViewport(TERRAIN_VIEW);
  window_.placeTerrainCamera(window_.panes[TERRAIN_VIEW].aspect);
  loadProjection(window_.camera);
  loadView(window_.camera);
  // Copied because endPick() ends the window's pending pick; reading the flag again afterwards
  // would give false.
  const bool picking = window_.picking;
  if (picking) beginPick();
  glPushMatrix();
  // Picking and highlighting happen under this same tilt, so hits and the highlight match what is
  // seen on screen.
  glRotatef(20, 1, 0, 1);
  views_.drawObjects(kNoIndex);
  if (picking) {
    endPick();
  } else {
    const int n = selectedIndex(w);
    if (n >= 0) views_.highlight(n);
  }
  glPopMatrix();
  if (picking) return;
  glLineWidth(2);
  beginText2D();
  drawString(5, 12, "Terrain");
  endText2D();
}

// Selection mode reports whatever falls in the view volume, so the volume is narrowed to a few
// pixels around the click. The projection already loaded is pushed here and popped by endPick().
void PaneDrawer::beginPick() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glSelectBuffer(WorldWindow::kSelectBufferSize, selectBuffer_);
  glRenderMode(GL_SELECT);
  glInitNames();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The mouse counts y from the top and GL from the bottom: in a window 240 high, a click at y =
  // 40 becomes 200. The pick matrix must come before the perspective multiplied in below.
  gluPickMatrix(window_.mouseX, window_.world.windowHeight - window_.mouseY, kPickSize, kPickSize,
                viewport);
  float perspective[16];
  perspectiveMatrix(WorldWindow::kFieldOfView, window_.panes[TERRAIN_VIEW].aspect,
                    WorldWindow::kNear, WorldWindow::kFar, perspective);
  glMultMatrixf(perspective);
  glMatrixMode(GL_MODELVIEW);
}

void PaneDrawer::endPick() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The caller's glPopMatrix() must find the model-view stack current.
  glMatrixMode(GL_MODELVIEW);
  glFlush();
  // Leaving selection mode returns the number of hit records, or a negative value if they
  // overflowed the buffer.
  const GLint hits = glRenderMode(GL_RENDER);
  window_.endPick(hits, selectBuffer_, WorldWindow::kSelectBufferSize);
}

void PaneDrawer::drawControlPane() {
  const PaneRect& pane = window_.panes[CONTROL_PANE];
  const PaneClip clip(pane);
  setViewport(CONTROL_PANE);
  frameCounter_.markFrameStart();
  beginOverlay2D(pane.width, pane.height);
  window_.panel.render(frameCounter_.getFrameInterval());
  frameCounter_.markFrameEnd();
  // Saves the enable flags and colour the panel left, so the text's changes end at glPopAttrib().
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glColor3f(1, 1, 1);
  drawTextLines(controlPaneText(window_.world, window_.frameRate.rate, pane.height));
  glPopAttrib();
  endOverlay2D();
}

void PaneDrawer::drawStatusPane() {
  const PaneRect& pane = window_.panes[STATUS_PANE];
  const PaneClip clip(pane);
  setViewport(STATUS_PANE);
  beginText2D();
  drawTextLines(statusPaneText(window_.world, pane.width, pane.height));
  endText2D();
}

void PaneDrawer::drawHelpPane(int pane, const std::vector<TextLine>& text) {
  const PaneClip clip(window_.panes[pane]);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  setViewport(pane);
  glLineWidth(2);
  beginText2D();
  drawTextLines(text);
  endText2D();
}

void PaneDrawer::drawPaneFrame() {
  const World& w = window_.world;
  glViewport(0, 0, w.windowWidth, w.windowHeight);
  glLineWidth(2);
  beginText2D();
  drawFrameLines(paneFrameLines(w));
  endText2D();
  // Line width is lasting GL state; without this the next frame would start with wide lines.
  glLineWidth(1);
}
