/*
 * Turns and moves one object by quaternion composition and carries points between its local space
 * and the world. The quaternion is the source of truth: code that changes it must call
 * rebuildRotation before the matrix is read, because the axis getters and modelTransform take the
 * turn from rotation while the angle getters use orientation. Setting one angle goes through
 * update as a single step with the speed held at 0.
 */
#include "world/geometry/pose.h"

#include <math.h>

#include "network/value_stream.h"
#include "world/geometry/vector3.h"
#include "world/simulation/checked_values.h"
#include "world/variants/angle.h"

namespace {

const float kTiny = 1e-10f;
const float kParallelCosine = 0.9999f;
// A quaternion composition counter never holds more than this.
const int kMaxCompositionCount = 100;

// Tests each component, not the length, so a vector such as (1e-9, 0, 0) still counts as non-zero.
bool isZeroVector(const float v[3]) {
  return fabsf(v[0]) < kTiny && fabsf(v[1]) < kTiny && fabsf(v[2]) < kTiny;
}

void copyRow(const float rotation[4][4], int row, float out[3]) {
  out[0] = rotation[row][0];
  out[1] = rotation[row][1];
  out[2] = rotation[row][2];
}

}  // namespace

Pose::Pose() { reset(); }

void Pose::init(float pitch, float yaw, float roll, float pitchRate_,
                float yawRate_, float rollRate_, float x_, float y_, float z_,
                float scale_, float speed_) {
  pitchRate = pitchRate_;
  yawRate = yawRate_;
  rollRate = rollRate_;
  x = x_;
  y = y_;
  z = z_;
  scale = scale_;
  speed = speed_;
  // Clearing the orientation has to precede the three set calls, since each works out its turn as
  // a difference from the current angle.
  orientation.clear();
  rebuildRotation();
  setPitch(pitch);
  setYaw(yaw);
  setRoll(roll);
  rebuildRotation();
}

void Pose::reset() { init(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0); }

void Pose::update() {
  float xAxis[3] = {1, 0, 0};
  float yAxis[3] = {0, 1, 0};
  float zAxis[3] = {0, 0, 1};
  cQuaternion p, yw, r, t, u;
  p.loadRotation(degreesToRadians(pitchRate), xAxis);
  yw.loadRotation(degreesToRadians(yawRate), yAxis);
  r.loadRotation(degreesToRadians(rollRate), zAxis);
  // Every composition is invoked on the orientation, which counts them.
  orientation.mult_quats(&p, &yw, &t);
  orientation.mult_quats(&t, &r, &u);
  // The current value is copied out so that the last composition does not read its operand from
  // the object it is writing.
  cQuaternion current;
  current.x = orientation.x;
  current.y = orientation.y;
  current.z = orientation.z;
  current.w = orientation.w;
  orientation.mult_quats(&current, &u, &orientation);
  rebuildRotation();

  float forward[3];
  // The matrix must already be rebuilt here, so that the step follows the new heading. Normalising
  // makes its length equal speed, whatever the scale: forward (0, 0, 1) at speed 0.5 adds 0.5 to
  // z.
  getForward(forward);
  normalizeVector(forward);
  x += forward[0] * speed;
  y += forward[1] * speed;
  z += forward[2] * speed;
}

// Borrows update for one absolute turn: with yaw at 30, setYaw(90) runs it with a yaw rate of 60.
// Speed 0 keeps the position fixed, and both borrowed fields are put back afterwards.
void Pose::setAngle(float Pose::*rate, float current, float angle) {
  const float savedRate = this->*rate, savedSpeed = speed;
  speed = 0;
  this->*rate = angle - current;
  update();
  this->*rate = savedRate;
  speed = savedSpeed;
}

void Pose::setPitch(float angle) { setAngle(&Pose::pitchRate, getPitch(), angle); }
void Pose::setYaw(float angle) { setAngle(&Pose::yawRate, getYaw(), angle); }
void Pose::setRoll(float angle) { setAngle(&Pose::rollRate, getRoll(), angle); }

void Pose::getAngles(float& pitch, float& yaw, float& roll) const {
  cQuaternion q = orientation;
  q.getEulerAngles(pitch, yaw, roll);
}

float Pose::getPitch() const {
  float pitch, yaw, roll;
  getAngles(pitch, yaw, roll);
  return pitch;
}

float Pose::getYaw() const {
  float pitch, yaw, roll;
  getAngles(pitch, yaw, roll);
  return yaw;
}

float Pose::getRoll() const {
  float pitch, yaw, roll;
  getAngles(pitch, yaw, roll);
  return roll;
}

void Pose::getRight(float out[3]) const { copyRow(rotation, 0, out); }
void Pose::getUp(float out[3]) const { copyRow(rotation, 1, out); }
void Pose::getForward(float out[3]) const { copyRow(rotation, 2, out); }

void Pose::setOrientation(float angle, float axis[3]) {
  orientation.loadRotation(degreesToRadians(angle), axis);
  rebuildRotation();
}

void Pose::mergeRotation(float angle, float axis[3]) {
  orientation.mergeRotation(degreesToRadians(angle), axis);
  rebuildRotation();
}

void Pose::rebuildRotation() { orientation.build_rotmatrix(rotation); }

// Acts on a point from right to left: scale, turn, then translate. At scale 2, unturned and at
// (10, 0, 0), local (1, 0, 0) becomes (12, 0, 0).
Matrix4 Pose::modelTransform() const {
  Matrix4 translation;
  // Only the offsets are written, so this and the scaling matrix below depend on a new Matrix4
  // being the identity.
  translation(0, 3) = x;
  translation(1, 3) = y;
  translation(2, 3) = z;
  // The rotation array is laid out as OpenGL reads a matrix (column-major),
  // so its rows are the columns of the transform.
  Matrix4 turn;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) turn(r, c) = rotation[c][r];
  }
  Matrix4 scaling;
  scaling(0, 0) = scale;
  scaling(1, 1) = scale;
  scaling(2, 2) = scale;
  return translation * turn * scaling;
}

void Pose::getModelTransform(float m[16]) const {
  modelTransform().toColumnMajor(m);
}

void Pose::localToWorld(const float p[3], float out[3]) const {
  const float column[4] = {p[0], p[1], p[2], 1.0f};
  float result[4];
  modelTransform().multiply(column, result);
  out[0] = result[0];
  out[1] = result[1];
  out[2] = result[2];
}

bool Pose::worldToLocal(float p[3]) const {
  Matrix4 inverse;
  if (!modelTransform().inverse(inverse)) return false;
  const float column[4] = {p[0], p[1], p[2], 1.0f};
  float result[4];
  inverse.multiply(column, result);
  p[0] = result[0];
  p[1] = result[1];
  p[2] = result[2];
  return true;
}

void Pose::rotationToward(const float dir[3], float out[4]) const {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  if (dir[0] == 0.0f && dir[1] == 0.0f && dir[2] == 0.0f) return;
  float forward[3];
  getForward(forward);
  rotationBetween(dir, forward, out);
}

void Pose::rotationBetween(const float a[3], const float b[3], float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  if (isZeroVector(a) || isZeroVector(b)) return;
  Vector3 va(a[0], a[1], a[2]);
  Vector3 vb(b[0], b[1], b[2]);
  va.normalize();
  vb.normalize();
  // For a = (1, 0, 0) and b = (0, 0, 1) the axis is (0, -1, 0), the cosine 0 and the angle 90.
  Vector3 axis = crossVectors(va, vb);
  axis.normalize();
  out[0] = axis.x;
  out[1] = axis.y;
  out[2] = axis.z;
  float d = va.x * vb.x + va.y * vb.y + va.z * vb.z;
  // Turns below about 0.81 degrees count as none, though the axis stays filled in. This also
  // catches a cosine rounded above 1, which acos could not take.
  if (d > kParallelCosine) {
    out[3] = 0.0f;
    return;
  }
  // Rounding can take the cosine of opposite vectors just below -1.
  if (d < -1.0f) d = -1.0f;
  out[3] = radiansToDegrees(static_cast<float>(acos(static_cast<double>(d))));
}

Pose Pose::clone() const {
  Pose copy = *this;
  copy.orientation.compositionCount = 0;
  return copy;
}

void Pose::save(ValueWriter& out) const {
  // load reads by position, so the order and number of these writes must match it exactly.
  out.Float(pitchRate);
  out.Float(yawRate);
  out.Float(rollRate);
  out.Float(x);
  out.Float(y);
  out.Float(z);
  out.Float(scale);
  out.Float(speed);
  // The quaternion record: x, y, z, w and the composition counter.
  out.Float(orientation.x);
  out.Float(orientation.y);
  out.Float(orientation.z);
  out.Float(orientation.w);
  out.Int(orientation.compositionCount);
}

void Pose::load(ValueReader& in) {
  float values[8];
  for (float& v : values) v = readFinite(in);
  cQuaternion q;
  q.x = readFinite(in);
  q.y = readFinite(in);
  q.z = readFinite(in);
  q.w = readFinite(in);
  q.compositionCount = readIntIn(in, 0, kMaxCompositionCount);
  // The squared length, in double so that large floats cannot overflow it. The accepted range
  // allows lengths from about 0.71 to 1.41; (0, 0, 0, 2) gives 4 and is refused.
  const double norm = static_cast<double>(q.x) * q.x +
                      static_cast<double>(q.y) * q.y +
                      static_cast<double>(q.z) * q.z +
                      static_cast<double>(q.w) * q.w;
  if (!in.expect(norm >= 0.5 && norm <= 2.0)) return;
  pitchRate = values[0];
  yawRate = values[1];
  rollRate = values[2];
  x = values[3];
  y = values[4];
  z = values[5];
  scale = values[6];
  speed = values[7];
  orientation = q;
  rebuildRotation();
}

bool Pose::save(FILE* fp) const {
  ValueWriter out(fp);
  save(out);
  return out.ok();
}

bool Pose::load(FILE* fp) {
  ValueReader in(fp);
  load(in);
  return in.ok();
}
