// WorldObject: a thing placed in the world (the camera, a mushroom, a pool,
// a creature). It owns one Pose and forwards the common pose operations to
// it.
#ifndef KAVRA_WORLD_OBJECTS_OBJECT_H_
#define KAVRA_WORLD_OBJECTS_OBJECT_H_

#include <stdio.h>

#include <functional>

#include "world/geometry/pose.h"

// One record file by path, as text: `read` reads the record from the opened
// file; `write` writes it, and the file is replaced only once it is written
// whole. When the file cannot be opened or the record is not read or
// written whole, "Cannot load <what> from file <path>" or "Cannot save
// <what> to file <path>" goes to standard error and false is returned.
bool loadRecordFile(const char* path, const char* what,
                    const std::function<bool(FILE*)>& read);
bool saveRecordFile(const char* path, const char* what,
                    const std::function<bool(FILE*)>& write);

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
  // By path, through loadRecordFile and saveRecordFile ("object").
  bool load(const char* path) {
    return loadRecordFile(path, "object", [this](FILE* fp) { return load(fp); });
  }
  bool save(const char* path) const {
    return saveRecordFile(path, "object", [this](FILE* fp) { return save(fp); });
  }
};

#endif  // KAVRA_WORLD_OBJECTS_OBJECT_H_
