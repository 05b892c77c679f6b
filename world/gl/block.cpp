/*
 * Draws an axis-aligned box from one table of faces, sent either as filled quads or as line loops.
 * Both public functions pass through drawFaces, which differs only in the primitive mode, so the
 * outline follows the same corners as the solid box.
 */
#include "world/gl/block.h"

#include <GL/gl.h>

namespace {

// One face: its normal, then four vertices, each as a corner choice
// (0: min, 1: max) per axis and its texture coordinate.
struct Face {
  float normal[3];
  struct {
    int x, y, z;
    float s, t;
  } corners[4];
};

// The corner order within a face sets its winding, so reordering can get it culled. The first
// corner, {1, 1, 0, 1, 1}, is (xmax, ymax, zmin) with texture coordinate (1, 1).
const Face kFaces[6] = {
    {{1, 0, 0}, {{1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}, {1, 0, 0, 1, 0}}},
    {{0, -1, 0}, {{1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 0, 0}}},
    {{-1, 0, 0}, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 1, 1, 1, 1}, {0, 1, 0, 1, 0}}},
    {{0, 1, 0}, {{1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}, {0, 1, 1, 0, 0}, {1, 1, 1, 1, 0}}},
    {{0, 0, 1}, {{1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}, {0, 0, 1, 0, 0}}},
    {{0, 0, -1}, {{0, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {1, 0, 0, 0, 0}}},
};

void drawFaces(GLenum mode, float xmin, float xmax, float ymin, float ymax, float zmin,
               float zmax) {
  const float x[2] = {xmin, xmax}, y[2] = {ymin, ymax}, z[2] = {zmin, zmax};
  for (const Face& face : kFaces) {
    glBegin(mode);
    glNormal3fv(face.normal);
    for (const auto& c : face.corners) {
      glTexCoord2f(c.s, c.t);
      glVertex3f(x[c.x], y[c.y], z[c.z]);
    }
    glEnd();
  }
}

}  // namespace

void drawBlock(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax) {
  drawFaces(GL_QUADS, xmin, xmax, ymin, ymax, zmin, zmax);
}

void drawBlockOutline(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax) {
  drawFaces(GL_LINE_LOOP, xmin, xmax, ymin, ymax, zmin, zmax);
}
