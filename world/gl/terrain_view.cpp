/*
 * Draws the terrain by replaying display lists built once for its block size, moved into place
 * cell by cell. The constructor compiles the lists and zeroes the texture names, loadTextures()
 * fills the names in, and draw() uses whatever names are there, zero meaning untextured. The ramp
 * is modelled in one direction, falling towards +z, and draw() turns it for the others.
 */
#include "world/gl/terrain_view.h"

#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>

#include "common/fileio.h"
#include "world/gl/block.h"
#include "world/gl/textures.h"

namespace {

// The slope of a ramp piece: its high edge at z = 0, y = b, its low edge at
// z = 2b, y = 0, for x from 0 to b. A point `s` up from the low edge on the
// line x.
void slopeVertex(float x, float s, float b) { glVertex3f(x, 0.447f * s, 2 * b - 0.894f * s); }

void quad(float b, float x0, float s0, float x1, float s1, float x2, float s2, float x3, float s3) {
  glBegin(GL_QUADS);
  slopeVertex(x0, s0, b);
  slopeVertex(x1, s1, b);
  slopeVertex(x2, s2, b);
  slopeVertex(x3, s3, b);
  glEnd();
}

void triangle(float b, float x0, float s0, float x1, float s1, float x2, float s2) {
  glBegin(GL_TRIANGLES);
  slopeVertex(x0, s0, b);
  slopeVertex(x1, s1, b);
  slopeVertex(x2, s2, b);
  glEnd();
}

// Ten black chevrons pointing up the slope on white, every piece wound
// counter-clockwise seen from above.
void drawSlope(float b) {
  // A run of 2b and a rise of b make the slope sqrt(5) * b = 2.236b long. The spacing c lets the
  // tenth chevron end exactly at the top: its tip lies at 9c + 2c + w = length. For b = 0.05,
  // length is 0.1118, w about 0.0028 and c about 0.0099.
  const float length = 2.236f * b, w = length * 0.25f / 10, c = (length - w) / 11, e = b / 2;
  glNormal3f(0, 0.894f, 0.447f);
  for (int k = 0; k < 10; k++) {
    const float low = k * c, apex = k * c + 2 * c;
    glColor3f(1, 1, 1);
    if (k == 0) {
      triangle(b, 0, 0, b, 0, e, 2 * c);
    } else {
      const float previousLow = low - c + w, previousApex = apex - c + w;
      // White fills the gap of c - w above the previous chevron. Bands are split at the middle
      // line because a chevron is concave and GL_QUADS needs convex shapes.
      quad(b, 0, previousLow, e, previousApex, e, apex, 0, low);
      quad(b, e, previousApex, b, previousLow, b, low, e, apex);
    }
    glColor3f(0, 0, 0);
    quad(b, 0, low, e, apex, e, apex + w, 0, low + w);
    quad(b, e, apex, b, low, b, low + w, e, apex + w);
  }
  glColor3f(1, 1, 1);
  const float lastTop = 9 * c + w;
  triangle(b, 0, lastTop, e, length, 0, length);
  triangle(b, e, length, b, lastTop, b, length);
  glColor3f(1, 1, 1);
}

// The corners must run counter-clockwise seen from outside, or culling hides the side. The colour
// outlives the list, so it goes back to white to keep grey out of the modulated block textures.
void sideTriangle(float nx, const float a[3], const float b[3], const float c[3]) {
  glColor3f(0.5f, 0.5f, 0.5f);
  glBegin(GL_TRIANGLES);
  glNormal3f(nx, 0, 0);
  glVertex3fv(a);
  glVertex3fv(b);
  glVertex3fv(c);
  glEnd();
  glColor3f(1, 1, 1);
}

}  // namespace

TerrainView::TerrainView(const Terrain& terrain) : terrain_(terrain) {
  for (unsigned& t : textures_) t = 0;
  compileLists();
}

TerrainView::~TerrainView() {
  for (unsigned& t : textures_) {
    if (t != 0) glDeleteTextures(1, &t);
  }
  if (blockList_ != 0) glDeleteLists(blockList_, 4);
}

void TerrainView::compileLists() {
  const float b = terrain_.blockSize;
  // The four names are consecutive, so the destructor frees them from the first alone. On failure
  // the result is 0, which draw() also tests for.
  blockList_ = glGenLists(4);
  slopeList_ = blockList_ + 1;
  leftSideList_ = blockList_ + 2;
  rightSideList_ = blockList_ + 3;
  if (blockList_ == 0) return;
  glNewList(blockList_, GL_COMPILE);
  drawBlock(0, b, 0, b, 0, b);
  glEndList();
  glNewList(slopeList_, GL_COMPILE);
  drawSlope(b);
  glEndList();
  const float origin[3] = {0, 0, 0}, left1[3] = {0, 0, 2 * b}, left2[3] = {0, b, 0};
  const float right0[3] = {b, 0, 0}, right1[3] = {b, b, 0}, right2[3] = {b, 0, 2 * b};
  glNewList(leftSideList_, GL_COMPILE);
  sideTriangle(-1, origin, left1, left2);
  glEndList();
  glNewList(rightSideList_, GL_COMPILE);
  sideTriangle(1, right0, right1, right2);
  glEndList();
}

bool TerrainView::loadTextures(std::string* error) {
  for (int index = 0; index < kTextureCount; index++) {
    char name[32];
    if (index < kLetterCount) {
      snprintf(name, sizeof name, "images/%c.bmp", 'A' + index);
    } else {
      snprintf(name, sizeof name, "images/gray.bmp");
    }
    char* path = getResourcePath(name);
    // This ends the loading for "images/A.bmp" too; only a failed load of that picture is let pass
    // below.
    if (path == nullptr) {
      *error = std::string("Cannot get texture path for ") + name + "\n";
      return false;
    }
    const bool loaded = loadBmpTexture(path, textures_, index);
    const std::string message = std::string("Cannot load texture for ") + path + "\n";
    free(path);
    if (loaded) continue;
    if (index == 0) {
      fputs(message.c_str(), stderr);  // the blocks lettered A stay untextured
      continue;
    }
    *error = message;
    return false;
  }
  return true;
}

void TerrainView::draw() const {
  if (blockList_ == 0) return;
  const float b = terrain_.blockSize;
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  for (int i = 0; i < terrain_.width; i++) {
    for (int j = 0; j < terrain_.depth; j++) {
      const TerrainCell& cell = terrain_.cells[i][j];
      // A ramp covers two cells but is drawn once, from its upper cell.
      if (cell.kind == RAMP && terrain_.isUpperRampCell(i, j)) {
        const float h = cell.height * b;
        glPushMatrix();
        // The piece turns about its corner, and the translation puts that corner where the high
        // edge lies on the upper cell's outer side. Direction 1 at cell (2, 1) with b = 0.05 moves
        // it to x = 0.15, z = 0.05, and the slope falls towards -x as far as x = 0.05. Directions
        // 0 and 2 fall towards +z and -z, the default towards +x.
        switch (cell.rampDirection) {
          case 0:
            glTranslatef(i * b, h, j * b);
            break;
          case 1:
            glTranslatef((i + 1) * b, h, j * b);
            glRotatef(-90, 0, 1, 0);
            break;
          case 2:
            glTranslatef((i + 1) * b, h, (j + 1) * b);
            glRotatef(180, 0, 1, 0);
            break;
          default:
            glTranslatef(i * b, h, (j + 1) * b);
            glRotatef(90, 0, 1, 0);
            break;
        }
        // The slope is not textured: no letter's texture may tint it.
        glBindTexture(GL_TEXTURE_2D, 0);
        glCallList(slopeList_);
        glCallList(leftSideList_);
        glCallList(rightSideList_);
        glPopMatrix();
      }
      for (size_t k = 0; k < cell.letters.size(); k++) {
        const int letter = cell.letters[k];
        glPushMatrix();
        glTranslatef(i * b, k * b, j * b);
        // A letter outside the table gets name 0, just like a picture that did not load.
        glBindTexture(GL_TEXTURE_2D,
                      letter >= 0 && letter < kTextureCount ? textures_[letter] : 0);
        glCallList(blockList_);
        glPopMatrix();
      }
    }
  }
}
