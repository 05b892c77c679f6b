/*
 * Holds a rotation as a quaternion with vector part x, y, z and scalar part w, and composes,
 * stores and converts it. Rotations come in from an angle and axis in radians or from Euler angles
 * in degrees, and go out as a 4x4 matrix or as Euler angles. The two product methods share
 * compositionCount, through which countComposition renormalizes a result from time to time. The v*
 * helpers work on plain arrays of three floats.
 */
#include "common/quaternion.h"

#include <math.h>
#include <stdint.h>

#include <new>

#include "common/fileio.h"
#include "common/kavra_assert.h"


namespace {

const int kMaxCompositions = 100;

// Single-precision pi, product and quotient in double, result in float (as
// the world program's angle conversions compute them).
const double kPi = 3.1415927f;
float toRadians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }
float toDegrees(float radians) { return static_cast<float>(radians * 180.0 / kPi); }

// Two-argument arctangent in double on float arguments, back to float.
float atan2f_d(float y, float x) {
  return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace

cQuaternion::cQuaternion() : x(0), y(0), z(0), w(1), compositionCount(0) {}

cQuaternion::cQuaternion(float q[4]) : compositionCount(0) { init(q); }

// compositionCount is left alone, so the constructor and load set it themselves.
void cQuaternion::init(float q[4]) {
  x = q[0];
  y = q[1];
  z = q[2];
  w = q[3];
}

void cQuaternion::clear() {
  x = y = z = 0;
  w = 1;
  compositionCount = 0;
}

cQuaternion* cQuaternion::clone() {
  cQuaternion* q = new (std::nothrow) cQuaternion();
  KAVRA_ASSERT(q != NULL);
  // Still needed after the assertion, which evaluates nothing in the edition that checks no
  // preconditions.
  if (q == NULL) return NULL;
  q->x = x;
  q->y = y;
  q->z = z;
  q->w = w;
  return q;
}

bool cQuaternion::load(FILE* fp) {
  float q[4];
  int32_t count = 0;
  // All five values are read into locals first, so a failed load leaves the object as it was,
  // though the stream has advanced.
  for (int i = 0; i < 4; i++) {
    if (myfreadFloat(&q[i], fp) != 1) return false;
  }
  if (myfreadInt(&count, fp) != 1) return false;
  init(q);
  compositionCount = count;
  return true;
}

bool cQuaternion::save(FILE* fp) {
  const float q[4] = {x, y, z, w};
  bool ok = true;
  for (int i = 0; i < 4; i++) {
    // Any positive result counts as success, because the text edition returns a number of
    // characters instead of 1. Writing goes on after a failure, and the result still reports it.
    if (myfwriteFloat(&q[i], fp) <= 0) ok = false;
  }
  int32_t count = compositionCount;
  if (myfwriteInt(&count, fp) <= 0) ok = false;
  return ok;
}

void cQuaternion::vzero(float* v) { v[0] = v[1] = v[2] = 0; }

void cQuaternion::vset(float* v, float vx, float vy, float vz) {
  v[0] = vx;
  v[1] = vy;
  v[2] = vz;
}

void cQuaternion::vsub(const float* a, const float* b, float* out) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

void cQuaternion::vcopy(const float* a, float* out) {
  out[0] = a[0];
  out[1] = a[1];
  out[2] = a[2];
}

void cQuaternion::vcross(const float* a, const float* b, float* out) {
  // The temporary lets out be the same array as a or b.
  float t[3];
  t[0] = a[1] * b[2] - a[2] * b[1];
  t[1] = a[2] * b[0] - a[0] * b[2];
  t[2] = a[0] * b[1] - a[1] * b[0];
  vcopy(t, out);
}

float cQuaternion::vlength(const float* v) {
  return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void cQuaternion::vscale(float* v, float s) {
  v[0] *= s;
  v[1] *= s;
  v[2] *= s;
}

void cQuaternion::vnormal(float* v) { vscale(v, 1.0f / vlength(v)); }

float cQuaternion::vdot(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cQuaternion::vadd(const float* a, const float* b, float* out) {
  out[0] = a[0] + b[0];
  out[1] = a[1] + b[1];
  out[2] = a[2] + b[2];
}

void cQuaternion::normalize_quat() {
  float s = x * x + y * y + z * z + w * w;
  x /= s;
  y /= s;
  z /= s;
  w /= s;
}

void cQuaternion::countComposition(cQuaternion* dest) {
  // The counter belongs to the object the product was called on, while the normalized quaternion
  // is dest. Counting from 0, the first 100 products only count; the 101st resets the counter and
  // normalizes.
  if (++compositionCount > kMaxCompositions) {
    compositionCount = 0;
    dest->normalize_quat();
  }
}

void cQuaternion::add_quats(cQuaternion* q1, cQuaternion* q2, cQuaternion* dest) {
  // Both operands are copied before dest is written, so dest may be q1 or q2.
  const float a[3] = {q1->x, q1->y, q1->z};
  const float b[3] = {q2->x, q2->y, q2->z};
  const float s = q1->w, t = q2->w;
  float t1[3], t2[3], t3[3], sum[3];
  vcopy(a, t1);
  vscale(t1, t);
  vcopy(b, t2);
  vscale(t2, s);
  // The order b, a makes the result the product q2 * q1: under build_rotmatrix, q1's rotation acts
  // first and q2's second.
  vcross(b, a, t3);
  vadd(t1, t2, sum);
  vadd(t3, sum, sum);
  const float scalar = s * t - vdot(a, b);
  dest->x = sum[0];
  dest->y = sum[1];
  dest->z = sum[2];
  dest->w = scalar;
  countComposition(dest);
}

void cQuaternion::mult_quats(cQuaternion* q1, cQuaternion* q2, cQuaternion* dest) {
  // The same product q2 * q1 as in add_quats, but dest is written while the operands are still
  // being read, so it must be neither q1 nor q2.
  dest->w = q2->w * q1->w - q2->x * q1->x - q2->y * q1->y - q2->z * q1->z;
  dest->x = q1->x * q2->w + q2->x * q1->w + q2->y * q1->z - q1->y * q2->z;
  dest->y = q1->y * q2->w - q1->z * q2->x + q2->y * q1->w + q2->z * q1->x;
  dest->z = q2->w * q1->z + q2->x * q1->y - q1->x * q2->y + q2->z * q1->w;
  countComposition(dest);
}

void cQuaternion::build_rotmatrix(float m[4][4]) {
  // Assumes unit length. The matrix multiplies column vectors: a quarter turn about z (z = w =
  // 0.7071) gives m[0][0] = 0 and m[1][0] = 1, taking the x axis to the y axis.
  m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  m[0][1] = 2.0f * (x * y - z * w);
  m[0][2] = 2.0f * (z * x + y * w);
  m[0][3] = 0.0f;

  m[1][0] = 2.0f * (x * y + z * w);
  m[1][1] = 1.0f - 2.0f * (z * z + x * x);
  m[1][2] = 2.0f * (y * z - x * w);
  m[1][3] = 0.0f;

  m[2][0] = 2.0f * (z * x - y * w);
  m[2][1] = 2.0f * (y * z + x * w);
  m[2][2] = 1.0f - 2.0f * (y * y + x * x);
  m[2][3] = 0.0f;

  m[3][0] = 0.0f;
  m[3][1] = 0.0f;
  m[3][2] = 0.0f;
  m[3][3] = 1.0f;
}

void cQuaternion::loadRotation(float angle, float axis[3]) {
  // Scales the caller's own array to unit length, so axis is changed on return.
  vnormal(axis);
  const float s = sinf(angle / 2.0f);
  x = axis[0] * s;
  y = axis[1] * s;
  z = axis[2] * s;
  w = cosf(angle / 2.0f);
  normalize_quat();
}

void cQuaternion::mergeRotation(float angle, float axis[3]) {
  cQuaternion r;
  // The axis is used as given, unlike in loadRotation, so the caller must pass one of unit length.
  const float s = sinf(angle / 2.0f);
  r.x = axis[0] * s;
  r.y = axis[1] * s;
  r.z = axis[2] * s;
  r.w = cosf(angle / 2.0f);
  r.normalize_quat();
  // mult_quats cannot read from its destination, hence the copy. The result is previous * r, so
  // the new rotation acts before the old one, that is, about the already turned axes.
  cQuaternion previous = *this;
  mult_quats(&r, &previous, this);
  normalize_quat();
}

void cQuaternion::makeQFromEulerAngles(float pitch, float yaw, float roll) {
  // Half angles, as a quaternion needs. Pitch turns about x, yaw about y and roll about z, applied
  // in that order; a pitch of 90 alone gives x = w = 0.7071.
  const float p = toRadians(pitch) * 0.5f;
  const float q = toRadians(yaw) * 0.5f;
  const float r = toRadians(roll) * 0.5f;
  const float cp = cosf(p), sp = sinf(p);
  const float cq = cosf(q), sq = sinf(q);
  const float cr = cosf(r), sr = sinf(r);
  x = cr * cq * sp - sr * sq * cp;
  y = cr * sq * cp + sr * cq * sp;
  z = sr * cq * cp - cr * sq * sp;
  w = cr * cq * cp + sr * sq * sp;
}

void cQuaternion::getEulerAngles(float& pitch, float& yaw, float& roll) {
  // This is the matrix element m[2][0], which equals minus the sine of the yaw.
  const float h = 2.0f * (x * z - w * y);
  // Near a yaw of 90 or -90 degrees, pitch and roll turn about the same line and cannot be told
  // apart, so pitch is set to 0 and roll takes the whole turn. The test also keeps the asin
  // argument below within -1..1.
  if (fabs(static_cast<double>(h)) > 0.999999) {
    pitch = 0.0f;
    yaw = toDegrees(-1.5707964f * h / fabsf(h));
    roll = toDegrees(atan2f_d(-2.0f * (x * y - w * z), -h * 2.0f * (w * y + x * z)));
  } else {
    // Undoes makeQFromEulerAngles: x = w = 0.7071 gives atan2(1, 0), a pitch of 90. Yaw comes back
    // within -90..90, so angles outside that range return as an equivalent set.
    pitch = toDegrees(atan2f_d(2.0f * (y * z + x * w), w * w - x * x - y * y + z * z));
    yaw = toDegrees(static_cast<float>(asin(static_cast<double>(-h))));
    roll = toDegrees(atan2f_d(2.0f * (w * z + x * y), w * w + x * x - y * y - z * z));
  }
}
