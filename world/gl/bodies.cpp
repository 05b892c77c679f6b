/*
 * Builds each kind of object from boxes and GLU quadrics and draws it at the object's pose. A
 * constructor makes its quadrics, then hands compile a function that draws the shape; compile
 * keeps it and records it in a display list, so draw can replay the list or run the function
 * directly. The quadrics must therefore live as long as the body. Each shape leaves the current
 * colour white.
 */
#include "world/gl/bodies.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "world/gl/block.h"
#include "world/objects/mushroom.h"
#include "world/objects/object.h"
#include "world/objects/pool.h"

namespace {

// Pushes the object's transform: position, rotation, scale.
void pushPose(const WorldObject& object) {
  const Pose& pose = object.pose;
  glPushMatrix();
  glTranslatef(pose.x, pose.y, pose.z);
  // The rows of rotation lie in memory as the columns GL expects, so no transpose is needed.
  glMultMatrixf(&pose.rotation[0][0]);
  glScalef(pose.scale, pose.scale, pose.scale);
}

// A cylinder hanging down from (0, y, 0), of radius `upper` there and
// `lower` at its bottom: GLU builds it along +z, and turned 90 degrees about
// x it runs along -y.
void hangingCylinder(GLUquadric* q, float y, float upper, float lower, float length, int slices,
                     int stacks) {
  glPushMatrix();
  glTranslatef(0, y, 0);
  glRotatef(90, 1, 0, 0);
  gluCylinder(q, upper, lower, length, slices, stacks);
  glPopMatrix();
}

// A disc facing up at height y.
void upwardDisk(GLUquadric* q, float y, float inner, float outer, int slices, int loops) {
  glPushMatrix();
  glTranslatef(0, y, 0);
  glRotatef(-90, 1, 0, 0);
  gluDisk(q, inner, outer, slices, loops);
  glPopMatrix();
}

void sphereAt(GLUquadric* q, float x, float y, float z, float radius) {
  glPushMatrix();
  glTranslatef(x, y, z);
  gluSphere(q, radius, 10, 10);
  glPopMatrix();
}

// A black bar of thickness t from a to b on a face, standing out of it by
// t along `out`.
void bar(const float a[3], const float b[3], const float across[3], const float out[3], float t) {
  float corners[4][3];
  for (int k = 0; k < 3; k++) {
    // Lifting by the full t keeps the bar clear of the face, and half of t to either side of the
    // line gives the width.
    const float lift = out[k] * t;
    corners[0][k] = a[k] - across[k] * t / 2 + lift;
    corners[1][k] = b[k] - across[k] * t / 2 + lift;
    corners[2][k] = b[k] + across[k] * t / 2 + lift;
    corners[3][k] = a[k] + across[k] * t / 2 + lift;
  }
  // Both windings, so the bar shows whatever side it is seen from.
  glBegin(GL_QUADS);
  for (int k = 0; k < 4; k++) glVertex3fv(corners[k]);
  for (int k = 3; k >= 0; k--) glVertex3fv(corners[k]);
  glEnd();
}

// The black bars of the body's box (s wide and deep, h high): its twelve
// edges, a V on each face across z and a diagonal on each face across x.
void drawBars(float s, float h, float e) {
  const float t = e / 2;
  glColor3f(0, 0, 0);
  // u and v choose one of the four edges in each direction, so four passes of three blocks give
  // the twelve edges. Each block runs t past both ends, which fills the corners.
  for (int u = 0; u < 2; u++) {
    for (int v = 0; v < 2; v++) {
      const float y = u * h, z = v * s, x = u * s, yv = v * h;
      drawBlock(-t, s + t, y - t, y + t, z - t, z + t);    // along x
      drawBlock(x - t, x + t, yv - t, yv + t, -t, s + t);  // along z
      drawBlock(x - t, x + t, -t, h + t, z - t, z + t);    // upright
    }
  }
  for (int side = 0; side < 2; side++) {
    const float out = side ? 1.0f : -1.0f, at = side * s;
    const float outZ[3] = {0, 0, out}, acrossX[3] = {1, 0, 0};
    const float upperLeft[3] = {0, h, at}, upperRight[3] = {s, h, at}, bottom[3] = {s / 2, 0, at};
    bar(upperLeft, bottom, acrossX, outZ, e);
    bar(upperRight, bottom, acrossX, outZ, e);
    const float outX[3] = {out, 0, 0}, acrossZ[3] = {0, 0, 1};
    const float low[3] = {at, 0, 0}, high[3] = {at, h, s};
    bar(low, high, acrossZ, outX, e);
  }
}

}  // namespace

Body::~Body() {
  for (int k = 0; k < quadricCount_; k++) gluDeleteQuadric(quadrics_[k]);
  if (list_ != 0) glDeleteLists(list_, 1);
}

GLUquadric* Body::newQuadric() {
  GLUquadric* q = gluNewQuadric();
  if (q == nullptr) return nullptr;
  gluQuadricDrawStyle(q, GLU_FILL);
  gluQuadricNormals(q, GLU_SMOOTH);
  if (quadricCount_ < kMaxQuadrics) {
    quadrics_[quadricCount_++] = q;
  }
  return q;
}

void Body::compile(std::function<void()> shape) {
  shape_ = std::move(shape);
  list_ = glGenLists(1);
  // shape_ is already stored at this point, so if glGenLists gives 0, draw still has the function
  // to run.
  if (list_ == 0) return;
  glNewList(list_, GL_COMPILE);
  shape_();
  glEndList();
}

void Body::draw(const WorldObject& object) const {
  pushPose(object);
  glDisable(GL_TEXTURE_2D);
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode == GL_SELECT || list_ == 0) {
    // Empty when a constructor gave up for want of a quadric; the body then draws nothing.
    if (shape_) shape_();
  } else {
    glCallList(list_);
  }
  glPopMatrix();
}

JozzBody::JozzBody(const float colour[3]) {
  for (int k = 0; k < 3; k++) colour_[k] = colour[k];
  GLUquadric* neck = newQuadric();
  GLUquadric* cap = newQuadric();
  GLUquadric* ring = newQuadric();
  GLUquadric* nose = newQuadric();
  GLUquadric* leftEye = newQuadric();
  GLUquadric* rightEye = newQuadric();
  if (rightEye == nullptr || leftEye == nullptr || nose == nullptr || ring == nullptr ||
      cap == nullptr || neck == nullptr) {
    return;
  }
  // The function reads colour_ through the captured this. It is stored in that same body, which
  // cannot be copied, so the pointer stays good.
  compile([=] {
    const float s = kSize, h = 0.5f * s, e = s * s;
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glTranslatef(-0.5f * s, 0, -0.5f * s);  // centred on the creature's origin
    glColor3f(1, 1, 1);
    drawBlock(0, s, 0, h, 0, s);
    drawBars(s, h, e);
    glColor3fv(colour_);
    glPushMatrix();
    glTranslatef(0.5f * s, 0, 0.5f * s);
    // The neck runs from 0.75s down to 0.5s, the top of the box. The disc and ring close it,
    // meeting at 0.15s and ending at its radius of 0.2s.
    hangingCylinder(neck, 0.75f * s, 0.2f * s, 0.2f * s, 0.25f * s, 25, 5);
    upwardDisk(cap, 0.75f * s, 0, 0.15f * s, 25, 5);
    glColor3f(0.5f, 0.5f, 0.5f);
    upwardDisk(ring, 0.75f * s, 0.15f * s, 0.2f * s, 25, 5);
    glPopMatrix();
    // The nose sits toward +z, the forward axis, and reaches 0.05s past the neck; the eyes are
    // centred on the neck's surface at either side. All three keep the ring's grey.
    sphereAt(nose, 0.5f * s, 0.63f * s, 0.65f * s, 0.1f * s);
    sphereAt(leftEye, 0.3f * s, 0.63f * s, 0.5f * s, 0.05f * s);
    sphereAt(rightEye, 0.7f * s, 0.63f * s, 0.5f * s, 0.05f * s);
    glColor3f(1, 1, 1);
    glPopMatrix();
  });
}

void JozzBody::highlight(const WorldObject& object) const {
  pushPose(object);
  glDisable(GL_TEXTURE_2D);
  glColor4f(colour_[0], colour_[1], colour_[2], 0.5f);
  // Half of what is already in the frame shows through, so the body should be drawn before its
  // highlight.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glutSolidSphere(kSize, 20, 20);
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  glPopMatrix();
}

MushroomBody::MushroomBody(const float colour[3]) {
  GLUquadric* stalk = newQuadric();
  GLUquadric* cap = newQuadric();
  GLUquadric* band = newQuadric();
  if (stalk == nullptr || cap == nullptr || band == nullptr) return;
  // Copied into an array so that the stored function holds the values; capturing the parameter
  // would keep only a pointer to the caller's data.
  const float c[3] = {colour[0], colour[1], colour[2]};
  compile([=] {
    const float r = Mushroom::kRadius, h = Mushroom::kHeight;
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glColor3fv(c);
    hangingCylinder(stalk, 0.75f * h, 0.5f * r, 0.5f * r, 0.75f * h, 20, 10);
    // Spans 0.9h down to 0.65h, overlapping the stalk's top at 0.75h; the band covers 0.7h to
    // 0.6h, across the cap's rim.
    hangingCylinder(cap, 0.9f * h, 0, r, 0.25f * h, 20, 5);  // apex on top
    glColor3f(0.5f, 0.5f, 0.5f);
    hangingCylinder(band, 0.7f * h, r, r, 0.1f * h, 20, 2);
    glColor3f(1, 1, 1);
    glPopMatrix();
  });
}

PoolBody::PoolBody(const float colour[3]) {
  GLUquadric* side = newQuadric();
  GLUquadric* top = newQuadric();
  if (side == nullptr || top == nullptr) return;
  const float c[3] = {colour[0], colour[1], colour[2]};
  compile([=] {
    const float r = Pool::kRadius, h = Pool::kHeight;
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glColor3fv(c);
    // gluCylinder has no end caps, so the disc below supplies the top; the underside stays open.
    hangingCylinder(side, h, r, r, h, 20, 2);
    upwardDisk(top, h, 0, r, 20, 5);
    glColor3f(1, 1, 1);
    glPopMatrix();
  });
}
