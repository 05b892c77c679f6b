/*
 * Draws bitmap strings and line segments in pixel coordinates over the current viewport. Both
 * begin functions push the projection and model-view matrices and load a top-left pixel
 * projection, so each needs its matching end to pop them. The text pair saves enable flags and
 * colour on the attribute stack, while the overlay pair switches depth test and culling outright.
 */
#include "world/gl/text_2d.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

namespace {

void pushPixelProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // A pane of no width or height shows nothing; an empty volume would be
  // refused (and leave the identity).
  glOrtho(0, width > 0 ? width : 1, height > 0 ? height : 1, 0, -1, 1);
  // Model-view goes last so that it stays the selected matrix for the drawing that follows.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void popPixelProjection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void viewportSize(int* width, int* height) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  *width = viewport[2];
  *height = viewport[3];
}

}  // namespace

void beginText2D() {
  int width, height;
  viewportSize(&width, &height);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  pushPixelProjection(width, height);
  glColor3f(1, 1, 1);
}

void endText2D() {
  popPixelProjection();
  glPopAttrib();
}

void drawString(int x, int y, const std::string& text) {
  // GL drops the whole string when this position is clipped, as at x = -1.
  glRasterPos2i(x, y);
  // The cast keeps characters above 127 from becoming negative codes.
  for (char c : text) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(c));
}

void drawTextLines(const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines) drawString(line.x, line.y, line.text);
}

void drawFrameLines(const std::vector<FrameLine>& lines) {
  glBegin(GL_LINES);
  for (const FrameLine& line : lines) {
    glVertex2i(line.x1, line.y1);
    glVertex2i(line.x2, line.y2);
  }
  glEnd();
}

void beginOverlay2D(int width, int height) {
  if (width <= 0 || height <= 0) viewportSize(&width, &height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  pushPixelProjection(width, height);
}

void endOverlay2D() {
  popPixelProjection();
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
}
