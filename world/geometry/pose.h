// Pose: where a world object is and how it is turned.
//
// The orientation is a quaternion; `rotation` is the matrix built from it
// (row 0 the object's right axis, row 1 its up axis, row 2 its forward
// axis, in world coordinates) and is rebuilt by every operation that turns
// the pose. y is up and the object's local +z is its forward axis. Every
// angle given to or returned by a Pose is in degrees.
//
// The model transform (translation, rotation, uniform scale) is computed
// from the pose alone, on the CPU, so transforming points never depends on
// any drawing state: a run with a window moves its objects exactly as a run
// without one.
//
// Record: the three rates, x, y, z, scale and speed (one float per line),
// then the quaternion record (four floats and its composition counter):
// 13 lines.
#ifndef KAVRA_WORLD_GEOMETRY_POSE_H_
#define KAVRA_WORLD_GEOMETRY_POSE_H_

#include <stdio.h>

#include "common/quaternion.h"
#include "world/geometry/matrix4.h"

class ValueReader;
class ValueWriter;

class Pose {
 public:
  float pitchRate;  // degrees about the local x axis per update
  float yawRate;    // degrees about the local y axis per update
  float rollRate;   // degrees about the local z axis per update
  float rotation[4][4];
  cQuaternion orientation;
  float x, y, z;
  float scale;
  float speed;  // distance along the forward axis per update

  Pose();  // reset

  // Stores rates, position, scale and speed, clears the orientation, then
  // sets pitch, yaw and roll in that order.
  void init(float pitch, float yaw, float roll, float pitchRate, float yawRate,
            float rollRate, float x, float y, float z, float scale,
            float speed);
  // Identity orientation at the origin, scale 1, zero speed and rates.
  void reset();

  // One step: turn by the three rates (pitch, then yaw, then roll, after the
  // current orientation), then move `speed` along the new forward axis.
  void update();

  // Each sets one Euler angle by one update with that angle's rate set to
  // the difference and the speed set to 0; the other two rates stay in
  // force during it. Rates and speed are restored afterwards.
  void setPitch(float angle);
  void setYaw(float angle);
  void setRoll(float angle);

  float getPitch() const;
  float getYaw() const;
  float getRoll() const;
  void getAngles(float& pitch, float& yaw, float& roll) const;

  void getRight(float out[3]) const;    // row 0 of rotation
  void getUp(float out[3]) const;       // row 1
  void getForward(float out[3]) const;  // row 2

  // Replaces the orientation by a rotation of `angle` about `axis`; the
  // axis array is normalised in place.
  void setOrientation(float angle, float axis[3]);
  // Composes a rotation of `angle` about `axis` after the orientation.
  void mergeRotation(float angle, float axis[3]);
  void rebuildRotation();

  // translate(x, y, z) x rotation x scale, as a matrix and in OpenGL's
  // column-major layout.
  Matrix4 modelTransform() const;
  void getModelTransform(float m[16]) const;
  // out = the first three components of modelTransform x (p, 1).
  void localToWorld(const float p[3], float out[3]) const;
  // p = the first three components of modelTransform^-1 x (p, 1). Returns
  // false, leaving p unchanged, when the transform cannot be inverted (a
  // scale of 0).
  bool worldToLocal(float p[3]) const;

  // out = (0, 0, 0, 0) for a zero direction, else rotationBetween(dir,
  // forward axis).
  void rotationToward(const float dir[3], float out[4]) const;
  // The rotation from a to b: axis in out[0..2], degrees in out[3]; zero
  // when either vector is zero (every component below 1e-10), angle 0 when
  // they are parallel (cosine above 0.9999).
  static void rotationBetween(const float a[3], const float b[3], float out[4]);

  // A copy of every field; the orientation's composition counter starts
  // again at 0.
  Pose clone() const;

  // Reads a record. The reader fails, and the pose is left unchanged, when
  // a value is missing or not a number, a value is not finite, the
  // orientation is far from a unit quaternion or its counter is outside
  // 0..100.
  void load(ValueReader& in);
  void save(ValueWriter& out) const;
  // The same on a stream; true when the whole record was read or written.
  bool load(FILE* fp);
  bool save(FILE* fp) const;

  float getPitchRate() const { return pitchRate; }
  float getYawRate() const { return yawRate; }
  float getRollRate() const { return rollRate; }
  float getX() const { return x; }
  float getY() const { return y; }
  float getZ() const { return z; }
  float getScale() const { return scale; }
  float getSpeed() const { return speed; }
  void setX(float value) { x = value; }
  void setY(float value) { y = value; }
  void setZ(float value) { z = value; }

 private:
  // One update with `rate` set to turn the angle from `current` to `angle`.
  void setAngle(float Pose::*rate, float current, float angle);
};

#endif  // KAVRA_WORLD_GEOMETRY_POSE_H_
