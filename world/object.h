// WorldObject: a thing placed in the world (the camera, a mushroom, a pool,
// a creature). It owns one Pose and forwards the common pose operations to
// it.
#ifndef KAVRA_WORLD_OBJECT_H_
#define KAVRA_WORLD_OBJECT_H_

#include <stdio.h>

#include "world/pose.h"

class WorldObject {
 public:
  Pose pose;

  WorldObject() = default;
  virtual ~WorldObject() = default;

  void reset() { pose.reset(); }
  void initPose(float pitch, float yaw, float roll, float pitchRate,
                float yawRate, float rollRate, float x, float y, float z,
                float scale, float speed) {
    pose.init(pitch, yaw, roll, pitchRate, yawRate, rollRate, x, y, z, scale,
              speed);
  }
  // Takes the other pose's Euler angles, rates, position, scale and speed
  // (the orientation is rebuilt from the angles).
  void setPose(const Pose& other);

  void setYaw(float angle) { pose.setYaw(angle); }
  void setPitch(float angle) { pose.setPitch(angle); }
  void setRoll(float angle) { pose.setRoll(angle); }
  void setOrientation(float angle, float axis[3]) {
    pose.setOrientation(angle, axis);
  }
  void setPosition(const float p[3]) {
    pose.setX(p[0]);
    pose.setY(p[1]);
    pose.setZ(p[2]);
  }

  void getPosition(float out[3]) const {
    out[0] = pose.x;
    out[1] = pose.y;
    out[2] = pose.z;
  }
  void getRight(float out[3]) const { pose.getRight(out); }
  void getUp(float out[3]) const { pose.getUp(out); }
  void getForward(float out[3]) const { pose.getForward(out); }

  // The Pose record; load leaves the pose unchanged when it fails.
  bool load(FILE* fp) { return pose.load(fp); }
  bool save(FILE* fp) const { return pose.save(fp); }
  // By path, as text; a save replaces the file only once it is written
  // whole. On failure "Cannot load object from file %s" or "Cannot save
  // object to file %s" goes to standard error and false is returned.
  bool load(const char* path);
  bool save(const char* path) const;
};

#endif  // KAVRA_WORLD_OBJECT_H_
